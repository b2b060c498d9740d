// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The program's own command line, run as the real program in a home of the test's own and
// with no display: help, version and usage faults never need a window.
#include "support/ProgramRun.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest/QtTest>

namespace {

using Run = ProgramRun;

// A terminal with no display at all, where anything that opened the window's platform would
// abort: the platform is named, and there is nothing for it to connect to. Nor is there a GUI
// part to load, unless the run has a display.
Run qelvo(const PrivateHome &home, const QStringList &arguments, bool display = false,
    const QString &lang = QStringLiteral("C.UTF-8"))
{
    // Builds on the base environment for the given home; the inserts and the removal below
    // override whatever that base holds.
    QProcessEnvironment environment = terminalEnvironment(home);
    environment.insert(QStringLiteral("LANG"), lang);
    // A bundle directory set in the developer's shell must not steer the program under test.
    environment.remove(QStringLiteral("QELVO_BUNDLE_DIR"));
    environment.insert(
        QStringLiteral("QT_QPA_PLATFORM"), display ? QStringLiteral("offscreen") : "xcb");
    // Without a display the plugin directory points at an empty folder inside the test's home.
    // With a display the variable is left as it came, so that the GUI part can be found.
    if (!display) {
        const QString noPlugins = home.path(QStringLiteral("no-plugins"));
        QDir().mkpath(noPlugins);
        environment.insert(QStringLiteral("QELVO_PLUGIN_DIR"), noPlugins);
    }
    return runProgram(builtProgram(), arguments, environment);
}

// Drives both the data rows and the loops below. A name added here must answer to --help, -h and
// help, and must have its own line in the program's usage.
const QStringList commands { "lookup", "drill", "split", "strokes", "card" };

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void help_listsEveryCommandsUsage_data();
    void help_listsEveryCommandsUsage();
    void commandHelp_sameAsTheCommands_data();
    void commandHelp_sameAsTheCommands();
    void usageLine_listsEveryOptionOfTheHelp_data();
    void usageLine_listsEveryOptionOfTheHelp();
    void version();
    void usageFaults_data();
    void usageFaults();
    void window_startsWithQtsOptions();
    void language_followsDesktopOrChoice_data();
    void language_followsDesktopOrChoice();

private:
    // Shared by the runs that store nothing. The Chinese texts they expect depend on no language
    // choice being saved here, which is why the language test makes a home of its own.
    PrivateHome m_home;
};

void TestCommandLine::help_listsEveryCommandsUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addRow("--help") << QStringList { "--help" };
    QTest::addRow("-h") << QStringList { "-h" };
    QTest::addRow("help") << QStringList { "help" };
    QTest::addRow("--help after an address") << QStringList { "qelvo://search", "--help" };
}

// Runs the program once for the row's arguments and once more for each command, then checks that
// the general usage agrees with the commands' own help.
void TestCommandLine::help_listsEveryCommandsUsage()
{
    QFETCH(QStringList, arguments);
    const Run run = qelvo(m_home, arguments);
    // Compared before the status, so that a failing run shows its error text rather than a bare
    // number.
    QCOMPARE(run.error, QString());
    QCOMPARE(run.status, 0);
    QVERIFY2(run.output.startsWith("用法：qelvo"), qPrintable(run.output));
    // Each command's own usage line, as its help gives it, stands in the program's usage.
    for (const QString &command : commands) {
        const Run own = qelvo(m_home, { command, "--help" });
        QCOMPARE(own.status, 0);
        const QString line = own.output.section(u'\n', 0, 0);
        QVERIFY2(line.startsWith("用法：qelvo " + command), qPrintable(line));
        // Drops the three characters of the prefix, so "用法：qelvo drill ..." becomes "qelvo drill
        // ...", which can be found in the general usage whatever stands before it there.
        const QString synopsis = line.mid(QStringLiteral("用法：").size());
        // The added newline ties the match to the end of a line; a synopsis that had lost its last
        // options would otherwise still be found as the start of a longer one.
        QVERIFY2(run.output.contains(synopsis + u'\n'), qPrintable(synopsis));
    }
    QVERIFY(run.output.contains("--version"));
}

