// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// `qelvo drill` run as the real program, in a home and cloud folder of the test's own, with
// answers given by a shell here-document.
#include "DatasetFixture.h"

#include "support/FileContents.h"
#include "support/MemoryCeiling.h"
#include "support/PrivateHome.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest/QtTest>

#include <csignal>
#include <memory>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace {

using Run = ProgramRun;

// Plays drill sessions through standard input and checks the exit status, both output streams and
// the schedule file left behind. Most tests hand a fixed list of answers to a shell script that
// replaces itself with the program; tests that must react to a prompt, send a signal or run
// several drills at once drive a QProcess directly. One home and one dataset serve the whole
// class, so the schedule outlives a test, and those that count new or due cards delete it first.
// Expected statuses are 0 for a finished drill, 1 for missing data or a failed save or input, and
// 2 for wrong usage.
class tst_DrillCommand : public QObject
{
    Q_OBJECT

private slots:
    void hereDocument_printsVerdictsAndSummary();
    void secondRun_seesTheFirstRunsSchedule();
    void version98_usesItsCodes();
    void phraseDeck_drillsWithTheCodeThatTypesIt();
    void favorites_theWindowsFavorites();
    void favoritesEmpty_saysSoAndListsTheOthers();
    void escapeSequences_areNoAnswer();
    void interrupt_endsWithTheSummaryOfWhatWasAnswered_data();
    void interrupt_endsWithTheSummaryOfWhatWasAnswered();
    void usageFaults_data();
    void usageFaults();
    void help();
    void missingDataset();
    void drillsAtOnce_countEveryReview();
    void saveThatFails_endsTheCommandWithAFailure_data();
    void saveThatFails_endsTheCommandWithAFailure();
    void longLines_data();
    void longLines();
    void roots_rootShownItsKeyTyped();
    void keys_rootsChosenByTheirNumbers();
    void rootFileMissingOrMalformed_saysSoOnce_data();
    void rootFileMissingOrMalformed_saysSoOnce();
    void wrongCharacter_splitIsTheHint();

private:
    // The environment of a drill: the test's home, and the dataset of `bundle` (else the
    // fixture's).
    QProcessEnvironment drillEnvironment(const QString &bundle = {}) const;
    // Runs `qelvo drill <arguments>` with `answers` as its here-document.
    Run drill(
        const QStringList &arguments, const QString &answers, const QString &bundle = {}) const;
    // Runs `qelvo drill <arguments>` reading what the shell command `input` writes, under a
    // ceiling on its memory.
    Run drillReading(const QStringList &arguments, const QString &input) const;
    // The one place that names the schedule file; tests delete it for a fresh start and read it to
    // see what was kept.
    QString schedulePath() const { return m_home.path(QStringLiteral("cloud/practice.json")); }
    // The cards of the 86 version in the schedule file, in its order.
    QStringList reviewedCards() const
    {
        // A version's cards are one string, with records ended by semicolons and fields parted by
        // spaces, the card first. "一 ...;地 ...;" gives 一 and 地. A version without cards gives an
        // empty list.
        QStringList cards;
        const QString lines
            = readObject(schedulePath()).value("cards").toObject().value("86").toString();
        for (const QString &line : lines.split(u';', Qt::SkipEmptyParts))
            cards.append(line.section(u' ', 0, 0));
        return cards;
    }

    // The default dataset, used whenever a test names no folder of its own.
    PracticeBundle m_bundle;
    PrivateHome m_home;
};

QProcessEnvironment tst_DrillCommand::drillEnvironment(const QString &bundle) const
{
    QProcessEnvironment environment = m_home.environment();
    // The variable wants the folder, while the fixture is asked for a file in it, so the file name
    // is cut off again.
    environment.insert("QELVO_BUNDLE_DIR",
        bundle.isEmpty() ? QFileInfo(m_bundle.path("Qelvo_code.json")).path() : bundle);
    // A drill has to work on a bare terminal, so nothing about a display is passed on from the
    // session that runs the tests.
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(name);
    return environment;
}

// The answers must be empty or end with a line break, because the closing END has to stand on a
// line of its own. When they run out the program meets the end of its input.
Run tst_DrillCommand::drill(
    const QStringList &arguments, const QString &answers, const QString &bundle) const
{
    QProcessEnvironment environment = drillEnvironment(bundle);
    // Single quotes keep the shell from interpreting an argument; the argument itself must not
    // contain one.
    QStringList quoted;
    for (const QString &argument : arguments)
        quoted.append(u'\'' + argument + u'\'');
    // The quoted 'END' stops the shell from expanding anything in the answers, and exec makes the
    // program's exit status the script's own. For "--count", "1" and the answer g the script is:
    // exec "$QELVO" drill '--count' '1' <<'END', then g, then END.
    const QString script = QStringLiteral("exec \"$QELVO\" drill %1 <<'END'\n%2END\n")
                               .arg(quoted.join(u' '), answers);
    // Passed as a variable, the program's path needs no quoting inside the script, whatever
    // characters it holds.
    environment.insert("QELVO", builtProgram());

    return runProgram("/bin/sh", { "-c", script }, environment);
}

