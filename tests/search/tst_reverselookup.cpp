// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "search/KZORReverseRowsModel.h"
#include "search/LookupCommand.h"
#include "search/ReverseLookup.h"

#include "support/BundleFixture.h"
#include "support/LookupRun.h"

#include <QAbstractItemModelTester>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The characters stand in the file in this order, which is their frequency order. Codes that
// are no code (z, five letters, a digit) must stay out of the map.
const char fixtureDataset[] = R"({
  "86": {
    "甲": ["a", "abcd"],
    "乙": ["ab", "abce"],
    "丙": ["abc"],
    "丁": ["ABD"],
    "戊": ["ab"],
    "己": ["zab"],
    "庚": ["abcde"],
    "辛": ["y", "a1"],
    "壬": [],
    "乙": ["yyyy"],
    "癸": ["wq"],
    "子": ["wqa"]
  },
  "98": {
    "甲": ["b", "bcd"],
    "丙": ["ab"]
  }
})";

// Runs the words together, so borders between them do not show: "癸子" may be two characters or one
// phrase. The tests compare the counts as well.
QString rowsText(const WordList &rows)
{
    QString text;
    for (WordRef row : rows)
        text += row->word();
    return text;
}

// The phrases of the 86 table, one of them out of the file's order of weights.
const char fixturePhrases86[] = "# phrases\n"
                                "癸子\twq\t2\n"
                                "子癸\twq\t9\n"
                                "癸癸\twqa\t1\n";

} // namespace

// Two datasets are in play: m_real holds the build's own, and m_model the small fixture whose
// expected rows can be worked out by hand. The command tests reach the fixture through the shared
// model instead of m_model.
class TestReverseLookup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void isCode_data();
    void isCode();
    void lookup_data();
    void lookup();
    void lookup_limitKeepsTheTotal();
    void lookup_keepsTheFileOrderAfterAShuffle();
    void codeMap_builtOnFirstCodeOnly();

    void realDataset_codesGiveTheirCharacters();

    void rows_data();
    void rows();
    void rows_moreShowsTheRest();

    void command_data();
    void command();
    void qelvoProcess_realDataset();

private:
    // The character's record, or the first phrase record of the text.
    WordRef recordOf(const QString &text, bool is86) const
    {
        // A character wins over a phrase. With neither, value(0) of an empty list gives a null
        // record.
        if (const WordRef record = m_model->record(text, is86))
            return record;
        return m_model->phrases(is86).find(text).value(0);
    }

    // Loaded before the fixture exists and kept, because a model made later would read the
    // fixture's files.
    std::unique_ptr<KZORModel> m_real;
    // Stays alive for the whole run, since the shared model loads from it at a time that depends
    // on which test first needs it.
    std::unique_ptr<BundleFixture> m_bundle;
    std::unique_ptr<KZORModel> m_model;
};

void TestReverseLookup::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The build's own dataset, read before the fixture takes the bundle's place.
    m_real = std::make_unique<KZORModel>();
    QVERIFY(m_real->isLoaded());
    // The command reads KZORModel::shared(), which loads the fixture on first use.
    m_bundle = std::make_unique<BundleFixture>();
    m_bundle->write(u"Qelvo_code.json"_s, QByteArray(fixtureDataset));
    // Only the 86 version gets phrases, which is why the 98 rows below expect none.
    m_bundle->write(u"Qelvo_phrases_86.txt"_s, QByteArray(fixturePhrases86));
    // Made after both files are written, as it loads them when it is constructed.
    m_model = std::make_unique<KZORModel>();
    QVERIFY(m_model->isLoaded());
}

// The rule behind the rows: one to four of the letters a to y, in either case, and nothing else.
void TestReverseLookup::isCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("code");
    QTest::addRow("one letter") << u"a"_s << true;
    QTest::addRow("four letters") << u"wqiy"_s << true;
    QTest::addRow("upper case") << u"VBG"_s << true;
    QTest::addRow("mixed case") << u"vBg"_s << true;
    QTest::addRow("y is a code letter") << u"yyyy"_s << true;
    QTest::addRow("empty") << QString() << false;
    QTest::addRow("five letters") << u"abcde"_s << false;
    QTest::addRow("z alone") << u"z"_s << false;
    QTest::addRow("Z inside") << u"aZb"_s << false;
    QTest::addRow("digit") << u"a1"_s << false;
    // Text is judged as it stands, with no trimming of spaces.
    QTest::addRow("space after") << u"ab "_s << false;
    // These count as letters in Unicode, so a general letter test would wrongly accept them; the
    // same goes for the accented letter below.
    QTest::addRow("full-width letters") << u"ａｂ"_s << false;
    QTest::addRow("a character") << u"好"_s << false;
    QTest::addRow("accented letter") << u"é"_s << false;
}