void TestCommandLine::commandHelp_sameAsTheCommands_data()
{
    QTest::addColumn<QString>("command");
    for (const QString &command : commands)
        QTest::addRow("%s", qPrintable(command)) << command;
}

void TestCommandLine::commandHelp_sameAsTheCommands()
{
    QFETCH(QString, command);
    const Run asked = qelvo(m_home, { "help", command });
    const Run own = qelvo(m_home, { command, "-h" });
    QCOMPARE(asked.status, 0);
    QCOMPARE(own.status, 0);
    QCOMPARE(asked.error, QString());
    QCOMPARE(own.error, QString());
    // Equal outputs alone would also pass if both runs printed the program's general usage.
    QVERIFY(own.output.startsWith("用法：qelvo " + command));
    QCOMPARE(asked.output, own.output);
}

void TestCommandLine::usageLine_listsEveryOptionOfTheHelp_data()
{
    // Columns and rows go to the table of the test being prepared, so the other test's data
    // function can fill this one too.
    commandHelp_sameAsTheCommands_data();
}

// Collects the option lines from the help text and looks for each option in the first line. A line
// such as "  -d, --deck NAME" gives the names "-d" and "--deck"; one such as "  --version" gives a
// single name.
void TestCommandLine::usageLine_listsEveryOptionOfTheHelp()
{
    QFETCH(QString, command);
    const Run run = qelvo(m_home, { command, "--help" });
    QCOMPARE(run.status, 0);
    const QString usage = run.output.section(u'\n', 0, 0);
    // The options of the help are its lines that begin with two spaces and a dash; the usage
    // line names each by one of its names.
    static const QRegularExpression optionLine(
        QStringLiteral("^  (-[^ ,]+)(?:, (--[^ ]+))?"), QRegularExpression::MultilineOption);
    QStringList options;
    for (const QRegularExpressionMatch &match : optionLine.globalMatch(run.output)) {
        options.append(match.captured(1));
        // Entry 0 is the whole match, so only the captured names are kept.
        const QStringList names = match.capturedTexts().mid(1);
        bool named = false;
        for (const QString &name : names) {
            // Only a template: its %1 is replaced by the escaped name. The name needs a space or
            // bracket on both sides, so "-d" is found in "[-d NAME]" but not inside "--deck".
            static const QRegularExpression word(QStringLiteral("[ \\[]%1[ \\]]"));
            if (!name.isEmpty()
                && usage.contains(
                    QRegularExpression(word.pattern().arg(QRegularExpression::escape(name)))))
                named = true;
        }
        QVERIFY2(named, qPrintable(names.join(u' ') + " is missing from: " + usage));
    }
    // Guards against an empty pass: if the help's layout changed and no line matched, the loop
    // above would check nothing.
    QVERIFY2(options.size() >= 2, qPrintable(run.output));
}

void TestCommandLine::version()
{
    const Run run = qelvo(m_home, { "--version" });
    QCOMPARE(run.error, QString());
    QCOMPARE(run.status, 0);
    // The macro must expand to a quoted string literal, since it is joined to its neighbours at
    // compile time. The whole output is compared, final newline included.
    QCOMPARE(run.output, QStringLiteral("qelvo " QELVO_VERSION "\n"));
}

// Each message ends with its newline, because the test cuts the message off by length and expects
// the usage to start right there.
void TestCommandLine::usageFaults_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::addRow("unknown command") << QStringList { "bogus" } << "qelvo: 没有“bogus”这个命令\n";
    QTest::addRow("unknown option")
        << QStringList { "--frobnicate" } << "qelvo: 未知选项 --frobnicate\n";
    QTest::addRow("unknown option after an address")
        << QStringList { "Qelvo://search", "-x" } << "qelvo: 未知选项 -x\n";
    QTest::addRow("Qt's option without its value")
        << QStringList { "-style" } << "qelvo: 选项 -style 后面缺少值\n";
    QTest::addRow("a word after an address")
        << QStringList { "qelvo://word/好", "好" } << "qelvo: 不认识的参数“好”\n";
    QTest::addRow("help of an unknown command")
        << QStringList { "help", "bogus" } << "qelvo: 没有“bogus”这个命令\n";
    // The hex escape ends at the bracket, so the argument holds one escape character followed by
    // "[2Jgus". Only that character is replaced; the rest is shown as typed.
    QTest::addRow("a control character is shown as ?")
        << QStringList { "bo\x1b[2Jgus" } << "qelvo: 没有“bo?[2Jgus”这个命令\n";
}