// Uses a pipe instead of a here-document, so the input can be huge or endless without being held
// in the script. The arguments go in unquoted and must be plain words. The status of a pipeline is
// that of its last command, here the drill.
Run tst_DrillCommand::drillReading(const QStringList &arguments, const QString &input) const
{
    QProcessEnvironment environment = m_home.environment();
    environment.insert("QELVO_BUNDLE_DIR", QFileInfo(m_bundle.path("Qelvo_code.json")).path());
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(name);
    environment.insert("QELVO", QStringLiteral(QELVO_BIN_DIR "/qelvo"));
    const MemoryCeiling ceiling(1536);
    ceiling.addTo(&environment);

    QProcess process;
    process.setProcessEnvironment(environment);
    // Runs in the forked child before the shell is executed, so the test process itself is not
    // limited.
    process.setChildProcessModifier([ceiling] { ceiling.applyInChild(); });
    process.start("/bin/sh",
        { "-c",
            QStringLiteral("{ %1; } | exec \"$QELVO\" drill %2")
                .arg(input, arguments.join(u' ')) });
    Run run;
    // After a timeout or a crash the result is returned without status or output filled in.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.error = QString::fromUtf8(process.readAllStandardError());
    return run;
}

void tst_DrillCommand::hereDocument_printsVerdictsAndSummary()
{
    // Without a schedule all cards are new: eight, the nine entries of the 86 table less the
    // phrase 中国.
    QFile::remove(schedulePath());
    // Right at once, wrong, skipped, right with a shorter code; the wrong one returns and is
    // typed right, the skipped one returns as the answers end.
    const Run run = drill({ "--count", "4" }, "g\nff\n\nVBG\nf\n");
    QCOMPARE(run.error, QString());
    QCOMPARE(run.status, 0);
    // Five answers were typed: g, ff, the empty line, VBG and the repeated f. Two of four cards
    // were right at the first try, hence 50%. Repeats do not improve that figure, and 地 stays
    // among the missed though it was typed right later. The slowest list names just the cards
    // right at first. Four of eight cards are left as new.
    QCOMPARE(run.output,
        "常用500字（86版）：今天到期 0 张，新卡 8 张，共 8 张\n"
        "[1/4] 一\n"
        "对\n"
        "[2/4] 地\n"
        "错，应为 FBN，也可以用一级简码 F\n"
        "[3/4] 经\n"
        "跳过，应为 XCAG，也可以用一级简码 X\n"
        "[4/4] 好\n"
        "对，也可以用二级简码 VB\n"
        "[再来] 地\n"
        "对\n"
        "[再来] 经\n"
        "练习 4 张卡，5 次作答，首次答对 2 张，正确率 50%，中位用时 0.0 秒\n"
        "最慢：一 0.0 秒，好 0.0 秒\n"
        "没答对：地 经\n"
        "常用500字（86版）：今天到期 0 张，新卡 4 张，共 8 张\n");

    // The schedule file the window reads holds the four first answers.
    QCOMPARE(reviewedCards(), (QStringList { "一", "地", "好", "经" }));
}

void tst_DrillCommand::secondRun_seesTheFirstRunsSchedule()
{
    QFile::remove(schedulePath());
    // Leaves three cards in the schedule: 一 and 经 right, 地 wrong and then repeated with fbn.
    QCOMPARE(drill({ "--count", "3" }, "g\nff\nx\nfbn\n").status, 0);

    // Two days pass: every card of the file falls due.
    QJsonObject schedule = readObject(schedulePath());
    QJsonObject cards = schedule.value("cards").toObject();
    QString moved;
    // 172,800,000 milliseconds, the unit of the time in the second field of a card's record.
    constexpr qint64 twoDays = qint64(2) * 24 * 60 * 60 * 1000;
    for (const QString &line : cards.value("86").toString().split(u';', Qt::SkipEmptyParts)) {
        // Only the second field changes; the rest of the record is put back as it was, with its
        // closing semicolon.
        QStringList fields = line.split(u' ');
        fields[1] = QString::number(fields[1].toLongLong() - twoDays);
        moved += fields.join(u' ') + u';';
    }
    // The JSON values taken out above are copies, so the changed string has to be put back level
    // by level before the file is written.
    cards.insert("86", moved);
    schedule.insert("cards", cards);
    QFile file(schedulePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(schedule).toJson());
    // Closed here so that the new times are on disk before the next drill reads them.
    file.close();

    // The most overdue first: 一, reviewed first, then 地.
    const Run run = drill({ "--count", "2" }, "g\nfbn\n");
    QCOMPARE(run.status, 0);
    const QStringList lines = run.output.split(u'\n');
    QCOMPARE(lines.value(0), "常用500字（86版）：今天到期 3 张，新卡 5 张，共 8 张");
    QCOMPARE(lines.value(1), "[1/2] 一");
    QCOMPARE(lines.value(3), "[2/2] 地");
    QCOMPARE(lines.value(5), "练习 2 张卡，对 2 张，正确率 100%，中位用时 0.0 秒");
    // Three cards were due and two were answered right, so one is still due; the five new cards
    // were not touched.
    QCOMPARE(lines.value(lines.size() - 2), "常用500字（86版）：今天到期 1 张，新卡 5 张，共 8 张");
}