void TestReverseLookup::isCode()
{
    QFETCH(QString, text);
    QFETCH(bool, code);
    QCOMPARE(search::isCodeText(text), code);
}

// For "ab" in the 86 table, 乙 and 戊 have the code itself, so exactCount is 2. 甲 (abcd), 丙 (abc)
// and 丁 (ABD) follow with longer ones. 乙 also has abce but appears once, while 己 (zab) and 庚
// (abcde) have no valid code and stay out.
void TestReverseLookup::lookup_data()
{
    QTest::addColumn<bool>("is86");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("exactCount");

    // Exact codes first in file order, then the longer codes in file order, each word once.
    QTest::addRow("two letters") << true << u"ab"_s << u"乙戊甲丙丁"_s << 2;
    QTest::addRow("upper case is the same code") << true << u"AB"_s << u"乙戊甲丙丁"_s << 2;
    QTest::addRow("one letter") << true << u"a"_s << u"甲乙丙丁戊"_s << 1;
    // The dataset holds ABD and the query is abd, so the stored side has to be folded to one case
    // as well as the typed one.
    QTest::addRow("dataset's upper-case code") << true << u"abd"_s << u"丁"_s << 1;
    // abce is the second code of 乙, and a match on it is as exact as one on the first.
    QTest::addRow("only longer codes") << true << u"abce"_s << u"乙"_s << 1;
    QTest::addRow("the full code alone") << true << u"abcd"_s << u"甲"_s << 1;
    QTest::addRow("a code nobody has") << true << u"xx"_s << QString() << 0;
    // 乙 stands twice in the 86 table. The later entry with yyyy is not used, so that code leads
    // nowhere.
    QTest::addRow("a repeated word keeps its first codes") << true << u"yyyy"_s << QString() << 0;
    // 辛 also has a1, which is no code, so it is found under y but not among the rows for "a".
    QTest::addRow("y") << true << u"y"_s << u"辛"_s << 1;
    QTest::addRow("z is the learning key") << true << u"z"_s << QString() << 0;
    QTest::addRow("z before a code") << true << u"zab"_s << QString() << 0;
    QTest::addRow("five letters") << true << u"abcde"_s << QString() << 0;
    QTest::addRow("a digit") << true << u"a1"_s << QString() << 0;
    QTest::addRow("empty") << true << QString() << QString() << 0;
    // Both b and bcd of 甲 begin with the query; the word is listed once, as exact.
    QTest::addRow("98") << false << u"b"_s << u"甲"_s << 1;
    // In the 98 table 丙 has ab. A code shorter than the query is no match, and the abc of the 86
    // table must not show through.
    QTest::addRow("98 has its own codes") << false << u"abc"_s << QString() << 0;
    QTest::addRow("98, two letters") << false << u"ab"_s << u"丙"_s << 1;
    // A code's phrases follow its characters, the most typed first, and count as exact.
    QTest::addRow("characters, phrases, longer characters")
        << true << u"wq"_s << u"癸子癸癸子子"_s << 3;
    // These are the two characters 癸 (wq) and 子 (wqa), not the phrase. Nobody has w itself, so the
    // exact count is 0, and phrases wait until their whole code is typed.
    QTest::addRow("a longer phrase code is not typed yet") << true << u"w"_s << u"癸子"_s << 0;
    QTest::addRow("phrases of the version's own table") << false << u"wq"_s << QString() << 0;
}

