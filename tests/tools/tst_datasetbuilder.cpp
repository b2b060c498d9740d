// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "DatasetBuilder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace dataset;

namespace {

// The macros are string literals set by the build and are joined to the rest at compile time. This
// one table is given to the generator as both the 86 and the 98 input, so the two versions come
// out alike unless a test alters one.
const QString fixtureTable = QStringLiteral(QELVO_FIXTURE_DIR "/dataset/rules.dict.yaml");
const QString fixtureUnihan = QStringLiteral(QELVO_FIXTURE_DIR "/dataset/unihan.txt");
// The generator tests start this program as a child process, so it has to be built before they
// run.
const QString generator = QStringLiteral(QELVO_BIN_DIR "/qelvo_dataset_gen");

// Gives an empty list both when the file cannot be opened and when readTable() refuses it, and
// drops the error text. Callers therefore check for rows before comparing results.
QList<TableRow> readFixture(const QString &name)
{
    QFile file(QStringLiteral(QELVO_FIXTURE_DIR "/dataset/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString error;
    return readTable(file.readAll(), &error).value_or(QList<TableRow>());
}

// As with readFixture(), any failure gives an empty hash, even if readUnihan() had filled in part
// of it before it stopped.
QHash<QString, CharacterFacts> readFixtureUnihan()
{
    QFile file(fixtureUnihan);
    QHash<QString, CharacterFacts> facts;
    QString error;
    if (!file.open(QIODevice::ReadOnly) || !readUnihan(file.readAll(), &facts, &error))
        return {};
    return facts;
}

// A missing file reads the same as an empty one, so a test that must tell them apart asks
// QFile::exists().
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The exit code stays -1 when the program did not start, crashed or ran out of time. Tests that
// expect a refusal therefore ask for a code above 0: "not 0" would let a crash pass.
struct Run
{
    int exitCode = -1;
    QString standardError;
};

// waitForFinished() gives up after its default 30 seconds, and the QProcess destructor then kills
// a child that still hangs.
Run runGenerator(const QStringList &arguments)
{
    QProcess gen;
    gen.start(generator, arguments);
    if (!gen.waitForFinished() || gen.exitStatus() != QProcess::NormalExit)
        return {};
    return { gen.exitCode(), QString::fromUtf8(gen.readAllStandardError()) };
}

// Writes one line per word, such as "好 vb,vbg", leaving words and codes in the order they came.
// One comparison of texts thus checks the words, their codes and both orders.
QString describe(const QList<Word> &words)
{
    QStringList lines;
    for (const Word &w : words)
        lines.append(w.text + QLatin1Char(' ') + w.codes.join(QLatin1Char(',')));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Checks the dataset rules at two levels: the library functions are called directly on fixture
// files or hand-made rows, and the generator program is run on files with its output going to a
// temporary folder. The first group pins down each rule, the second the command line, the written
// files and the refusals.
class TestDatasetBuilder : public QObject
{
    Q_OBJECT

private slots:
    void buildVersion_appliesEveryRule();
    void buildVersion_otherVersionTakesFrequenciesGiven();
    void buildVersion_ordersByListLevelThenFrequency();
    // Qt Test calls the slot with the "_data" suffix first, then runs the slot of the same name
    // once for each row it added.
    void buildVersion_shortCodeTie_goesToEarlierRow_data();
    void buildVersion_shortCodeTie_goesToEarlierRow();
    void readTable_rejectsBrokenTables_data();
    void readTable_rejectsBrokenTables();
    void readUnihan_listLevels_data();
    void readUnihan_listLevels();
    void readUnihan_rejectsOtherLines();
    void buildPhrases_keepsTypedPhrasesByCodeAndWeight_data();
    void buildPhrases_keepsTypedPhrasesByCodeAndWeight();
    void generator_writesDatasetInWordOrder();
    void generator_writesEachVersionsPhrases();
    void generator_missingInput_failsNamingIt_data();
    void generator_missingInput_failsNamingIt();
    void generator_outputNotAFile_isRefused_data();
    void generator_outputNotAFile_isRefused();
    void generator_outputLinkToFile_writesThrough();
};

void TestDatasetBuilder::buildVersion_appliesEveryRule()
{
    const QList<TableRow> rows = readFixture(QStringLiteral("rules.dict.yaml"));
    // Tells an unreadable fixture from a broken rule, which would otherwise both show up as a
    // wrong list.
    QVERIFY(!rows.isEmpty());
    const QList<Word> words = buildVersion(rows, frequencies(rows));
    // 工: a short code it comes up first for, its full code once; 戈 loses "a" to 工 and keeps
    // both full codes, the more used last; 妈 loses "vb" to 好 but keeps its own "vcg";
    // z codes, other blocks, letters and phrases are gone; 㐀 and 丁 have no frequency and
    // follow in the order of their codes.
    QCOMPARE(describe(words),
        QStringLiteral("工 a,aaa,aaaa\n"
                       "式 aa,aayi\n"
                       "好 vb,vbg\n"
                       "戈 agnt,agny\n"
                       "妈 vcg,vcgg\n"
                       "勹 qtn\n"
                       "㐀 abcd\n"
                       "丁 sgh"));
}

void TestDatasetBuilder::buildVersion_otherVersionTakesFrequenciesGiven()
{
    // By the rows' own weights 戈 (1000) and 厂 (999) would lead. The given frequencies put 好 (9)
    // before 工 (5) instead, and the two characters they do not name follow by code, agny before
    // dgt.
    const QHash<QString, double> frequency { { "工", 5 }, { "好", 9 } };
    const QList<TableRow> rows98 { { "戈", "agny", 1000, true }, { "工", "aaaa", 1, true },
        { "厂", "dgt", 999, true }, { "好", "vbg", 2, true } };
    QCOMPARE(describe(buildVersion(rows98, frequency)),
        QStringLiteral("好 vbg\n工 aaaa\n戈 agny\n厂 dgt"));
}

// The words and codes are those of buildVersion_appliesEveryRule(); the list levels change nothing
// but the order.
void TestDatasetBuilder::buildVersion_ordersByListLevelThenFrequency()
{
    const QList<TableRow> rows = readFixture(QStringLiteral("rules.dict.yaml"));
    const QHash<QString, CharacterFacts> facts = readFixtureUnihan();
    QVERIFY(!rows.isEmpty());
    QVERIFY(!facts.isEmpty());
    // Level one (好 妈 by frequency, then 丁 without one), level two (戈), level three (㐀),
    // then the characters outside the list by frequency (工 at number 8106 among them). The
    // short codes still go by the table's weights: 工 keeps "a" though 好 now comes first.
    QCOMPARE(describe(buildVersion(rows, frequencies(rows), listLevels(facts))),
        QStringLiteral("好 vb,vbg\n"
                       "妈 vcg,vcgg\n"
                       "丁 sgh\n"
                       "戈 agnt,agny\n"
                       "㐀 abcd\n"
                       "工 a,aaa,aaaa\n"
                       "式 aa,aayi\n"
                       "勹 qtn"));
}

void TestDatasetBuilder::buildVersion_shortCodeTie_goesToEarlierRow_data()
{
    QTest::addColumn<QList<TableRow>>("rows");
    QTest::addColumn<QString>("expected");
    // Both characters claim "b" with weight 50. 了 has the earlier row and gets it, which leaves 子
    // with its full code.
    QTest::addRow("one letter") << QList<TableRow> { { "了", "b", 50, true },
        { "子", "b", 50, true }, { "了", "bnh", 60, true }, { "子", "bbbb", 50, true } }
                                << QStringLiteral("了 b,bnh\n子 bbbb");
    // 阿 is the more frequent character through its 90 for "bskg" and is listed first, yet "ba"
    // goes to 陈, whose row is earlier. The tie is settled by the order of the rows, not by the
    // order of the finished list.
    QTest::addRow("two letters, later row first in order")
        << QList<TableRow> { { "陈", "ba", 10, true }, { "阿", "ba", 10, true },
               { "陈", "bai", 10, true }, { "阿", "bskg", 90, true } }
        << QStringLiteral("阿 bskg\n陈 ba,bai");
}

void TestDatasetBuilder::buildVersion_shortCodeTie_goesToEarlierRow()
{
    QFETCH(QList<TableRow>, rows);
    QFETCH(QString, expected);
    QCOMPARE(describe(buildVersion(rows, frequencies(rows))), expected);
}

void TestDatasetBuilder::readTable_rejectsBrokenTables_data()
{
    QTest::addColumn<QByteArray>("text");
    // The line "..." ends the header. Without it the row for 工 cannot be told from header text.
    QTest::addRow("no header end") << QByteArray("name: x\n工\ta\n");
    QTest::addRow("row without code") << QByteArray("...\n工\ta\n了\n");
    // Here the row does have a weight, but nothing stands between its two tabs.
    QTest::addRow("row with empty code") << QByteArray("...\n了\t\t5\n");
}

void TestDatasetBuilder::readTable_rejectsBrokenTables()
{
    QFETCH(QByteArray, text);
    QString error;
    // The error text starts empty, so finding words in it afterwards shows that the refusal itself
    // explained what was wrong.
    QVERIFY(!readTable(text, &error).has_value());
    QVERIFY(!error.isEmpty());
}

// The rows sit on both sides of each border: 1 to 3500 is level one, 3501 to 6500 level two, 6501
// to 8105 level three. Anything else gives 0.
void TestDatasetBuilder::readUnihan_listLevels_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("level");
    QTest::addRow("first") << QByteArray("2013:1") << 1;
    QTest::addRow("last of level one") << QByteArray("2013:3500") << 1;
    QTest::addRow("first of level two") << QByteArray("2013:3501") << 2;
    QTest::addRow("last of level two") << QByteArray("2013:6500") << 2;
    QTest::addRow("first of level three") << QByteArray("2013:6501") << 3;
    QTest::addRow("last of level three") << QByteArray("2013:8105") << 3;
    QTest::addRow("past the list") << QByteArray("2013:8106") << 0;
    // The line is still accepted by readUnihan(); the character just has no level.
    QTest::addRow("no number") << QByteArray("2013:") << 0;
}

void TestDatasetBuilder::readUnihan_listLevels()
{
    QFETCH(QByteArray, value);
    QFETCH(int, level);
    QHash<QString, CharacterFacts> facts;
    QString error;
    // The line ends in "\r\n", so the carriage return must not spoil the number before it. U+4E00
    // is 一, the character looked up below.
    QVERIFY(readUnihan("U+4E00\tkTGH\t" + value + "\r\n", &facts, &error));
    QCOMPARE(listLevels(facts).value(QStringLiteral("一")), level);
}

void TestDatasetBuilder::readUnihan_rejectsOtherLines()
{
    QHash<QString, CharacterFacts> facts;
    QString error;
    // The first line is good and the second is not, so the message must count lines from 1 and
    // name the faulty one.
    QVERIFY(!readUnihan("U+4E00\tkTGH\t2013:1\nnot a line of Unihan\n", &facts, &error));
    QVERIFY(error.contains(QLatin1String("line 2")));
    // This line has the right columns, but XYZW is not a hexadecimal number, so the code point is
    // checked as well.
    QVERIFY(!readUnihan("U+XYZW\tkTGH\t2013:1\n", &facts, &error));
}

void TestDatasetBuilder::generator_writesDatasetInWordOrder()
{
    QTemporaryDir dir;
    const QString output = dir.filePath("Qelvo_code.json");
    const QString factsOutput = dir.filePath("Qelvo_facts.txt");
    const Run run = runGenerator({ "--table86", fixtureTable, "--table98", fixtureTable, "--unihan",
        fixtureUnihan, "--output", output, "--facts", factsOutput });
    QCOMPARE(run.exitCode, 0);

    const QByteArray json = readAll(output);
    QJsonParseError error;
    const QJsonObject top = QJsonDocument::fromJson(json, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(top.value("86").toObject().value("工").toVariant().toStringList(),
        QStringList({ "a", "aaa", "aaaa" }));
    // The eight words are those that buildVersion_appliesEveryRule() lists for the same table.
    QCOMPARE(top.value("98").toObject().size(), 8);
    // The file itself keeps the learner's order, which a JSON object reader would not show.
    for (const QByteArray &version : { QByteArray("\"86\""), QByteArray("\"98\"") }) {
        // Searching from the version's key keeps the words of the 86 part, which is written first,
        // from being taken for those of the 98 part.
        const qsizetype start = json.indexOf(version);
        QVERIFY(start >= 0);
        const auto at = [&](const char *word) { return json.indexOf(word, start); };
        // The chain runs through the levels: 好 and 丁 are level one, 戈 level two, 㐀 level three, 工
        // outside the list. By frequency alone 工 would lead, so this order shows that the
        // generator applies the Unihan levels to both versions.
        QVERIFY(at("\"好\"") < at("\"丁\""));
        QVERIFY(at("\"丁\"") < at("\"戈\""));
        QVERIFY(at("\"㐀\"") < at("\"工\""));
        QVERIFY(at("\"式\"") < at("\"勹\""));
    }

    // One line per character that Unihan knows, in code point order: level, strokes (the first
    // count), readings, simplified and traditional forms without the character itself.
    const QByteArray facts = readAll(factsOutput);
    QVERIFY(facts.startsWith('#'));
    // The heading line is cut off, so its wording is free to change. An unknown stroke count is
    // written as 0 and an empty column keeps its tab. 勹 is in the dataset but has no line here,
    // because the Unihan fixture does not supply it.
    QCOMPARE(facts.mid(facts.indexOf('\n') + 1),
        QByteArray("㐀\t3\t0\tqiū\t\t\n"
                   "丁\t1\t0\t\t\t\n"
                   "好\t1\t6\thǎo hào\t\t\n"
                   "妈\t1\t6\t\t\t媽\n"
                   "工\t0\t0\t\t\t𠀀\n"
                   "式\t0\t6\t\t\t\n"
                   "戈\t2\t0\t\t\t\n"));
}

void TestDatasetBuilder::buildPhrases_keepsTypedPhrasesByCodeAndWeight_data()
{
    // Each row is "text code weight", the weight left out where the table has none.
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<QString>("file");

    QTest::newRow("characters are no phrases")
        << QStringList { "工 a 100", "𠀀 aaab 9", "中国 khlg 1220" } << "中国\tkhlg\t1220\n";
    // 𠀀 takes two UTF-16 units in a QString, so QString::size() would give 2 and make it look like
    // a phrase. The length has to be counted in code points.
    QTest::newRow("a character outside the BMP counts once")
        << QStringList { "𠀀 aaab 9", "𠀀𠀀 aaaa 3" } << "𠀀𠀀\taaaa\t3\n";
    // One row fails for its z, one for a fifth letter and one for capitals and a digit. T恤 stays:
    // a Latin letter in the text is no obstacle, the limits are on the code.
    QTest::newRow("z codes and codes that are no code stay out") << QStringList { "“” zzbd 1000",
        "中国 khlgk 1", "中国 KH1G 1", "T恤 ttnt 30" } << "T恤\tttnt\t30\n";
    // Under "aaad" 黄花菜 leads with 9, then 工期 and 葡萄, both 5, keep their table order. 地方 is first
    // in the table but last here, since its code sorts last.
    QTest::newRow("by code, then by weight, table order on a tie") << QStringList {
        "地方 fyyy 5", "工期 aaad 5", "恭恭敬敬 aaaa 6", "黄花菜 aaad 9", "葡萄 aaad 5"
    } << "恭恭敬敬\taaaa\t6\n黄花菜\taaad\t9\n工期\taaad\t5\n葡萄\taaad\t5\n地方\tfyyy\t5\n";
    // The higher weight is in the second row, so keeping whichever row came first would fail.
    QTest::newRow("a phrase twice under one code keeps its higher weight")
        << QStringList { "踊跃 khaw 3", "踊跃 khaw 8" } << "踊跃\tkhaw\t8\n";
    QTest::newRow("a phrase under two codes keeps both")
        << QStringList { "踊跃 khkh 3", "踊跃 khaw 8" } << "踊跃\tkhaw\t8\n踊跃\tkhkh\t3\n";
    QTest::newRow("no weight counts as none") << QStringList { "工期 aaad" } << "工期\taaad\t0\n";
}

void TestDatasetBuilder::buildPhrases_keepsTypedPhrasesByCodeAndWeight()
{
    QFETCH(QStringList, table);
    QFETCH(QString, file);
    QList<TableRow> rows;
    for (const QString &line : std::as_const(table)) {
        const QStringList columns = line.split(QLatin1Char(' '));
        TableRow row { columns.at(0), columns.at(1) };
        if (columns.size() > 2)
            row.weight = columns.at(2).toDouble(&row.hasWeight);
        rows.append(row);
    }
    // Choosing the phrases and writing them out are tested together, through the text of the
    // finished file.
    const QByteArray text = phrasesText(buildPhrases(rows));
    QVERIFY(text.startsWith('#'));
    QCOMPARE(QString::fromUtf8(text.mid(text.indexOf('\n') + 1)), file);
}

void TestDatasetBuilder::generator_writesEachVersionsPhrases()
{
    QTemporaryDir dir;
    const QString output = dir.filePath("Qelvo_code.json");
    // The 98 table is left out because the two runs below each add their own.
    const QStringList common { "--table86", fixtureTable, "--unihan", fixtureUnihan, "--output",
        output };
    // The dataset is the same with or without the phrase files beside it.
    QCOMPARE(runGenerator(common + QStringList { "--table98", fixtureTable }).exitCode, 0);
    const QByteArray alone = readAll(output);
    const QString table98 = dir.filePath("wubi98.dict.yaml");
    QVERIFY(QFile::copy(fixtureTable, table98));
    {
        // The inner block closes the file, and so flushes the added row, before the generator
        // reads it.
        QFile more(table98);
        QVERIFY(more.open(QIODevice::Append));
        more.write("中国\tkhlg\t1\n");
    }
    const Run run = runGenerator(common
        + QStringList { "--table98", table98, "--phrases86", dir.filePath("p86.txt"), "--phrases98",
            dir.filePath("p98.txt") });
    QCOMPARE(run.exitCode, 0);
    // The second run's 98 table has one row more, but that row is a phrase, and phrases do not
    // enter the dataset, so the bytes must match exactly.
    QCOMPARE(readAll(output), alone);
    const auto body = [](const QByteArray &text) { return text.mid(text.indexOf('\n') + 1); };
    // 中国 was added to the 98 table alone, so its absence here and presence below show that each
    // phrase file comes from its own version's table.
    QCOMPARE(body(readAll(dir.filePath("p86.txt"))), QByteArray("工人\taawu\t999\n"));
    QCOMPARE(
        body(readAll(dir.filePath("p98.txt"))), QByteArray("工人\taawu\t999\n中国\tkhlg\t1\n"));
}

void TestDatasetBuilder::generator_missingInput_failsNamingIt_data()
{
    QTest::addColumn<QString>("missingName");
    QTest::addColumn<int>("place"); // the argument the missing file replaces
    QTest::addRow("98 table") << QStringLiteral("wubi98.dict.yaml") << 3;
    QTest::addRow("Unihan file") << QStringLiteral("Unihan_Readings.txt.bz2") << 5;
}

void TestDatasetBuilder::generator_missingInput_failsNamingIt()
{
    QFETCH(QString, missingName);
    QFETCH(int, place);
    QTemporaryDir dir;
    const QString missing = dir.filePath(missingName);
    QStringList arguments { "--table86", fixtureTable, "--table98", fixtureTable, "--unihan",
        fixtureUnihan, "--output", dir.filePath("out.json"), "--facts", dir.filePath("facts.txt") };
    // The places in the data rows count options and values alike: 3 is the value after
    // "--table98", 5 the one after "--unihan". Reordering the list above means changing them too.
    arguments[place] = missing;
    const Run run = runGenerator(arguments);
    QVERIFY(run.exitCode > 0);
    QVERIFY2(run.standardError.contains(missing), qPrintable(run.standardError));
    // Neither output may appear, though the other inputs were readable: a failed run leaves no
    // partial result.
    QVERIFY(!QFile::exists(dir.filePath("out.json")));
    QVERIFY(!QFile::exists(dir.filePath("facts.txt")));
}

void TestDatasetBuilder::generator_outputNotAFile_isRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("option");
    QTest::addRow("pipe as dataset") << QStringLiteral("fifo") << QStringLiteral("--output");
    QTest::addRow("pipe as facts") << QStringLiteral("fifo") << QStringLiteral("--facts");
    QTest::addRow("device node") << QStringLiteral("device") << QStringLiteral("--output");
    QTest::addRow("link to a pipe") << QStringLiteral("link") << QStringLiteral("--output");
    QTest::addRow("folder") << QStringLiteral("folder") << QStringLiteral("--output");
}

void TestDatasetBuilder::generator_outputNotAFile_isRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, option);
    QTemporaryDir dir;
    const QString node = dir.filePath("node");
    const QByteArray nodeName = QFile::encodeName(node);
    // The link case needs the pipe as well, for the link to point at.
    if (kind == QLatin1String("fifo") || kind == QLatin1String("link"))
        QCOMPARE(::mkfifo(nodeName.constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("node")));
    else if (::mknod(nodeName.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        QSKIP("making a device node needs root");
    QString target = node;
    if (kind == QLatin1String("link")) {
        target = dir.filePath("link");
        QVERIFY(QFile::link(node, target));
    }

    QStringList arguments { "--table86", fixtureTable, "--table98", fixtureTable, "--unihan",
        fixtureUnihan, "--output", dir.filePath("out.json"), "--facts", dir.filePath("facts.txt") };
    // Just the value after the tested option is swapped. In the "--facts" case the dataset
    // therefore keeps an ordinary path that could be written.
    arguments[arguments.indexOf(option) + 1] = target;
    const Run run = runGenerator(arguments);
    // Opening a pipe for writing waits until someone reads it. A generator that tried would hang,
    // runGenerator() would give up with -1, and this check would fail.
    QVERIFY(run.exitCode > 0);
    QVERIFY2(
        run.standardError.contains(target + QLatin1String(" exists and is not a regular file")),
        qPrintable(run.standardError));

    // The node is still what it was, and nothing else was written.
    struct stat status
    {
    };
    // lstat() does not follow links, so a node that had been replaced by a link would be noticed.
    QCOMPARE(::lstat(nodeName.constData(), &status), 0);
    if (kind == QLatin1String("device"))
        QVERIFY(S_ISCHR(status.st_mode));
    else if (kind == QLatin1String("folder"))
        QVERIFY(S_ISDIR(status.st_mode));
    else
        QVERIFY(S_ISFIFO(status.st_mode));
    const QStringList expected
        = kind == QLatin1String("link") ? QStringList { "link", "node" } : QStringList { "node" };
    // QDir::System is needed for pipes and device nodes to be listed, and QDir::Hidden would
    // reveal a leftover dot file. In the "--facts" case this also shows that the outputs are
    // checked before the dataset is written, since out.json must be absent.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                     QDir::Name),
        expected);
}

void TestDatasetBuilder::generator_outputLinkToFile_writesThrough()
{
    // A link to a plain file (a dataset kept elsewhere) is written through and stays a link.
    QTemporaryDir dir;
    const QString real = dir.filePath("real.json");
    QFile file(real);
    // Opening for writing creates the empty file, so the link leads to a regular file when the
    // generator checks it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString link = dir.filePath("Qelvo_code.json");
    QVERIFY(QFile::link(real, link));
    // No "--facts" or phrase options are given, and the run must still succeed: those outputs are
    // optional.
    const Run run = runGenerator({ "--table86", fixtureTable, "--table98", fixtureTable, "--unihan",
        fixtureUnihan, "--output", link });
    QCOMPARE(run.exitCode, 0);
    // Putting a new file in place under the link's name would turn the link into a plain file and
    // leave real.json empty; these two checks catch both.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(readAll(real).startsWith("{\"86\":{"));
}

// The guiless main creates a QCoreApplication, enough for QProcess, so the test needs no display.
// The moc file is included below because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_GUILESS_MAIN(TestDatasetBuilder)
#include "tst_datasetbuilder.moc"