void tst_DrillCommand::phraseDeck_drillsWithTheCodeThatTypesIt()
{
    QFile::remove(schedulePath());
    // 好人's second code of the table, then 好地 wrong: its answer is the table's code.
    const Run run = drill({ "--deck", "phrase2", "--count", "2" }, "vbww\nvbfg\nvbfb\n");
    QCOMPARE(run.error, QString());
    QCOMPARE(run.status, 0);
    QVERIFY2(run.output.startsWith("常用二字词（86版）：今天到期 0 张，新卡 3 张，共 3 张\n"
                                   "[1/2] 好人\n对\n[2/2] 好地\n错，应为 VBFB\n"),
        qPrintable(run.output));
    // Two of the three phrases have been seen, the missed one included, so one is left as new.
    QVERIFY2(run.output.endsWith("常用二字词（86版）：今天到期 0 张，新卡 1 张，共 3 张\n"),
        qPrintable(run.output));
    // Kept as phrase cards in the window's schedule file.
    const QString phrases
        = readObject(schedulePath()).value("phrases").toObject().value("86").toString();
    // Phrases have an object of their own beside "cards", again with one string for each version
    // and one semicolon per record.
    QCOMPARE(phrases.count(u';'), 2);
    QVERIFY(phrases.contains(u"好人 "));

    // The 98 version borrows the 86 table's phrases and types them by the rule.
    const Run run98 = drill({ "--98", "--deck", "phrase2", "--count", "1" }, "vbfb\n");
    QCOMPARE(run98.status, 0);
    QVERIFY2(run98.output.contains("[1/1] 好地\n对\n"), qPrintable(run98.output));
}

void tst_DrillCommand::version98_usesItsCodes()
{
    QFile::remove(schedulePath());
    // The last answer, qvfp, is 键 in the 86 table, while the 98 table has qvfg. That it is judged
    // wrong shows which table was used.
    const Run run = drill({ "--98", "--count", "4", "--deck", "top500" }, "g\nf\nvb\nqvfp\n");
    QCOMPARE(run.status, 0);
    QVERIFY2(run.output.startsWith("常用500字（98版）：今天到期 0 张，新卡 4 张，共 4 张\n"),
        qPrintable(run.output));
    QVERIFY2(run.output.contains("[4/4] 键\n错，应为 QVFG\n"), qPrintable(run.output));
    const QJsonObject cards = readObject(schedulePath()).value("cards").toObject();
    // Each version keeps its own cards: four under 98, and nothing under 86.
    QCOMPARE(cards.value("98").toString().count(u';'), 4);
    QCOMPARE(cards.value("86").toString(), QString());
}

void tst_DrillCommand::favorites_theWindowsFavorites()
{
    QFile::remove(schedulePath());
    // The favourites as the window keeps them in the cloud folder.
    QFile store(m_home.path("cloud/keyvalues.json"));
    QVERIFY(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Of the three favourites only 好 makes a card: 中国 is a phrase, and 火 is not in the dataset.
    store.write(R"({"app.qelvo.favorites": ["中国", "好", "火"]})");
    // Closed before the drill starts, so the whole text is in the file when the program reads it.
    store.close();
    // The deck is given in the joined form with an equals sign here, the separate form being used
    // elsewhere. The answer vb is already the short code, so the verdict has no hint about a
    // shorter one.
    const Run run = drill({ "--deck=favorites", "--count", "5" }, "vb\n");
    // Removed before the checks, so a failing one cannot leave these favourites to later tests.
    QFile::remove(store.fileName());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.output,
        "收藏（86版）：今天到期 0 张，新卡 1 张，共 1 张\n"
        "[1/5] 好\n"
        "对\n"
        "练习 1 张卡，对 1 张，正确率 100%，中位用时 0.0 秒\n"
        "最慢：好 0.0 秒\n"
        "收藏（86版）：今天到期 0 张，新卡 0 张，共 1 张\n");
}

void tst_DrillCommand::favoritesEmpty_saysSoAndListsTheOthers()
{
    // No stored favourites means an empty deck, which ends the command before any card is asked.
    QFile::remove(m_home.path("cloud/keyvalues.json"));
    const Run run = drill({ "--deck", "favorites", "--98" }, "g\n");
    QCOMPARE(run.status, 1);
    QCOMPARE(run.output, QString());
    // The counts follow from the 98 data. Level 1 has 一 and 地, level 2 has 地 and 好, level 3 the
    // same two by fbn and vbg, and level 4 has 一 and 键. Both 98 roots are on key a, which makes
    // two root cards but a single key card.
    QCOMPARE(run.error,
        "“收藏”里没有98版能练习的单字。可以练习的卡组：\n"
        "  level1     一级简码（2 张）\n"
        "  level2     二级简码（2 张）\n"
        "  level3     三级编码（2 张）\n"
        "  level4     四级编码（2 张）\n"
        "  top500     常用500字（4 张）\n"
        "  top1500    常用1500字（4 张）\n"
        "  top3500    常用3500字（4 张）\n"
        "  phrase2    常用二字词（2 张）\n"
        "  roots      字根练习（2 张）\n"
        "  keyroots   键位选字根（1 张）\n");
}