void TestReverseLookup::lookup()
{
    QFETCH(bool, is86);
    QFETCH(QString, text);
    QFETCH(QString, rows);
    QFETCH(int, exactCount);
    const CodeIndex::Matches matches = search::reverseLookup(*m_model, text, is86);
    QCOMPARE(rowsText(matches.rows), rows);
    // The cast is there because QCOMPARE wants the same type on both sides.
    QCOMPARE(matches.exactCount, qsizetype(exactCount));
    // No limit was passed, so nothing may be held back.
    QCOMPARE(matches.total, matches.rows.size());
    // The rows are the model's own records, with all their codes.
    for (WordRef row : matches.rows)
        QCOMPARE(row, recordOf(row->word(), is86));
}

void TestReverseLookup::lookup_limitKeepsTheTotal()
{
    // The limit cuts the rows alone: two of the five words come back, and both counts still
    // describe the full result.
    const CodeIndex::Matches two = search::reverseLookup(*m_model, u"a", true, 2);
    QCOMPARE(rowsText(two.rows), u"甲乙"_s);
    QCOMPARE(two.total, 5);
    QCOMPARE(two.exactCount, 1);
    // A limit of 0 means no rows at all; it does not mean that there is no limit.
    const CodeIndex::Matches none = search::reverseLookup(*m_model, u"ab", true, 0);
    QVERIFY(none.rows.isEmpty());
    QCOMPARE(none.total, 5);
    // A limit above the total is harmless and gives the five words there are.
    const CodeIndex::Matches more = search::reverseLookup(*m_model, u"ab", true, 50);
    QCOMPARE(rowsText(more.rows), u"乙戊甲丙丁"_s);
}

void TestReverseLookup::lookup_keepsTheFileOrderAfterAShuffle()
{
    // A model of its own, so the shuffling does not reach the one the other tests share.
    KZORModel model;
    // Shuffled lists must not reorder what a code gives, before or after the map is built.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 5; ++i)
            model.shuffleList(u"86版"_s);
        // In the first round this call builds the map from lists already shuffled; in the second
        // the map exists before the lists are shuffled again.
        QCOMPARE(rowsText(search::reverseLookup(model, u"a", true).rows), u"甲乙丙丁戊"_s);
    }
}

void TestReverseLookup::codeMap_builtOnFirstCodeOnly()
{
    // Needs a fresh model, because lookups in other tests may already have built the maps of
    // m_model.
    KZORModel model;
    QVERIFY(!model.hasCodeIndex(true));
    QVERIFY(!model.hasCodeIndex(false));
    // What is no code never builds the map.
    QVERIFY(search::reverseLookup(model, u"好"_s, true).rows.isEmpty());
    QVERIFY(search::reverseLookup(model, u"z"_s, true).rows.isEmpty());
    QVERIFY(!model.hasCodeIndex(true));
    // The query has to be a valid code in the 98 version: it builds that version's map and leaves
    // the 86 one unbuilt.
    QCOMPARE(search::reverseLookup(model, u"b"_s, false).total, 1);
    QVERIFY(model.hasCodeIndex(false));
    QVERIFY(!model.hasCodeIndex(true));

    // A dataset that failed to load gives an empty map, not a crash.
    BundleFixture broken;
    // 甲 has a plain string where the loader expects a list of codes, which makes the load fail.
    broken.write(u"Qelvo_code.json"_s, R"({"86": {"甲": "a"}, "98": {}})");
    // Set around the one load that is meant to fail, and set back with nullptr straight after it.
    KZORModel::setMessageOutput(stderr);
    KZORModel failed;
    KZORModel::setMessageOutput(nullptr);
    QVERIFY(!failed.isLoaded());
    QVERIFY(search::reverseLookup(failed, u"a"_s, true).rows.isEmpty());
    // The 98 table is empty too, asked for here through the map itself and not through a lookup.
    QCOMPARE(failed.codeIndex(false).size(), 0);
}