// A usage fault exits with 2, leaves standard output empty and writes the message, then the usage,
// to standard error.
void TestCommandLine::usageFaults()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = qelvo(m_home, arguments);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.output, QString());
    QVERIFY2(run.error.startsWith(message), qPrintable(run.error));
    const QString usage = run.error.mid(message.size());
    QVERIFY2(usage.startsWith("用法：qelvo [ADDRESS...]\n"), qPrintable(usage));
    for (const QString &command : commands)
        QVERIFY2(usage.contains("qelvo " + command + " ["), qPrintable(usage));
}

void TestCommandLine::window_startsWithQtsOptions()
{
    // Qt's options for a window are still the window's, value and all.
    const Run run = qelvo(m_home,
        { "-platform", "offscreen", "-style=fusion", "-reverse", "--quit-after-first-paint" },
        true);
    QVERIFY2(run.status == 0, qPrintable(run.error));
    // None of them, nor their values, is taken for an address to open.
    QVERIFY2(!run.error.contains("cannot open"), qPrintable(run.error));
}

// An empty "stored" means that no preferences file is written, so LANG alone decides. The rows
// with a stored choice set it against LANG, once in each direction, and the choice has to win.
void TestCommandLine::language_followsDesktopOrChoice_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("begins");

    const QString english = QStringLiteral("usage: qelvo lookup");
    const QString chinese = QStringLiteral("用法：qelvo lookup");
    QTest::addRow("English desktop") << "en_US.UTF-8"
                                     << "" << QStringList { "lookup", "--help" } << english;
    QTest::addRow("Chinese desktop") << "zh_CN.UTF-8"
                                     << "" << QStringList { "lookup", "--help" } << chinese;
    // With neither language matching the desktop, Chinese is the fallback.
    QTest::addRow("no translation fits") << "de_DE.UTF-8"
                                         << "" << QStringList { "lookup", "-h" } << chinese;
    QTest::addRow("English chosen on a Chinese desktop")
        << "zh_CN.UTF-8"
        << "English" << QStringList { "help", "lookup" } << english;
    QTest::addRow("Chinese chosen on an English desktop")
        << "en_US.UTF-8"
        << "Chinese" << QStringList { "lookup", "--help" } << chinese;
    QTest::addRow("program's help")
        << "en_US.UTF-8"
        << "" << QStringList { "--help" } << "usage: qelvo [ADDRESS...]";
    QTest::addRow("usage fault") << "en_US.UTF-8"
                                 << "" << QStringList { "bogus" }
                                 << "qelvo: no such command \"bogus\"\nusage: qelvo";
    QTest::addRow("drill's fault")
        << "en_US.UTF-8"
        << "" << QStringList { "drill", "--deck", "x" } << "qelvo drill: no deck \"x\"";
}

void TestCommandLine::language_followsDesktopOrChoice()
{
    QFETCH(QString, lang);
    QFETCH(QString, stored);
    QFETCH(QStringList, arguments);
    QFETCH(QString, begins);
    // A fresh home for each row, so that a stored choice cannot reach the next row or the other
    // tests.
    const PrivateHome home;
    if (!stored.isEmpty()) {
        // Opening a file for writing does not create its missing parent folders.
        QDir().mkpath(QFileInfo(home.preferencesPath()).path());
        QFile preferences(home.preferencesPath());
        QVERIFY(preferences.open(QIODevice::WriteOnly));
        // For "English" the file reads {"KZORAppLanguageKey": "English"}. The value is pasted in
        // unescaped, so rows must use plain words. The file is closed at the end of this block,
        // which flushes it before the program starts.
        preferences.write(R"({"KZORAppLanguageKey": ")" + stored.toUtf8() + "\"}");
    }
    const Run run = qelvo(home, arguments, false, lang);
    // Help goes to standard output and faults to standard error, so one check serves both kinds of
    // row.
    const QString shown = run.output.isEmpty() ? run.error : run.output;
    QVERIFY2(shown.startsWith(begins), qPrintable(shown));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