void tst_DrillCommand::escapeSequences_areNoAnswer()
{
    QFile::remove(schedulePath());
    // The arrows as a terminal sends them (ESC [ A, and ESC O A in application mode), a
    // function key with parameters, a title string, Alt with a key: none types a letter.
    const Run run = drill({ "--count", "3" },
        "\x1b[A\n"
        "\x1bOB\x1b[1;5C\n"
        "g\x1b[D\n"
        "\x1b]0;title\x07"
        "f\x1bxbn\n"
        "\x1b[15~\n"
        "\n");
    QCOMPARE(run.error, QString());
    QCOMPARE(run.status, 0);
    // A line holding nothing but escape sequences is not taken as a skip: the same card is asked
    // again, twice for 一 and once for 经. Only the truly empty line at the end skips. Two of three
    // right gives 67%.
    QCOMPARE(run.output,
        "常用500字（86版）：今天到期 0 张，新卡 8 张，共 8 张\n"
        "[1/3] 一\n"
        "[1/3] 一\n"
        "[1/3] 一\n"
        "对\n"
        "[2/3] 地\n"
        "对，也可以用一级简码 F\n"
        "[3/3] 经\n"
        "[3/3] 经\n"
        "跳过，应为 XCAG，也可以用一级简码 X\n"
        "[再来] 经\n"
        "练习 3 张卡，对 2 张，正确率 67%，中位用时 0.0 秒\n"
        "最慢：一 0.0 秒，地 0.0 秒\n"
        "没答对：经\n"
        "常用500字（86版）：今天到期 0 张，新卡 5 张，共 8 张\n");
}

void tst_DrillCommand::interrupt_endsWithTheSummaryOfWhatWasAnswered_data()
{
    // The text sent without a line break. In the second row it is xc, a valid code of 经, so taking
    // it as an answer would show up as a third card in the summary.
    QTest::addColumn<QByteArray>("unfinished");
    QTest::addRow("waiting for an answer") << QByteArray();
    // What was typed of the line that Ctrl+C cut short is no answer.
    QTest::addRow("in the middle of a line") << QByteArray("xc");
}

void tst_DrillCommand::interrupt_endsWithTheSummaryOfWhatWasAnswered()
{
    QFETCH(QByteArray, unfinished);
    QFile::remove(schedulePath());
    QProcessEnvironment environment = m_home.environment();
    environment.insert("QELVO_BUNDLE_DIR", QFileInfo(m_bundle.path("Qelvo_code.json")).path());
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(name);
    QProcess process;
    process.setProcessEnvironment(environment);
    // Started without a shell, so the process id belongs to the drill and the signal reaches it
    // directly.
    process.start(builtProgram(), { "drill", "--count", "4" });
    QVERIFY(process.waitForStarted());
    QString output;
    const auto readOutput = [&] { output += QString::fromUtf8(process.readAllStandardOutput()); };
    // The waiting macros below run the event loop, which delivers this signal and lets the output
    // grow while they wait.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, readOutput);
    // A miss, so the summary has a card to list, then a right answer.
    process.write("ff\nf\n" + unfinished);
    // The third prompt proves that both complete answers were taken in before the interrupt is
    // sent.
    QTRY_VERIFY2_WITH_TIMEOUT(output.contains("[3/4]"), qPrintable(output), 60000);
    // The answers are saved as they are given.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(schedulePath()), 60000);
    QCOMPARE(::kill(pid_t(process.processId()), SIGINT), 0);
    QVERIFY(process.waitForFinished(60000));
    // Picks up what arrived between the last notification and the end of the process.
    readOutput();
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    // Ended by the signal, as the shell expects of a command it interrupted.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    // For a process ended by a signal, QProcess on Unix gives the signal's number as the exit
    // code. A program that merely exited with a code of its own would fail the check above.
    QCOMPARE(process.exitCode(), SIGINT);
    // Cut at the third prompt, so the comparison covers only what followed the interrupt. The text
    // stops short of the median time, since these answers come with real delays.
    const QString summary = output.mid(output.indexOf("[3/4]"));
    QVERIFY2(summary.startsWith("[3/4] 经\n\n练习 2 张卡，对 1 张，正确率 50%，中位用时 "),
        qPrintable(output));
    QVERIFY2(
        summary.contains("\n没答对：一\n常用500字（86版）：今天到期 0 张，新卡 6 张，共 8 张\n"),
        qPrintable(output));
    const QString cards
        = readObject(schedulePath()).value("cards").toObject().value("86").toString();
    // Two records, for 一 and 地; the card that was on screen at the interrupt is not stored.
    QCOMPARE(cards.count(u';'), 2);
}