void TestReverseLookup::realDataset_codesGiveTheirCharacters()
{
    const KZORModel &model = *m_real;
    // Checked in both versions, with the second query in upper case.
    QCOMPARE(search::reverseLookup(model, u"vbg"_s, true).rows.value(0)->word(), u"好"_s);
    QCOMPARE(search::reverseLookup(model, u"VBG"_s, false).rows.value(0)->word(), u"好"_s);

    // The frequency order is the order of the whole-version list (not shuffled here).
    QHash<WordRef, qsizetype> place;
    const WordList all = model.categoryList(u"86版"_s);
    // Records serve as keys, which works because a lookup returns the same records that the list
    // holds.
    for (qsizetype i = 0; i < all.size(); ++i)
        place.insert(all.at(i), i);

    const CodeIndex::Matches wq = search::reverseLookup(model, u"wq"_s, true);
    // Both groups must have rows, or the checks of the border between them below would test
    // nothing.
    QVERIFY(wq.exactCount >= 1);
    QVERIFY(wq.total > wq.exactCount);
    QCOMPARE(wq.rows.size(), wq.total);
    QSet<WordRef> seen;
    for (qsizetype i = 0; i < wq.rows.size(); ++i) {
        const WordRef row = wq.rows.at(i);
        const QStringList codes = row->codeList();
        const bool exact = codes.contains(u"wq"_s);
        // Ties the order to the count. With an exactCount of 2, rows 0 and 1 must have wq itself
        // and no row from 2 on may have it.
        QVERIFY2(exact == (i < wq.exactCount), qPrintable(row->word()));
        if (!exact) {
            QVERIFY2(std::any_of(codes.begin(), codes.end(),
                         [](const QString &c) { return c.size() > 2 && c.startsWith(u"wq"); }),
                qPrintable(row->word()));
        }
        // The file order starts afresh with the longer codes, so the first row of that group is
        // not compared with the one before it. In the fixture's 乙戊甲丙丁, 甲 follows 戊 although it
        // stands earlier in the file.
        if (i > 0 && i != wq.exactCount)
            QVERIFY2(place.value(wq.rows.at(i - 1)) < place.value(row), qPrintable(row->word()));
        QVERIFY(!seen.contains(row));
        seen.insert(row);
    }
    // Every word with such a code is there: counted from the list itself.
    qsizetype expected = 0;
    for (WordRef r : all) {
        const QStringList codes = r->codeList();
        // any_of adds one for a word however many of its codes begin with wq, matching the rule
        // that a word is listed once.
        expected += std::any_of(
            codes.begin(), codes.end(), [](const QString &c) { return c.startsWith(u"wq"); });
    }
    QCOMPARE(wq.total, expected);
}

void TestReverseLookup::rows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("is86");
    QTest::addColumn<int>("cap");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("title");

    // The cap counts words. Two of the five are shown, and the row that offers the rest comes on
    // top of them, making three.
    QTest::addRow("capped, with more")
        << u"a"_s << true << 2 << QStringList { "甲", "乙", "更多…" } << u"编码 A"_s;
    // Five words under a cap of five need no extra row. The title shows the code in upper case
    // however it was typed.
    QTest::addRow("all fit") << u"Ab"_s << true << 5 << QStringList { "乙", "戊", "甲", "丙", "丁" }
                             << u"编码 AB"_s;
    QTest::addRow("98") << u"b"_s << false << 2 << QStringList { "甲" } << u"编码 B"_s;
    // The cap covers characters and phrases together: 癸 and the heavier phrase 子癸 fit, while 癸子
    // and 子 are left for later.
    QTest::addRow("phrases folded with the characters")
        << u"wq"_s << true << 2 << QStringList { "癸", "子癸", "更多…" } << u"编码 WQ"_s;
    // A valid code without words keeps its title, while text that is no code, as in the rows
    // below, leaves the title empty.
    QTest::addRow("no word has it") << u"xx"_s << true << 2 << QStringList {} << u"编码 XX"_s;
    QTest::addRow("z") << u"z"_s << true << 2 << QStringList {} << QString();
    QTest::addRow("five letters") << u"abcde"_s << true << 2 << QStringList {} << QString();
    QTest::addRow("a character") << u"甲"_s << true << 2 << QStringList {} << QString();
}

void TestReverseLookup::rows()
{
    QFETCH(QString, text);
    QFETCH(bool, is86);
    QFETCH(int, cap);
    QFETCH(QStringList, shown);
    QFETCH(QString, title);

    KZORReverseRowsModel rows(*m_model);
    // Attached before the cap and the query are set, so that it watches the signals those changes
    // send.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
    rows.setCap(cap);
    rows.setQuery(text, is86);
    QStringList texts;
    for (int row = 0; row < rows.rowCount(); ++row)
        texts.append(rows.index(row, 0).data().toString());
    // A mismatch ends the test here, so the loop below can index `shown` by row without leaving
    // its range.
    QCOMPARE(texts, shown);
    QCOMPARE(rows.sectionTitle(), title);
    for (int row = 0; row < rows.rowCount(); ++row) {
        const bool more = shown.at(row) == u"更多…";
        QCOMPARE(rows.isMoreRow(row), more);
        QCOMPARE(rows.index(row, 0).data(ReverseRole::IsMore).toBool(), more);
        if (!more)
            QCOMPARE(rows.record(row), recordOf(shown.at(row), is86));
    }
}