void tst_DrillCommand::usageFaults_data()
{
    // Each row pairs the arguments with a piece of the error text that must appear, so a row may
    // leave out the rest of the message.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("why");
    QTest::addRow("unknown deck") << QStringList { "--deck", "level5" }
                                  << "qelvo drill: 没有“level5”这个卡组；卡组有 level1, ";
    // Qt's own message, in the interface's language like every other.
    QTest::addRow("deck without id") << QStringList { "--deck" } << "“--deck”之后缺少值";
    // The numbers 0 and 1001 lie just outside the accepted range of 1 to 1000, one at each end.
    QTest::addRow("zero cards") << QStringList { "--count", "0" }
                                << "qelvo drill: 卡数要是 1 到 1000 的整数，不是“0”";
    QTest::addRow("too many cards")
        << QStringList { "--count", "1001" } << "qelvo drill: 卡数要是 1 到 1000 的整数";
    QTest::addRow("count no number") << QStringList { "--count", "ten" } << "不是“ten”";
    // There is no option for the 86 version, which is used whenever --98 is absent.
    QTest::addRow("unknown option") << QStringList { "--86" } << "qelvo drill: 未知选项 --86\n";
    QTest::addRow("unknown letter") << QStringList { "-x" } << "qelvo drill: 未知选项 -x\n";
    QTest::addRow("stray argument") << QStringList { "好" } << "qelvo drill: 多出的参数“好”\n";
    QTest::addRow("roots and keys") << QStringList { "--roots", "--keys" }
                                    << "qelvo drill: --deck、--roots 和 --keys 只能选一个\n";
    QTest::addRow("a deck and roots")
        << QStringList { "--deck", "level1", "--roots" } << "只能选一个\n";
}

void tst_DrillCommand::usageFaults()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, why);
    // Makes the last check meaningful: a schedule found afterwards can only come from this run.
    QFile::remove(schedulePath());
    const Run run = drill(arguments, "g\n");
    // Wrong usage has its own status, apart from the 1 of a drill that lacks data.
    QCOMPARE(run.status, 2);
    QCOMPARE(run.output, QString());
    QVERIFY2(run.error.contains(why), qPrintable(run.error));
    // Whatever the fault, the error text closes with the usage line.
    QVERIFY2(run.error.endsWith(
                 "用法：qelvo drill [-h] [--98] [--deck ID | --roots | --keys] [--count N]\n"),
        qPrintable(run.error));
    // An answer was waiting on the input, yet the command ended before it asked or stored
    // anything.
    QVERIFY(!QFile::exists(schedulePath()));
}

void tst_DrillCommand::help()
{
    // Help that was asked for goes to standard output with status 0, unlike the usage line after a
    // fault.
    const Run run = drill({ "--help" }, "");
    QCOMPARE(run.status, 0);
    QVERIFY(run.output.startsWith("用法：qelvo drill"));
    QVERIFY(run.output.contains("--deck ID"));
    for (const char *option : { "--roots ", "--keys ", "keyroots " })
        QVERIFY2(run.output.contains(option), option);
}

void tst_DrillCommand::missingDataset()
{
    // An existing folder without a dataset, so the failure comes from the missing file and not
    // from a missing folder.
    QTemporaryDir empty;
    const Run run = drill({}, "g\n", empty.path());
    QCOMPARE(run.status, 1);
    QCOMPARE(run.output, QString());
    QVERIFY2(run.error.contains("qelvo drill: 没能载入编码数据\n"), qPrintable(run.error));
}

void tst_DrillCommand::drillsAtOnce_countEveryReview()
{
    // One device: the first drill gives it the id that every later one shares.
    QFile::remove(schedulePath());
    // With no answers at all the drill still ends with 0.
    QCOMPARE(drill({}, "").status, 0);
    QFile::remove(schedulePath());

    // Four drills on that device, each with the schedule read before any of them answers.
    constexpr int drills = 4;
    // The prompt "[1/3]" awaited below contains this number, so the two must be changed together.
    constexpr int cards = 3;
    // A QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> running;
    for (int n = 0; n < drills; ++n) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(drillEnvironment());
        process->start(
            QStringLiteral(QELVO_BIN_DIR "/qelvo"), { "drill", "--count", QString::number(cards) });
        QVERIFY(process->waitForStarted());
        running.push_back(std::move(process));
    }
    // Waits until every drill shows its first card before any gets an answer. Feeding them one by
    // one in this loop would let the first finish before the last had started, and the saves would
    // no longer compete.
    for (const auto &process : running) {
        QByteArray shown;
        while (!shown.contains("[1/3]") && process->waitForReadyRead(20000))
            shown += process->readAllStandardOutput();
        QVERIFY2(shown.contains("[1/3]"), shown.constData());
    }
    // Each skips its three cards, one save per answer, all at about the same time.
    for (const auto &process : running) {
        process->write(QByteArray("\n").repeated(cards));
        // The end of input lets each drill stop when its skipped cards come back, instead of
        // waiting for more answers.
        process->closeWriteChannel();
    }
    for (const auto &process : running) {
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(process->exitCode(), 0);
    }

    // Every review is in the day's counts.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QJsonObject devices = readObject(schedulePath()).value("days").toObject();
    // Counts are kept by device, then version, then date. A single device entry confirms that the
    // drills shared one id and added to the same record.
    QCOMPARE(devices.size(), 1);
    const QJsonArray counts
        = devices.begin()->toObject().value("86").toObject().value(today).toArray();
    // Four drills of three cards make 12. A save that wrote back its own older copy of the file
    // would lose the reviews of the others and give less.
    QCOMPARE(counts.at(0).toInt(), drills * cards);
    // Stays 0 because every card was skipped.
    QCOMPARE(counts.at(1).toInt(), 0);
}

void tst_DrillCommand::saveThatFails_endsTheCommandWithAFailure_data()
{
    // The first column picks the obstacle that the test sets up; the second is the file name that
    // the error text must contain.
    QTest::addColumn<QString>("replaced");
    QTest::addColumn<QString>("named");
    QTest::addRow("a folder at the practice schedule's path") << "schedule"
                                                              << "practice.json";
    QTest::addRow("a folder at the preferences' path") << "preferences"
                                                       << "Qelvo.json";
    QTest::addRow("a read-only preferences folder") << "read-only"
                                                    << "Qelvo.json";
}

void tst_DrillCommand::saveThatFails_endsTheCommandWithAFailure()
{
    QFETCH(QString, replaced);
    QFETCH(QString, named);
    // The root user can write to a folder regardless of its permissions, so the save would
    // succeed.
    if (replaced == "read-only" && ::geteuid() == 0)
        QSKIP("permissions do not hold for root");
    QFile::remove(schedulePath());
    // The preferences as they were go aside for the while; a new device id is made for it.
    const QString preferences = m_home.preferencesPath();
    const QString folder = QFileInfo(preferences).path();
    const QString aside = preferences + ".aside";
    QFile::rename(preferences, aside);
    // The order matters. The folder must be writable again before anything in it can be removed,
    // and whatever the run left at the preferences' path must be gone before the rename, which
    // does not overwrite an existing file. As a scope guard it runs after a failed check too.
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(preferences).removeRecursively();
        QDir(schedulePath()).removeRecursively();
        QFile::remove(preferences);
        QFile::rename(aside, preferences);
    });
    // A folder in the file's place makes the save fail without touching any permissions.
    if (replaced == "schedule")
        QVERIFY(QDir().mkpath(schedulePath()));
    else if (replaced == "preferences")
        QVERIFY(QDir().mkpath(preferences));
    else
        QVERIFY(QDir().mkpath(folder)
            && QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    const Run run = drill({ "--count", "1" }, "g\n");
    // The answer was right, but a result that could not be kept still makes the command fail.
    QCOMPARE(run.status, 1);
    // The drill itself went on, and the failure is told, naming the file.
    QVERIFY2(run.output.contains("[1/1] 一\n对\n"), qPrintable(run.output));
    QVERIFY2(run.error.contains(named) && run.error.contains("not saved"), qPrintable(run.error));
    QVERIFY2(
        run.error.contains("qelvo drill: ") && run.error.contains("没能"), qPrintable(run.error));
}

} // namespace

void tst_DrillCommand::longLines_data()
{
    // A shell command that produces the input, run in front of the pipe by drillReading().
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("verdicts");
    QTest::addColumn<QString>("error");
    // The limit is 67,108,864 bytes, so the 50,000,000 letters of the first row stay below it and
    // count as one wrong answer, while the endless rows must run into it.
    const QString tooLong = "qelvo drill: 输入中有一行超过 64 MiB\n";
    // A long answer is an answer like any other, only wrong.
    QTest::addRow("an answer of 50 MB")
        << "printf 'g\\n'; head -c 50000000 /dev/zero | tr '\\0' a; printf '\\n'" << 0
        << QStringList { "对", "错，应为 FBN，也可以用一级简码 F" } << QString();
    // A line that never ends: the answers before it are kept, then the drill says why it stops.
    QTest::addRow("no line end after an answer")
        << "printf 'g\\n'; cat /dev/zero" << 1 << QStringList { "对" } << tooLong;
    // No answer comes before the endless line, so no verdict is expected and the summary says that
    // nothing was practised.
    QTest::addRow("no line end at all") << "cat /dev/zero" << 1 << QStringList {} << tooLong;
}