void TestReverseLookup::rows_moreShowsTheRest()
{
    KZORReverseRowsModel rows(*m_model);
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
    rows.setCap(2);
    rows.setQuery(u"a"_s, true);
    QCOMPARE(rows.rowCount(), 3);
    // The total counts the folded words too: two shown, three behind the last row.
    QCOMPARE(rows.total(), 5);
    QCOMPARE(rows.index(0, 0).data(ReverseRole::CodesText).toString(), u"A ABCD"_s);
    // 甲 has the code a itself, while 乙 is there only for its longer codes.
    QVERIFY(rows.index(0, 0).data(ReverseRole::IsExact).toBool());
    QVERIFY(!rows.index(1, 0).data(ReverseRole::IsExact).toBool());
    QCOMPARE(rows.index(0, 0).data(ReverseRole::Record).value<WordRecord>().word(), u"甲"_s);

    // A word row hands its record to the caller to open.
    QCOMPARE(rows.activate(1), m_model->record(u"乙", true));
    // Opening a word must not unfold the list.
    QCOMPARE(rows.rowCount(), 3);

    // Created after the query was set, so it counts just the reset that unfolding causes.
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    // The last row stands for no word, so there is no record to hand back; activating it unfolds
    // the list instead.
    QCOMPARE(rows.activate(2), nullptr);
    QCOMPARE(reset.size(), 1);
    QVERIFY(rows.isExpanded());
    QStringList texts;
    for (int row = 0; row < rows.rowCount(); ++row)
        texts.append(rows.index(row, 0).data().toString());
    // The five words are all there, and the row that offered them is gone.
    QCOMPARE(texts, QStringList({ "甲", "乙", "丙", "丁", "戊" }));

    // The version switched: the rows fold again, from the other version's map.
    rows.setQuery(u"a"_s, false);
    // The text is the same as before, so the change of version alone has to fold the list.
    QVERIFY(!rows.isExpanded());
    // In the 98 table only 丙 (ab) has a code that begins with a.
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.index(0, 0).data().toString(), u"丙"_s);
}

void TestReverseLookup::command_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("error");

    // In the process itself, with no translation loaded: the program's own language.
    const QByteArray usage
        = "用法：qelvo lookup [-h] [--98] [--phrase] [--code] [--json] [--] [TEXT...]\n"_ba;
    // 丁 is printed twice, once for ab and once for abd, as repeats are dropped within one query
    // but not between queries. Each line gives the word's whole list of codes, not just the one
    // that matched.
    QTest::addRow("codes, each on its own")
        << QStringList { u"--code"_s, u"ab"_s, u"abd"_s } << QByteArray() << 0
        << "乙\tAB ABCE\n戊\tAB\n甲\tA ABCD\n丙\tABC\n丁\tABD\n丁\tABD\n"_ba << QByteArray();
    QTest::addRow("98") << QStringList { u"--98"_s, u"--code"_s, u"AB"_s } << QByteArray() << 0
                        << "丙\tAB\n"_ba << QByteArray();
    // 子癸 comes before 癸子 by its weight of 9 against 2, although the phrase file lists them the
    // other way round.
    QTest::addRow("phrases after the characters")
        << QStringList { u"--code"_s, u"WQ"_s } << QByteArray() << 0
        << "癸\tWQ\n子癸\tWQ\n癸子\tWQ\n子\tWQA\n"_ba << QByteArray();
    // Finding nothing is no error: the exit code stays 0 and nothing is printed on either channel.
    QTest::addRow("no code gives nothing")
        << QStringList { u"--code"_s, u"z"_s, u"abcde"_s, u"甲"_s, u"xx"_s } << QByteArray() << 0
        << QByteArray() << QByteArray();
    // A query without rows prints "[]" here, whereas the text form prints nothing, so JSON output
    // keeps one line per query.
    QTest::addRow("json") << QStringList { u"--code"_s, u"--json"_s, u"abc"_s, u"z"_s }
                          << QByteArray() << 0
                          << "[{\"word\":\"丙\",\"codes\":[\"abc\"]},"
                             "{\"word\":\"甲\",\"codes\":[\"a\",\"abcd\"]},"
                             "{\"word\":\"乙\",\"codes\":[\"ab\",\"abce\"]}]\n[]\n"_ba
                          << QByteArray();
    // The carriage return goes with its line end. The empty line and b, which begins no code in
    // the 86 table, add no output. 辛 shows A1 as well, since codes are listed as the dataset has
    // them even if they cannot be looked up.
    QTest::addRow("stdin lines") << QStringList { u"--code"_s } << "abce\r\n\nb\ny\n"_ba << 0
                                 << "乙\tAB ABCE\n辛\tY A1\n"_ba << QByteArray();
    // A wrong combination ends with exit code 2 and leaves the output empty; the message and the
    // usage go to the error channel.
    QTest::addRow("with --phrase")
        << QStringList { u"--code"_s, u"--phrase"_s, u"ab"_s } << QByteArray() << 2 << QByteArray()
        << "qelvo lookup: --code 和 --phrase 不能同用\n"_ba + usage;
    // Without --code the letters are characters, as they always were.
    QTest::addRow("letters without --code")
        << QStringList { u"ab"_s } << QByteArray() << 0 << "a\t\nb\t\n"_ba << QByteArray();
}