void tst_DrillCommand::longLines()
{
    QFETCH(QString, input);
    QFETCH(int, status);
    QFETCH(QStringList, verdicts);
    QFETCH(QString, error);
    QFile::remove(schedulePath());
    // Two cards are enough: g answers 一, and the long line meets 地.
    const Run run = drillReading({ "--count", "2" }, input);
    QCOMPARE(run.error, error);
    QCOMPARE(run.status, status);
    QStringList seen;
    // Collects just the verdict lines. The summary's list of missed cards contains 对 as well, but
    // begins with another character and is not taken.
    for (const QString &line : run.output.split(u'\n')) {
        if (line.startsWith("对") || line.startsWith("错"))
            seen.append(line);
    }
    QCOMPARE(seen, verdicts);
    // The summary is printed, and what was answered is in the schedule.
    QVERIFY2(run.output.contains(verdicts.isEmpty() ? "没有练习任何卡片" : "练习 "),
        qPrintable(run.output));
    // The answer given before the long line must have been saved even when the drill stopped with
    // an error.
    if (!verdicts.isEmpty())
        QVERIFY(readObject(schedulePath())
                    .value("cards")
                    .toObject()
                    .value("86")
                    .toString()
                    .contains("一"));
}

void tst_DrillCommand::roots_rootShownItsKeyTyped()
{
    QFile::remove(schedulePath());
    // Right, wrong, skipped; the two missed come back and are typed right.
    const Run run = drill({ "--roots", "--count", "3" }, "a\nb\n\nA\na\n");
    QCOMPARE(run.error, QString());
    QCOMPARE(run.status, 0);
    // The 86 version has eleven root lines, but 氵 appears twice and makes one card, hence ten. One
    // of three right at first gives 33%.
    QCOMPARE(run.output,
        "字根练习（86版）：今天到期 0 张，新卡 10 张，共 10 张\n"
        "[1/3] 工\n"
        "对\n"
        "[2/3] 戈\n"
        "错，应为 A\n"
        "[3/3] 艹\n"
        "跳过，应为 A\n"
        "[再来] 戈\n"
        "对\n"
        "[再来] 艹\n"
        "对\n"
        "练习 3 张卡，5 次作答，首次答对 1 张，正确率 33%，中位用时 0.0 秒\n"
        "最慢：工 0.0 秒\n"
        "没答对：戈 艹\n"
        "字根练习（86版）：今天到期 0 张，新卡 7 张，共 10 张\n");

    // The same schedule as every deck's, the roots on cards of their own: 工 the character is
    // not among them.
    const QStringList reviewed = reviewedCards();
    QCOMPARE(reviewed.size(), 3);
    // Root cards are stored as code points from U+F0000 up, in a private use plane, which keeps
    // the root 工 apart from the character 工. Such a code point takes two UTF-16 units, so the
    // string is converted before it is compared.
    for (const QString &card : reviewed)
        QVERIFY2(card.toUcs4().value(0) >= 0xF0000, qPrintable(card));
    QVERIFY(!reviewed.contains("工"));
}

void tst_DrillCommand::keys_rootsChosenByTheirNumbers()
{
    QFile::remove(schedulePath());
    QProcess process;
    process.setProcessEnvironment(drillEnvironment());
    // Driven by hand because the right answer is a set of numbers that can only be read from the
    // prompt.
    process.start(builtProgram(), { "drill", "--keys", "--count", "2" });
    QVERIFY(process.waitForStarted());
    // Waits for a whole line and drops its line break. When nothing arrives for a minute, or the
    // program has ended, it gives an empty string and the comparison that follows fails.
    const auto readLine = [&process] {
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(60000))
                return QString();
        }
        return QString::fromUtf8(process.readLine()).chopped(1);
    };
    // The numbers of the options that are (or are not) roots of the key.
    const auto numbers = [](const QString &prompt, const QStringList &own, bool ofOwn) {
        QStringList chosen;
        // Options are parted by two spaces, and a number from its root by one. From "1 工  2 又  3
        // 戈" with 工 and 戈 as own roots, true gives 1 and 3, false gives 2.
        const QString options = prompt.section(QStringLiteral("选出这个键上的字根："), 1);
        for (const QString &option : options.split(QStringLiteral("  "), Qt::SkipEmptyParts)) {
            if (own.contains(option.section(u' ', 1)) == ofOwn)
                chosen.append(option.section(u' ', 0, 0));
        }
        return chosen;
    };
    // Four cards, one for each key that has roots in the 86 version: a, b, c and i.
    QCOMPARE(readLine(), "键位选字根（86版）：今天到期 0 张，新卡 4 张，共 4 张");
    const QString first = readLine();
    QVERIFY2(first.startsWith("[1/2] A  选出这个键上的字根：1 "), qPrintable(first));
    const QStringList rightA = numbers(first, { "工", "戈", "艹" }, true);
    // Key A has three roots in the file; the test does not insist that all of them are offered,
    // only that more than one is.
    QVERIFY2(rightA.size() >= 2, qPrintable(first));
    process.write((rightA.join(u' ') + u'\n').toUtf8());
    QCOMPARE(readLine(), "对");

    const QString second = readLine();
    QVERIFY2(second.startsWith("[2/2] B  "), qPrintable(second));
    const QStringList rightB = numbers(second, { "子", "了" }, true);
    const QStringList wrongB = numbers(second, { "子", "了" }, false);
    QCOMPARE(rightB.size(), 2);
    // One right and one wrong number, written without a space between them, while the answer for A
    // had spaces.
    process.write((rightB.front() + wrongB.front() + u'\n').toUtf8());
    const QString verdict = readLine();
    // The verdict names the right numbers first and the roots behind a full-width bracket, so it
    // is cut there for the exact comparison.
    QCOMPARE(verdict.section(QStringLiteral("（"), 0, 0), "错，应为 " + rightB.join(u' '));
    QVERIFY2(verdict.contains("子") && verdict.contains("了"), qPrintable(verdict));

    // B comes back after the miss; the closed input ends the drill at that point.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QString rest = QString::fromUtf8(process.readAllStandardOutput());
    // Both wordings are accepted, the one that counts the repeat as a third answer and the one
    // without repeats. Either way one card of two was right at first.
    QVERIFY2(rest.contains("练习 2 张卡，3 次作答，首次答对 1 张")
            || rest.contains("练习 2 张卡，对 1 张"),
        qPrintable(rest));
    QVERIFY2(rest.contains("没答对：B\n"), qPrintable(rest));
}