void TestReverseLookup::command()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, error);
    const LookupResult result = lookupInProcess(arguments, input);
    // Compared first because a failed comparison ends the test, so a complaint from the command is
    // shown before its effect on the output.
    QCOMPARE(result.error, error);
    QCOMPARE(result.output, output);
    QCOMPARE(result.exitCode, exitCode);
}

void TestReverseLookup::qelvoProcess_realDataset()
{
    // The other tests call the code in this process, so they do not need the executable.
    if (!QFile::exists(qelvoProgram()))
        QSKIP("the qelvo executable has not been built");
    QProcess process;
    // The build's own dataset, and no display.
    process.setProcessEnvironment(lookupEnvironment());
    process.start(qelvoProgram(), { u"lookup"_s, u"--code"_s, u"vbg"_s, u"wq"_s, u"khlg"_s });
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    QCOMPARE(lines.value(0), "好\tVB VBG"_ba);
    // The expected line counts come from m_real, which read the same dataset as the process, so
    // they follow the data when it changes.
    const qsizetype wqRows = search::reverseLookup(*m_real, u"wq", true).total;
    // One line for vbg's rows, those of wq and the empty piece after the last line feed.
    const qsizetype vbgRows = search::reverseLookup(*m_real, u"vbg", true).total;
    const qsizetype khlgRows = search::reverseLookup(*m_real, u"khlg", true).total;
    // Were the three codes to have 2, 5 and 3 rows, there would be 11 pieces, the last one empty.
    QCOMPARE(lines.size(), vbgRows + wqRows + khlgRows + 1);
    // Lines count from 0, so the index vbgRows is the first line that belongs to wq.
    QVERIFY(lines.value(vbgRows).startsWith("你\t"));
    // A four-letter code types its characters, then its phrases from the most typed down.
    const QList<QByteArray> khlg = lines.mid(vbgRows + wqRows, khlgRows);
    QVERIFY2(khlg.contains("中国\tKHLG"_ba), khlg.join('|').constData());
    // indexOf gives -1 for a line that is not there. As 中国 is known to be present, this also fails
    // when 跨国 is absent.
    QVERIFY(khlg.indexOf("中国\tKHLG"_ba) < khlg.indexOf("跨国\tKHLG"_ba));
    // Takes the word in front of the tab. One code unit means a single character, as a phrase
    // would have at least two.
    QCOMPARE(QString::fromUtf8(khlg.first().split('\t').first()).size(), 1); // a character first
}

// Needs no display, as the row model is tested through its data alone, without a view.
QTEST_GUILESS_MAIN(TestReverseLookup)
#include "tst_reverselookup.moc"