void tst_DrillCommand::rootFileMissingOrMalformed_saysSoOnce_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    QTest::addRow("missing") << QByteArray() << false;
    // The line has spaces where the root file has tabs, so it yields no root although the file is
    // there.
    QTest::addRow("no root line") << QByteArray("# roots\n86 g 王 key-name\n") << true;
}

void tst_DrillCommand::rootFileMissingOrMalformed_saysSoOnce()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    QTemporaryDir bundle;
    QFile dataset(bundle.filePath("Qelvo_code.json"));
    QVERIFY(dataset.open(QIODevice::WriteOnly));
    dataset.write(practiceDataset());
    // Closed by hand because the object lives until the end of the test; the root file below is
    // closed by leaving its block. Both have to be on disk before the drill starts.
    dataset.close();
    if (present) {
        QFile roots(bundle.filePath("Qelvo_roots.txt"));
        QVERIFY(roots.open(QIODevice::WriteOnly));
        roots.write(content);
    }
    const Run run = drill({ "--keys" }, "1\n", bundle.path());
    QCOMPARE(run.status, 1);
    QCOMPARE(run.output, QString());
    QVERIFY2(run.error.startsWith("The root drill has no roots"), qPrintable(run.error));
    // The list of other decks is printed in the same run, and the complaint about the file must
    // not be repeated for it.
    QCOMPARE(run.error.count("The root drill"), 1);
    QVERIFY2(run.error.contains("\n“键位选字根”里没有86版的字根：字根表没能载入。可以练习的卡组：\n"
                                "  level1     一级简码（4 张）\n"),
        qPrintable(run.error));
    // The root deck depends on the same file, so it is not offered as an alternative. Level 1
    // above still has its four characters 一, 地, 经 and 人.
    QVERIFY(!run.error.contains("  roots "));
}

void tst_DrillCommand::wrongCharacter_splitIsTheHint()
{
    QTemporaryDir bundle;
    // The split line gives 汉 the parts 氵 on i and 又 on c, with y as the closing key, together its
    // code icy.
    for (const auto &[name, content] : { std::pair { "Qelvo_code.json", practiceDataset() },
             std::pair { "Qelvo_split.txt",
                 QByteArray("# splits\n汉\t86\ticy\ty\t氵:i:0,1,2\t又:c:3,4\n") } }) {
        // Closed at the end of each round, so both files are complete before the drill reads them.
        QFile file(bundle.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QFile::remove(schedulePath());
    // 地 has no split; 汉's wrong answer shows its split, the right one nothing more.
    const Run run = drill(
        { "--deck", "level2", "--count", "4" }, "y\ny\nvb\ny\nfbn\nxcag\nicy\n", bundle.path());
    QCOMPARE(run.error, QString());
    QCOMPARE(run.status, 0);
    // The next prompt follows directly on the verdict, so no empty hint is printed for a character
    // without a split.
    QVERIFY2(run.output.contains("[1/4] 地\n错，应为 FBN，也可以用一级简码 F\n[2/4] "),
        qPrintable(run.output));
    QVERIFY2(run.output.contains(
                 "[4/4] 汉\n错，应为 ICY，也可以用二级简码 IC\n拆分：氵I 又C，识别码 Y\n[再来] "),
        qPrintable(run.output));
    // The summary follows directly after the verdict, which shows that a right answer brings no
    // split.
    QVERIFY2(
        run.output.contains("[再来] 汉\n对，也可以用二级简码 IC\n练习"), qPrintable(run.output));
}

// Runs without a GUI application, so the test itself needs no display either.
QTEST_GUILESS_MAIN(tst_DrillCommand)
#include "tst_drillcommand.moc"
