// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "search/DescriptorDevice.h"
#include "search/KZORSearchMatcher.h"
#include "search/LookupCommand.h"

#include "support/BundleFixture.h"
#include "support/LookupRun.h"
#include "support/MemoryCeiling.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QtTest/QtTest>

#include <memory>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Codes are made up so that each letter shows which character and which code it came from:
// only the last code of a character feeds a phrase, so the earlier codes use other letters.
const char fixtureDataset[] = R"({
  "86": {
    "甲": ["abcd"],
    "乙": ["x", "efgh"],
    "丙": ["ijkl"],
    "丁": ["mnop"],
    "戊": ["qrst"],
    "己": ["y", "u"],
    "庚": [],
    "辛": ["Ab", "CdEf"],
    "甲乙": ["wvut"],
    "🇨🇳": ["f", "flag"],
    "👍🏽": ["thum"],
    "e\u0301": ["acut"],
    "癸": ["g\u009bh", "\\"],
    "中": ["k", "khk"], "华": ["wxf"], "人": ["w"], "民": ["n"],
    "共": ["aw"], "和": ["t"], "国": ["lgyi"]
  },
  "98": {
    "甲": ["zyxw"],
    "丙": ["i", "ij"]
  },
  "note": {}
})";

// A row as "word|code code", readable in a failure message.
QStringList rowTexts(const QList<WordRecord> &rows)
{
    // Each text joins the word, a bar and the codes with spaces between them, so a word without
    // codes still ends in the bar, as in "a|".
    QStringList texts;
    for (const WordRecord &row : rows)
        texts.append(row.word() + u'|' + row.codeList().join(u' '));
    return texts;
}

// Gives the text as the command is expected to show it. Surrogate pairs stay, and each half
// without its partner becomes one U+FFFD, so the length in UTF-16 units does not change: U+D800
// followed by 甲 gives U+FFFD followed by 甲.
QString withReplacedSurrogates(const QString &text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result += text[i];
            // The extra step takes the low half together with its high half. Without it the next
            // round would meet the low half alone and replace it.
            result += text[++i];
        } else if (text[i].isSurrogate()) {
            result += QChar(QChar::ReplacementCharacter);
        } else {
            result += text[i];
        }
    }
    return result;
}

// Hands out at most one line per read and notes how much output had been written when each
// line was first asked for.
class LineFeeder : public QIODevice
{
public:
    // The output buffer is only borrowed: it must outlive the feeder, and it has to be the one the
    // command writes to, or the noted sizes mean nothing.
    LineFeeder(QList<QByteArray> lines, const QBuffer *output)
        : m_lines(std::move(lines)), m_output(output)
    {
        open(QIODevice::ReadOnly);
    }

    // A sequential device has no position or size to ask for, so the reader can only learn that
    // the input is over from a read that returns -1.
    bool isSequential() const override { return true; }
    // Gets one entry for each line started, in order, so entry i is the output size at the moment
    // line i was first wanted.
    QList<qint64> outputSizeAtLine;

protected:
    // Even when the caller has room for more, a read stops at the end of the current line. Handing
    // out two lines at once would hide whether the first was answered before the second was asked
    // for.
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_next >= m_lines.size())
            return -1;
        const QByteArray &line = m_lines.at(m_next);
        // A line longer than the caller's space goes out in pieces, and m_offset marks where the
        // next piece starts.
        const qint64 n = qMin<qint64>(maxSize, line.size() - m_offset);
        // Only the first piece of a line is noted. The later pieces of a long line, and requests
        // for zero bytes, add no entry.
        if (m_offset == 0 && n > 0)
            outputSizeAtLine.append(m_output->size());
        memcpy(data, line.constData() + m_offset, size_t(n));
        m_offset += n;
        // The feeder moves on only when the last byte of the line is out, so a line cut into
        // pieces is never mixed with the next one.
        if (m_offset == line.size()) {
            ++m_next;
            m_offset = 0;
        }
        return n;
    }
    // QIODevice declares writeData pure virtual, so a device that is only read must still define
    // it.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QList<QByteArray> m_lines;
    const QBuffer *m_output;
    qsizetype m_next = 0;
    qint64 m_offset = 0;
};

// Hands out one line per read, as a terminal does, and tells how much input is waiting: all
// the rest of the current burst, and nothing at the end of one, where a person would pause.
// Notes how much output had been written when each burst was first asked for, and counts the
// writes of the output.
class BurstFeeder : public QIODevice
{
public:
    // The constructor does not take the output buffer. The output member must be set before the
    // first read, because readData asks it for its size.
    BurstFeeder(QList<QList<QByteArray>> bursts) : m_bursts(std::move(bursts))
    {
        // Unbuffered keeps QIODevice from reading ahead into a buffer of its own. Such bytes would
        // be missing from bytesAvailable below, which counts only lines not yet handed out.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    // Before the first line of a burst is read, m_line is 0 and the answer is 0, although lines
    // are stored, because the person has not typed them yet. For a burst of three lines of 4 bytes
    // the answers are 0 at the start, then 8, 4 and 0 after each read.
    qint64 bytesAvailable() const override
    {
        qint64 waiting = 0;
        if (m_burst < m_bursts.size() && m_line > 0) {
            for (qsizetype i = m_line; i < m_bursts.at(m_burst).size(); ++i)
                waiting += m_bursts.at(m_burst).at(i).size();
        }
        return waiting;
    }

    const QBuffer *output = nullptr;
    QList<qint64> outputSizeAtBurst;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // The step to the next burst happens on the read after its last line, not with that line.
        // Between the two, bytesAvailable gives 0, which is the pause. The loop also passes over
        // bursts without lines.
        while (m_burst < m_bursts.size() && m_line == m_bursts.at(m_burst).size()) {
            ++m_burst;
            m_line = 0;
        }
        if (m_burst == m_bursts.size())
            return -1;
        // This is the first read after a pause, so whatever the command still holds back at this
        // point is missing from the noted size.
        if (m_line == 0)
            outputSizeAtBurst.append(output->size());
        // A line goes out whole and no offset is kept for a remainder, so the reader must offer
        // room for at least one full line on each read.
        const QByteArray &line = m_bursts.at(m_burst).at(m_line++);
        Q_ASSERT(line.size() <= maxSize);
        memcpy(data, line.constData(), size_t(line.size()));
        return line.size();
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QList<QList<QByteArray>> m_bursts;
    qsizetype m_burst = 0;
    qsizetype m_line = 0;
};

// A buffer that counts the writes it is handed.
class CountingBuffer : public QBuffer
{
public:
    int writes = 0;

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        // The count is of calls, whatever their size, so many rows joined into one write count as
        // one.
        ++writes;
        return QBuffer::writeData(data, size);
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase. A slot whose
// name ends in _data fills the table for the slot it is named after, which then runs once for each
// row. The matcher tests share one model, the lookup tests run the command inside this process,
// and the qelvoProcess tests start the built program and are skipped when it does not exist.
class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void matching_data();
    void matching();
    void switches_searchAgainAndNotifyReload();

    void lookup_data();
    void lookup();
    void lookup_help_data();
    void lookup_help();
    void lookup_streamsInputLines();
    void lookup_writesWaitingAnswersTogether();
    void lookup_jsonStringsAsQtWritesThem();
    void lookup_decodesLinesAsQtDoes_data();
    void lookup_decodesLinesAsQtDoes();
    void descriptorDevice_tellsWhatIsWaiting();
    void lookup_hostileText_data();
    void lookup_hostileText();

    void qelvoProcess_data();
    void qelvoProcess();
    void qelvoProcess_answersEachLineAtOnce_data();
    void qelvoProcess_answersEachLineAtOnce();

private:
    // Declared before the model, so it is destroyed after it. Process tests also pass its folder
    // to the program they start.
    std::unique_ptr<BundleFixture> m_bundle;
    // Used by the matcher tests alone. The command loads the dataset for itself.
    std::unique_ptr<KZORModel> m_model;
};

void TestSearch::initTestCase()
{
    // Points QStandardPaths at separate test folders, so that a run does not touch the real
    // settings and data of the user.
    QStandardPaths::setTestModeEnabled(true);
    // The bundle stays in force for the whole run: the command loads it each time it runs.
    m_bundle = std::make_unique<BundleFixture>();
    // The file has to be written before the model is constructed, because the model is expected to
    // hold both dictionaries straight away.
    m_bundle->write(u"Qelvo_code.json"_s, QByteArray(fixtureDataset));
    m_model = std::make_unique<KZORModel>();
    // Stops the run early when the fixture was not loaded: after a failure in initTestCase, Qt
    // Test runs none of the test functions. Without this, every later row would fail for the same
    // reason.
    QVERIFY(m_model->search86Dict().contains(u"甲"));
    QVERIFY(m_model->search98Dict().contains(u"甲"));
}

void TestSearch::matching_data()
{
    // Each row sets the two switches and a text, and lists the expected rows in the form rowTexts
    // gives them. The values must be streamed in the order of the columns and with exactly their
    // types, hence the QString() and the typed empty list.
    QTest::addColumn<bool>("phrase");
    QTest::addColumn<bool>("is86");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");

    const QStringList none;
    QTest::addRow("single, empty") << false << true << QString() << none;
    QTest::addRow("phrase 98, empty") << true << false << QString() << none;

    QTest::addRow("single, repeated character")
        << false << true << u"甲乙甲"_s
        << QStringList { u"甲|abcd"_s, u"乙|x efgh"_s, u"甲|abcd"_s };
    QTest::addRow("single, letters and a space are rows without codes")
        << false << true << u"a 1"_s << QStringList { u"a|"_s, u" |"_s, u"1|"_s };
    // The fixture lists 甲乙 with the code wvut. That code must appear neither here, where the text
    // is split, nor in the phrase rows below, where the code is built from the single characters.
    QTest::addRow("single, a listed phrase is still split")
        << false << true << u"甲乙"_s << QStringList { u"甲|abcd"_s, u"乙|x efgh"_s };
    // The flag is two code points and the family is three emoji tied by joiners, yet each is one
    // row. The family is not in the fixture, so its row has no codes.
    QTest::addRow("single, clusters of several code points")
        << false << true << u"🇨🇳👍🏽e\u0301👨‍👩‍👧"_s
        << QStringList { u"🇨🇳|f flag"_s, u"👍🏽|thum"_s, u"e\u0301|acut"_s,
               u"👨‍👩‍👧|"_s };
    QTest::addRow("single, no width or case folding")
        << false << true << u"Ａ\u3000甲"_s << QStringList { u"Ａ|"_s, u"\u3000|"_s, u"甲|abcd"_s };
    // 乙 exists only in the 86 part of the fixture. It gets a row without codes, and the search
    // does not fall back to the other dictionary.
    QTest::addRow("single 98, other dictionary")
        << false << false << u"甲乙丙"_s << QStringList { u"甲|zyxw"_s, u"乙|"_s, u"丙|i ij"_s };

    // A phrase of one character is not composed: it gives the same full code list as a single
    // character search. That is also why the unknown letter in the next row has no code at all,
    // not ZZZZ.
    QTest::addRow("phrase, one known character keeps every code")
        << true << true << u"乙"_s << QStringList { u"乙|x efgh"_s };
    QTest::addRow("phrase, one letter") << true << true << u"a"_s << QStringList { u"a|"_s };
    QTest::addRow("phrase, one character without codes")
        << true << true << u"庚"_s << QStringList { u"庚|"_s };
    QTest::addRow("phrase, one cluster")
        << true << true << u"🇨🇳"_s << QStringList { u"🇨🇳|f flag"_s };
    // The last code of 甲 is abcd and that of 乙 is efgh, so ab and ef make abef. The first code of
    // 乙, x, plays no part.
    QTest::addRow("phrase, two: 2+2 letters of the last codes")
        << true << true << u"甲乙"_s << QStringList { u"甲乙|abef"_s };
    QTest::addRow("phrase, three: 1+1+2")
        << true << true << u"甲乙丙"_s << QStringList { u"甲乙丙|aeij"_s };
    QTest::addRow("phrase, four: 1+1+1+1")
        << true << true << u"甲乙丙丁"_s << QStringList { u"甲乙丙丁|aeim"_s };
    // The letters come from the first three characters and the last: a, e, i, then q of 戊. An m in
    // the result would mean that 丁, the fourth, was used.
    QTest::addRow("phrase, five: the fourth is ignored")
        << true << true << u"甲乙丙丁戊"_s << QStringList { u"甲乙丙丁戊|aeiq"_s };
    // An unknown character fills its share with Z: two here, and one in the leading place of a
    // longer phrase, as in Zaef below.
    QTest::addRow("phrase, second unknown")
        << true << true << u"甲猫"_s << QStringList { u"甲猫|abZZ"_s };
    QTest::addRow("phrase, three unknown")
        << true << true << u"abc"_s << QStringList { u"abc|ZZZZ"_s };
    QTest::addRow("phrase, five unknown")
        << true << true << u"abcde"_s << QStringList { u"abcde|ZZZZ"_s };
    QTest::addRow("phrase, trailing space is a character")
        << true << true << u"甲 "_s << QStringList { u"甲 |abZZ"_s };
    QTest::addRow("phrase, leading space is kept")
        << true << true << u" 甲乙"_s << QStringList { u" 甲乙|Zaef"_s };
    // The last code of 己 is u, one letter where two are wanted. It is not padded, so the result is
    // three letters long: u and ab.
    QTest::addRow("phrase, short last code gives what it has")
        << true << true << u"己甲"_s << QStringList { u"己甲|uab"_s };
    QTest::addRow("phrase, empty code list counts as unknown")
        << true << true << u"庚甲"_s << QStringList { u"庚甲|ZZab"_s };
    QTest::addRow("phrase, dataset case is kept")
        << true << true << u"辛甲"_s << QStringList { u"辛甲|Cdab"_s };
    // Three clusters take 1+1+2 letters: f from flag, a from acut and ab from 甲. Counting code
    // points would give five characters and another code.
    QTest::addRow("phrase, clusters count as one character")
        << true << true << u"🇨🇳e\u0301甲"_s << QStringList { u"🇨🇳e\u0301甲|faab"_s };
    // The first three characters and the last give k of khk, w of wxf, w, and l of lgyi.
    QTest::addRow("phrase, the middle of a long phrase is ignored")
        << true << true << u"中华人民共和国"_s << QStringList { u"中华人民共和国|kwwl"_s };
    QTest::addRow("phrase 98, other dictionary")
        << true << false << u"甲丙"_s << QStringList { u"甲丙|zyij"_s };
}

void TestSearch::matching()
{
    QFETCH(bool, phrase);
    QFETCH(bool, is86);
    QFETCH(QString, text);
    QFETCH(QStringList, rows);

    // Each row gets a new matcher, so no switch or result carries over. The switches are set
    // before refreshSearch because the search reads them.
    KZORSearchMatcher matcher(*m_model);
    matcher.setSingleWord(!phrase);
    matcher.setIs86Word(is86);
    matcher.refreshSearch(text);
    QCOMPARE(rowTexts(matcher.searchArray()), rows);

    // The command shows the same rows as the screen.
    QStringList streamed;
    // matchRows hands its rows to a callback one at a time, where refreshSearch stores a list.
    // Comparing both with the same expected rows keeps the two ways in step.
    matcher.matchRows(text, [&](const WordRecord &row) {
        streamed.append(row.word() + u'|' + row.codeList().join(u' '));
    });
    QCOMPARE(streamed, rows);
}

void TestSearch::switches_searchAgainAndNotifyReload()
{
    KZORSearchMatcher matcher(*m_model);
    // A new matcher starts with single characters and the 86 dictionary, and holds no rows.
    QVERIFY(matcher.isSingleWord());
    QVERIFY(matcher.is86Word());
    QVERIFY(matcher.searchArray().isEmpty());

    QSignalSpy reloads(&matcher, &KZORSearchMatcher::reloadRequested);
    QStringList rowsAtReload;
    // The lambda runs while the signal is being sent, so it records the rows that a listener would
    // see at that moment. A matcher that sent the signal before storing the new rows would fail
    // here, although its final rows were right.
    connect(&matcher, &KZORSearchMatcher::reloadRequested, this,
        [&] { rowsAtReload = rowTexts(matcher.searchArray()); });

    // Takes the total number of reloads so far, not the number since the last call. A failed
    // QCOMPARE returns from this lambda only: the failure is recorded, but the steps after the
    // call still run.
    const auto expect = [&](int reloadCount, const QStringList &rows) {
        QCOMPARE(reloads.count(), reloadCount);
        QCOMPARE(rowTexts(matcher.searchArray()), rows);
        QCOMPARE(rowsAtReload, rows);
    };

    matcher.refreshSearch(u"甲丙"_s);
    expect(1, { u"甲|abcd"_s, u"丙|ijkl"_s });

    // A switch alone changes nothing until the screen searches again.
    matcher.setIs86Word(false);
    // The count is still 1 and the rows are still those of the 86 dictionary, although the switch
    // already says 98.
    expect(1, { u"甲|abcd"_s, u"丙|ijkl"_s });
    matcher.refreshSearch(u"甲丙"_s);
    expect(2, { u"甲|zyxw"_s, u"丙|i ij"_s });

    matcher.setSingleWord(false);
    matcher.refreshSearch(u"甲丙"_s);
    expect(3, { u"甲丙|zyij"_s });

    matcher.setIs86Word(true);
    // These two calls name the kind of search themselves, and each must send exactly one reload,
    // as refreshSearch does.
    matcher.searchSingleWords(u"乙"_s);
    expect(4, { u"乙|x efgh"_s });
    matcher.searchPhrase(u"甲乙"_s);
    expect(5, { u"甲乙|abef"_s });

    // An empty text removes the old rows and still sends the signal, or the screen would go on
    // showing the previous result.
    matcher.refreshSearch(QString());
    expect(6, {});
}

void TestSearch::lookup_data()
{
    // Output and error are compared byte for byte, so each row gives the full text of both. The
    // exit codes here are 0 for success and 2 for wrong options.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("error");

    // In the process itself, with no translation loaded: the program's own language.
    const QByteArray usage
        = "用法：qelvo lookup [-h] [--98] [--phrase] [--code] [--json] [--] [TEXT...]\n"_ba;

    QTest::addRow("text, codes upper-cased") << QStringList { u"甲乙a"_s } << QByteArray() << 0
                                             << "甲\tABCD\n乙\tX EFGH\na\t\n"_ba << QByteArray();
    // Once a TEXT is given, standard input is not read, so the line "ignored" gives no rows. The
    // empty TEXT gives nothing in the text format, while with --json it gives an empty array.
    QTest::addRow("each TEXT on its own, in order")
        << QStringList { u"乙"_s, u""_s, u"甲"_s } << "ignored\n"_ba << 0
        << "乙\tX EFGH\n甲\tABCD\n"_ba << QByteArray();
    // Options hold for every TEXT, also for one that comes before them: 甲 is looked up in the 98
    // dictionary although --98 follows it. 丙甲 becomes ij and zy, shown as IJZY.
    QTest::addRow("options anywhere before --")
        << QStringList { u"甲"_s, u"--98"_s, u"--phrase"_s, u"丙甲"_s } << QByteArray() << 0
        << "甲\tZYXW\n丙甲\tIJZY\n"_ba << QByteArray();
    QTest::addRow("-- ends options")
        << QStringList { u"--phrase"_s, u"--"_s, u"--json"_s, u"-"_s } << QByteArray() << 0
        << "--json\tZZZZ\n-\t\n"_ba << QByteArray();
    // A tab parts the word from its codes and a newline ends the row, so neither may appear raw
    // inside a word. CR LF is one cluster and gives one row, not two.
    QTest::addRow("text, separators inside words are escaped")
        << QStringList { u"a\tb\\\r\n"_s } << QByteArray() << 0
        << "a\t\n\\t\t\nb\t\n\\\\\t\n\\r\\n\t\n"_ba << QByteArray();
    // Nothing in a word list can reach the terminal as a control sequence.
    QTest::addRow("text, every control character is escaped")
        << QStringList { u"--phrase"_s, u"\u001b[2J\u0000\u007f\u009b\u0085 \u00a0é"_s }
        << QByteArray() << 0 << "\\u001b[2J\\u0000\\u007f\\u009b\\u0085 \u00a0é\tZZZZ\n"_ba
        << QByteArray();
    // Codes are upper-cased before they are escaped: the letters g and h change, but the hex
    // digits of the escape stay small. The second code of 癸 is one backslash and is shown as two.
    QTest::addRow("text, escapes in codes too") << QStringList { u"癸"_s } << QByteArray() << 0
                                                << "癸\tG\\u009bH \\\\\n"_ba << QByteArray();
    QTest::addRow("json keeps dataset case")
        << QStringList { u"--json"_s, u"辛a"_s } << QByteArray() << 0
        << R"([{"word":"辛","codes":["Ab","CdEf"]},{"word":"a","codes":[]}])"
           "\n"_ba
        << QByteArray();
    QTest::addRow("json, empty TEXT")
        << QStringList { u"--json"_s, u""_s } << QByteArray() << 0 << "[]\n"_ba << QByteArray();
    // Only the quote, the backslash and U+0001 are escaped. JSON allows U+007F and U+2028 to stand
    // as they are, so the control character rule of the text format does not apply here.
    QTest::addRow("json, escapes")
        << QStringList { u"--json"_s, u"--phrase"_s, u"\"\\\u0001\u007f\u2028"_s } << QByteArray()
        << 0 << "[{\"word\":\"\\\"\\\\\\u0001\u007f\u2028\",\"codes\":[\"ZZZZ\"]}]\n"_ba
        << QByteArray();
    QTest::addRow("lone surrogates become U+FFFD in text")
        << QStringList { u"\xD800甲\xDC00"_s } << QByteArray() << 0
        << "\uFFFD\t\n甲\tABCD\n\uFFFD\t\n"_ba << QByteArray();
    // The lone surrogate counts as an unknown character of the phrase and gives ZZ, followed by ab
    // of 甲.
    QTest::addRow("lone surrogates become U+FFFD in json")
        << QStringList { u"--json"_s, u"--phrase"_s, u"\xD800甲"_s } << QByteArray() << 0
        << "[{\"word\":\"\uFFFD甲\",\"codes\":[\"ZZab\"]}]\n"_ba << QByteArray();

    // A byte-order mark at the start of the input is dropped. One CR directly before the newline
    // belongs to the line ending, so a second one stays and counts as an unknown character: ij and
    // ZZ. A last line without a newline keeps its CR too, which makes 丁戊 a phrase of three: m, q
    // and ZZ.
    QTest::addRow("stdin: line endings, empty lines, last line without newline")
        << QStringList { u"--json"_s, u"--phrase"_s } << "\xEF\xBB\xBF甲乙\r\n\n丙\r\r\n丁戊\r"_ba
        << 0
        << "[{\"word\":\"甲乙\",\"codes\":[\"abef\"]}]\n[]\n"
           "[{\"word\":\"丙\\r\",\"codes\":[\"ijZZ\"]}]\n"
           "[{\"word\":\"丁戊\\r\",\"codes\":[\"mqZZ\"]}]\n"_ba
        << QByteArray();
    QTest::addRow("stdin: text format, empty line gives nothing")
        << QStringList { u"--98"_s } << "甲\n\n丙\n"_ba << 0 << "甲\tZYXW\n丙\tI IJ\n"_ba
        << QByteArray();
    QTest::addRow("stdin: invalid UTF-8 becomes U+FFFD")
        << QStringList {} << "\xFF甲\n"_ba << 0 << "\uFFFD\t\n甲\tABCD\n"_ba << QByteArray();
    // A lone -- is not a TEXT, so the command still reads standard input.
    QTest::addRow("stdin: only options and --")
        << QStringList { u"--"_s } << "甲\n"_ba << 0 << "甲\tABCD\n"_ba << QByteArray();
    // No line means no answer, not even an empty array. An empty line, in contrast, is a query and
    // gives [] with --json.
    QTest::addRow("stdin: empty input")
        << QStringList { u"--json"_s } << QByteArray() << 0 << QByteArray() << QByteArray();

    // Wrong options are found before anything is looked up: 甲 gets no row, the output stays empty,
    // and the message is followed by the usage line.
    QTest::addRow("option with a value")
        << QStringList { u"--json=yes"_s, u"甲"_s } << QByteArray() << 2 << QByteArray()
        << "qelvo lookup: Unexpected value after '--json'.\n"_ba + usage;
    QTest::addRow("unknown option") << QStringList { u"--86"_s, u"甲"_s } << QByteArray() << 2
                                    << QByteArray() << "qelvo lookup: 未知选项：--86\n"_ba + usage;
    QTest::addRow("unknown short option")
        << QStringList { u"甲"_s, u"-p"_s } << QByteArray() << 2 << QByteArray()
        << "qelvo lookup: 未知选项：-p\n"_ba + usage;
    // The same word that was refused as an option above is split into four characters here, none
    // of them in the fixture.
    QTest::addRow("option after -- is text") << QStringList { u"--"_s, u"--86"_s } << QByteArray()
                                             << 0 << "-\t\n-\t\n8\t\n6\t\n"_ba << QByteArray();
}

void TestSearch::lookup()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, error);

    const LookupResult result = lookupInProcess(arguments, input);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.output, output);
    QCOMPARE(result.error, error);
}

void TestSearch::lookup_help_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addRow("-h") << QStringList { u"-h"_s };
    // Help wins over the TEXT and the other options around it.
    QTest::addRow("--help among TEXT") << QStringList { u"甲"_s, u"--help"_s, u"--json"_s };
}

void TestSearch::lookup_help()
{
    QFETCH(QStringList, arguments);
    // A line is waiting on standard input, and the second row also has 甲 as TEXT. The check for
    // ABCD below shows that neither was answered.
    const LookupResult result = lookupInProcess(arguments, "甲\n"_ba);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.output.startsWith(
        "用法：qelvo lookup [-h] [--98] [--phrase] [--code] [--json] [--] [TEXT...]\n"));
    QVERIFY(result.output.contains("--          选项到此为止"));
    QVERIFY(result.output.contains("退出状态：每个查询都有回答时为 0"));
    QVERIFY(!result.output.contains("ABCD"));
    QCOMPARE(result.error, QByteArray());

    // Help that cannot be written is a failure too.
    QBuffer in, err;
    in.open(QIODevice::ReadOnly);
    err.open(QIODevice::WriteOnly);
    // On Linux, each write to /dev/full fails with "No space left on device". Unbuffered makes the
    // failure reach the command with the write itself. With a buffer in QFile, it would show only
    // when that buffer is flushed.
    QFile full(u"/dev/full"_s);
    QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QCOMPARE(search::runLookupCommand(arguments, &in, &full, &err), 1);
    QCOMPARE(err.data(), "qelvo lookup: 写不了输出：No space left on device\n"_ba);
}

void TestSearch::lookup_streamsInputLines()
{
    // Thousands of queries, each answered before the next line is read.
    const QList<QByteArray> pattern { "甲乙\n"_ba, "\n"_ba, "丙\r\n"_ba, "a b\n"_ba };
    QList<QByteArray> lines;
    // The pattern repeats in a fixed order, so line i must get the expected answer i % 4. It mixes
    // several rows, an empty line, a CR LF ending and letters without codes.
    for (int i = 0; i < 5000; ++i)
        lines.append(pattern.at(i % pattern.size()));
    // One line of more than a megabyte among them.
    lines.append(QByteArray("丁").repeated(400'000) + '\n');

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The feeder watches the same buffer that the command writes to, which is how it can tell what
    // had been answered when a line was asked for.
    LineFeeder in(lines, &out);
    QBuffer err;
    err.open(QIODevice::WriteOnly);
    QCOMPARE(search::runLookupCommand({ u"--json"_s }, &in, &out, &err), 0);
    QCOMPARE(err.data(), QByteArray());

    // Each line is asked for only once the answer to the line before has been written.
    QCOMPARE(in.outputSizeAtLine.size(), lines.size());
    // Follows the end of the answer to the line before. With --json each query, even an empty one,
    // gives exactly one line of output, so the next newline is where its answer ends. The text
    // format would not allow this, since a query may give several rows or none there.
    qint64 answeredUpTo = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(in.outputSizeAtLine.at(i), answeredUpTo);
        answeredUpTo = out.data().indexOf('\n', answeredUpTo) + 1;
    }

    const QList<QByteArray> answers = out.data().split('\n');
    // The output ends in a newline, so splitting gives one more piece than there are lines, and
    // that last piece is empty.
    QCOMPARE(answers.size(), lines.size() + 1);
    QCOMPARE(answers.last(), QByteArray());
    const QList<QByteArray> expected {
        R"([{"word":"甲","codes":["abcd"]},{"word":"乙","codes":["x","efgh"]}])"_ba, "[]"_ba,
        R"([{"word":"丙","codes":["ijkl"]}])"_ba,
        R"([{"word":"a","codes":[]},{"word":" ","codes":[]},{"word":"b","codes":[]}])"_ba
    };
    for (int i = 0; i < 5000; ++i)
        QCOMPARE(answers.at(i), expected.at(i % expected.size()));

    QJsonParseError parseError;
    // Answer 5000 belongs to the long line: 400,000 times 丁 at 3 bytes each, about 1.2 MB.
    // Checking the count and the last code shows that the line was not cut anywhere.
    const QJsonArray big = QJsonDocument::fromJson(answers.at(5000), &parseError).array();
    QCOMPARE(parseError.error, QJsonParseError::NoError);
    QCOMPARE(big.size(), 400'000);
    QCOMPARE(big.last().toObject().value(u"codes"_s).toArray().last().toString(), u"mnop"_s);
}

void TestSearch::lookup_writesWaitingAnswersTogether()
{
    // Lines pasted into a terminal in three bursts: within a burst more input is always
    // waiting, so the answers go out together; at each pause all of them have gone out.
    QList<QList<QByteArray>> bursts;
    QByteArray expected;
    QList<qint64> answeredBeforeBurst;
    const QList<std::pair<QByteArray, QByteArray>> linesAndAnswers { { "甲\n"_ba, "甲\tABCD\n"_ba },
        { "乙\n"_ba, "乙\tX EFGH\n"_ba }, { "丙\r\n"_ba, "丙\tIJKL\n"_ba } };
    for (const auto &[line, answer] : linesAndAnswers) {
        // The size is taken before the answers of this burst are added, so it is what must be out
        // when the burst begins: 0, then 18,000 bytes (2,000 rows of 9), then 40,000 (2,000 more
        // of 11).
        answeredBeforeBurst.append(expected.size());
        bursts.append(QList<QByteArray>(2000, line));
        expected += answer.repeated(2000);
    }

    CountingBuffer out;
    out.open(QIODevice::WriteOnly);
    BurstFeeder in(bursts);
    // Must be set before the command runs, as the first read already asks for the size.
    in.output = &out;
    QBuffer err;
    err.open(QIODevice::WriteOnly);
    QCOMPARE(search::runLookupCommand({}, &in, &out, &err), 0);
    QCOMPARE(err.data(), QByteArray());
    QCOMPARE(out.data(), expected);
    // The other half of the rule: answers may wait while more input is there, but none may still
    // be held back when the person pauses.
    QCOMPARE(in.outputSizeAtBurst, answeredBeforeBurst);
    // 6,000 lines, under 60 kB of rows: a few writes, not one per line.
    QVERIFY2(out.writes <= 6, QByteArray::number(out.writes).constData());
}

void TestSearch::lookup_jsonStringsAsQtWritesThem()
{
    // Every UTF-16 unit, lone surrogates included, and pairs from each plane above: the word
    // of the phrase row must be written byte for byte as Qt's own JSON writer writes it.
    QString text;
    // The counter is wider than 16 bits on purpose: a char16_t could never exceed 0xFFFF, and the
    // loop would not end. In this ascending order U+DBFF stands directly before U+DC00, so these
    // two form a real pair, and both the command and withReplacedSurrogates must keep it.
    for (char32_t c = 0; c <= 0xFFFF; ++c)
        text += QChar(char16_t(c));
    // A step of 0x1234 is much smaller than a plane of 0x10000 code points, so each plane gets
    // several samples.
    for (char32_t c = 0x10000; c <= 0x10FFFF; c += 0x1234)
        text += QString::fromUcs4(&c, 1);
    const LookupResult result = lookupInProcess({ u"--json"_s, u"--phrase"_s, u"--"_s, text });
    QCOMPARE(result.exitCode, 0);

    const QByteArray qtArray
        = QJsonDocument(QJsonArray { withReplacedSurrogates(text) }).toJson(QJsonDocument::Compact);
    // Cutting the first and last byte removes the array brackets and leaves the string with its
    // quotes.
    const QByteArray qtString = qtArray.sliced(1, qtArray.size() - 2);
    QVERIFY(result.output.startsWith("[{\"word\":"));
    const qsizetype codes = result.output.lastIndexOf(",\"codes\":[");
    QVERIFY(codes > 0);
    // The 9 is the length of the opening text checked above, up to and including the colon. The
    // slice therefore runs from the opening quote of the word to its closing quote, like qtString.
    const QByteArray word = result.output.sliced(9, codes - 9);
    // The sizes are compared first because two numbers are a readable failure message for strings
    // this long.
    QCOMPARE(word.size(), qtString.size());
    QVERIFY(word == qtString);
}

void TestSearch::lookup_decodesLinesAsQtDoes_data()
{
    // A line here must not contain a newline or end in CR. The command would split it or drop the
    // CR when reading input, while the same text given as an argument keeps them, and the two
    // outputs would differ.
    QTest::addColumn<QByteArray>("line");
    // All three sequences are longer forms of U+0000, which UTF-8 forbids. The literal is split
    // before the letter a because a hex escape takes every hex digit that follows, and a is one.
    QTest::addRow("overlong forms") << "\xC0\x80"
                                       "a\xE0\x80\x80\xF0\x80\x80\x80"_ba;
    // The first two sequences would be U+D800 and U+DFFF, which may not be encoded in UTF-8.
    QTest::addRow("encoded surrogates") << "\xED\xA0\x80\xED\xBF\xBF甲"_ba;
    // F4 90 80 80 would be U+110000, one past the last code point, and F8 would start a five-byte
    // form that UTF-8 does not have.
    QTest::addRow("above U+10FFFF") << "\xF4\x90\x80\x80\xF8\x88\x80\x80\x80"_ba;
    // The first sequence lacks its fourth byte and is followed by a good character, which must
    // survive. The second is cut by the end of the line and must not be joined with bytes of the
    // next one.
    QTest::addRow("cut sequences") << "\xF0\x9F\x98甲\xE4\xB8"_ba;
    QTest::addRow("lone trail bytes") << "\x80\xBF甲\xFF\xFE"_ba;
    // The leading a keeps the marks away from the start of the line, where a decoder may take one
    // for a signature and drop it.
    QTest::addRow("byte-order marks inside") << "a\xEF\xBB\xBF\xEF\xBB\xBF"_ba;
    QTest::addRow("noncharacters and the last code point") << "\xEF\xBF\xBF\xF4\x8F\xBF\xBF"_ba;
    QTest::addRow("valid text of every length") << "a\xC2\x85\xE7\x94\xB2\xF0\x9D\x84\x9E"_ba;
}

void TestSearch::lookup_decodesLinesAsQtDoes()
{
    // A line read from the input is the text that Qt's own decoder makes of its bytes alone.
    QFETCH(QByteArray, line);
    // Stateless makes the decoder treat each call as complete, so a sequence cut off at the end
    // becomes replacement characters at once and is not kept for a later call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(line);
    for (const QStringList &mode : { QStringList { u"--json"_s, u"--phrase"_s }, QStringList {} }) {
        // The line x comes first so that the tested line is not at the start of the input, where a
        // byte-order mark is dropped. The run below gets x as a TEXT too, so the two outputs can
        // be compared whole.
        const LookupResult read = lookupInProcess(mode, "x\n"_ba + line + "\n"_ba);
        const LookupResult given = lookupInProcess(mode + QStringList { u"--"_s, u"x"_s, text });
        QCOMPARE(read.exitCode, 0);
        QCOMPARE(read.output, given.output);
    }
}

void TestSearch::descriptorDevice_tellsWhatIsWaiting()
{
    // ends[0] is the reading end and ends[1] the writing end. The test opens both and closes both
    // itself.
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    search::DescriptorDevice reader(ends[0], QIODevice::ReadOnly);
    // Nothing written yet: told at once, without waiting for the writer.
    QCOMPARE(reader.bytesAvailable(), 0);
    QCOMPARE(::write(ends[1], "甲\n乙\n", 8), 8);
    QCOMPARE(reader.bytesAvailable(), 8);
    char data[16];
    // Five bytes are 甲, its newline and the first byte of 乙. The device counts bytes, so 3 of the
    // 8 are left, in the middle of a character.
    QCOMPARE(reader.read(data, 5), 5);
    QCOMPARE(reader.bytesAvailable(), 3);
    // Asks for more than there is while the writer is still open. The read must return the 3 bytes
    // it has and not wait for the buffer to fill.
    QCOMPARE(reader.read(data, 16), 3);
    ::close(ends[1]);
    // The writer is gone: nothing will come, and the end is not an error.
    QCOMPARE(reader.bytesAvailable(), 0);
    QCOMPARE(reader.read(data, 16), -1);
    QVERIFY(reader.atEnd());
    // A result of -1 alone does not tell the end of the input from an error, so hasFailed has to
    // stay false here.
    QVERIFY(!reader.hasFailed());
    ::close(ends[0]);
}

void TestSearch::lookup_hostileText_data()
{
    QTest::addColumn<QString>("text");
    // The number of clusters that the text splits into, and so the number of rows expected. It is
    // neither the number of code points nor of UTF-16 units.
    QTest::addColumn<int>("characters");

    QString controls;
    // Counting upwards puts LF before CR, so no CR LF cluster forms inside the loop. It adds 32
    // clusters, and DEL and the CR LF added after it make 34.
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);
    controls += u"\u007f\r\n"_s;
    // U+0000 to U+001F, DEL, and CR LF, which is one cluster.
    QTest::addRow("control characters") << controls << 34;
    // The low half comes first and no high half is followed by a low one, so nothing here forms a
    // pair. The literal is split because the a would otherwise be read as part of the hex escape.
    QTest::addRow("lone surrogates") << u"\xDC00\xD800\xD800"
                                        u"a\xDFFF"_s
                                     << 5;
    QTest::addRow("emoji ZWJ sequences and modifiers")
        << u"👩‍💻👨‍👩‍👧‍👦🏳️‍🌈👍🏿"_s << 4;
    // Five regional indicators pair up from the left into two flags, and the fifth is left as a
    // cluster of its own.
    QTest::addRow("flags") << u"🇨🇳🇯🇵🇺"_s << 3;
    // The first mark has no base and stands alone. The e takes three marks and the a takes two.
    QTest::addRow("combining marks") << u"\u0301e\u0301\u0302\u0303a\u20dd\u0300"_s << 3;
    // The three jamo form one syllable, and the two noncharacters stand alone.
    QTest::addRow("Hangul jamo and noncharacters") << u"\u1100\u1161\u11a8\uFFFF\uFDD0"_s << 3;
    // One repeat has six clusters: 甲, a with its mark, the flag, the space, CR LF and the lone
    // surrogate. The 甲 of the next repeat follows the surrogate, so it stays alone.
    QTest::addRow("megabyte of mixed text")
        << u"甲a\u0301🇨🇳 \r\n\xD800"_s.repeated(100'000) << 600'000;
}

void TestSearch::lookup_hostileText()
{
    QFETCH(QString, text);
    QFETCH(int, characters);
    // The words in the output can match the text only with its lone surrogates replaced, since
    // UTF-8 cannot carry them.
    const QString shown = withReplacedSurrogates(text);

    // Single characters, as JSON: valid UTF-8 and JSON whose words give back the text.
    LookupResult result = lookupInProcess({ u"--json"_s, u"--"_s, text });
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.output.endsWith('\n'));
    // A raw CR LF from the text would add a newline here, so a count of one shows that those
    // inside words were escaped.
    QCOMPARE(result.output.count('\n'), 1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoded text itself is not used. Decoding is what makes hasError tell whether the output
    // was valid UTF-8.
    const QString decoded = utf8.decode(result.output);
    QVERIFY(!utf8.hasError());
    QJsonParseError parseError;
    const QJsonArray rows = QJsonDocument::fromJson(result.output, &parseError).array();
    QCOMPARE(parseError.error, QJsonParseError::NoError);
    QCOMPARE(rows.size(), characters);
    QString joined;
    for (const QJsonValue row : rows)
        joined += row.toObject().value(u"word"_s).toString();
    QCOMPARE(joined, shown);

    // The same rows as text: one line each.
    result = lookupInProcess({ u"--"_s, text });
    QCOMPARE(result.exitCode, 0);
    // Each row has one newline and one tab of its own. A higher count would mean that one from the
    // text got through unescaped.
    QCOMPARE(result.output.count('\n'), characters);
    QCOMPARE(result.output.count('\t'), characters);

    // One phrase row holding the whole text.
    result = lookupInProcess({ u"--json"_s, u"--phrase"_s, u"--"_s, text });
    QCOMPARE(result.exitCode, 0);
    const QJsonArray phrase = QJsonDocument::fromJson(result.output, &parseError).array();
    QCOMPARE(parseError.error, QJsonParseError::NoError);
    QCOMPARE(phrase.size(), 1);
    QCOMPARE(phrase.at(0).toObject().value(u"word"_s).toString(), shown);
}

void TestSearch::qelvoProcess_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    // The kind "zero" is used as well: it connects /dev/zero, which never ends and never holds a
    // newline.
    QTest::addColumn<QString>("inputKind"); // pipe, file, folder or closed
    QTest::addColumn<QString>(
        "outputKind"); // pipe, non-blocking, full (/dev/full), closed or broken
    QTest::addColumn<QString>("dataset"); // fixture, missing, broken or fifo
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    // A text here is compared with the start of standard error only, so a row may leave out what
    // follows, such as the rest of the usage. Unlike the in-process tests, these rows expect the
    // messages in English.
    QTest::addColumn<QByteArray>("error"); // what standard error must hold; empty: nothing

    const QStringList none;
    const QString pipe = u"pipe"_s, fixture = u"fixture"_s;
    QTest::addRow("phrase argument")
        << QStringList { u"--phrase"_s, u"中华人民共和国"_s } << QByteArray() << pipe << pipe
        << fixture << 0 << "中华人民共和国\tKWWL\n"_ba << QByteArray();
    QTest::addRow("lines of standard input")
        << QStringList { u"--json"_s } << "中\n\n国\n"_ba << pipe << pipe << fixture << 0
        << "[{\"word\":\"中\",\"codes\":[\"k\",\"khk\"]}]\n[]\n"
           "[{\"word\":\"国\",\"codes\":[\"lgyi\"]}]\n"_ba
        << QByteArray();
    // A NUL is a character of its line, from a pipe as from a file.
    const QByteArray withNul("中\n\0\n人\n", 10);
    // The input is built with its length, 10 bytes, because the constructor would otherwise stop
    // at the NUL. The NUL gets a row like any unknown character, shown as an escape.
    const QByteArray nulRows = "中\tK KHK\n\\u0000\t\n人\tW\n"_ba;
    QTest::addRow("NUL on a pipe")
        << none << withNul << pipe << pipe << fixture << 0 << nulRows << QByteArray();
    QTest::addRow("NUL in a file")
        << none << withNul << u"file"_s << pipe << fixture << 0 << nulRows << QByteArray();
    // A reader may hand the command a non-blocking output that says EAGAIN while it is full.
    QTest::addRow("non-blocking output, larger than a pipe holds")
        << QStringList { u"中"_s.repeated(40'000) } << QByteArray() << pipe << u"non-blocking"_s
        << fixture << 0 << "中\tK KHK\n"_ba.repeated(40'000) << QByteArray();
    QTest::addRow("unknown option")
        << QStringList { u"--86"_s } << QByteArray() << pipe << pipe << fixture << 2 << QByteArray()
        << "qelvo lookup: unknown option: --86\nusage: qelvo lookup"_ba;

    // Failures are told on standard error and in the exit status.
    QTest::addRow("output to a full device")
        << QStringList { u"中"_s } << QByteArray() << pipe << u"full"_s << fixture << 1
        << QByteArray() << "qelvo lookup: cannot write the output: No space left on device\n"_ba;
    QTest::addRow("output closed")
        << QStringList { u"中"_s } << QByteArray() << pipe << u"closed"_s << fixture << 1
        << QByteArray() << "qelvo lookup: cannot write the output: Bad file descriptor\n"_ba;
    // A closed output is a failure only when there is something to write. Empty input gives no
    // rows, so the command ends with 0.
    QTest::addRow("output closed, nothing to write")
        << none << QByteArray() << pipe << u"closed"_s << fixture << 0 << QByteArray()
        << QByteArray();
    // With SIGPIPE at its default, the write would kill the process. Ignored, it makes the write
    // fail with "Broken pipe", which the command can report.
    QTest::addRow("output pipe without a reader, SIGPIPE ignored")
        << QStringList { u"中"_s } << QByteArray() << pipe << u"broken"_s << fixture << 1
        << QByteArray() << "qelvo lookup: cannot write the output: Broken pipe\n"_ba;
    QTest::addRow("input is a folder")
        << none << QByteArray() << u"folder"_s << pipe << fixture << 1 << QByteArray()
        << "qelvo lookup: cannot read the input: Is a directory\n"_ba;
    // A line that never ends: a bounded part of it is read, then the command says why it stops.
    QTest::addRow("input without a line end")
        << none << QByteArray() << u"zero"_s << pipe << fixture << 1 << QByteArray()
        << "qelvo lookup: a line of the input is longer than 64 MiB\n"_ba;
    QTest::addRow("input closed")
        << none << QByteArray() << u"closed"_s << pipe << fixture << 1 << QByteArray()
        << "qelvo lookup: cannot read the input: Bad file descriptor\n"_ba;
    // The command must not touch standard input when it has a TEXT, so a closed one does no harm.
    QTest::addRow("input closed, TEXT given")
        << QStringList { u"人"_s } << QByteArray() << u"closed"_s << pipe << fixture << 0
        << "人\tW\n"_ba << QByteArray();
    const QByteArray noDataset = "qelvo lookup: the dataset could not be loaded\n"_ba;
    // Two messages are expected in this order: the reason found while loading, then the command's
    // own line.
    QTest::addRow("dataset missing")
        << QStringList { u"中"_s } << QByteArray() << pipe << pipe << u"missing"_s << 1
        << QByteArray() << "no find json file\n"_ba + noDataset;
    QTest::addRow("dataset broken") << none << "中\n"_ba << pipe << pipe << u"broken"_s << 1
                                    << QByteArray() << "JSON is invalid\n"_ba + noDataset;
    // Opening a FIFO for reading normally waits until someone opens it for writing, which nobody
    // does here. The command has to refuse it by its type, or this row would run into the time
    // limit.
    QTest::addRow("dataset is a FIFO")
        << QStringList { u"中"_s } << QByteArray() << pipe << pipe << u"fifo"_s << 1 << QByteArray()
        << "Not a regular file\n"_ba + noDataset;
}

void TestSearch::qelvoProcess()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, inputKind);
    QFETCH(QString, outputKind);
    QFETCH(QString, dataset);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, error);

    if (!QFile::exists(qelvoProgram()))
        QSKIP("the qelvo executable has not been built");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString bundleDir = m_bundle->path(QString());
    // For "missing" the new folder simply stays empty. The other two kinds put something under the
    // name of the dataset.
    if (dataset != u"fixture") {
        bundleDir = dir.filePath(u"bundle"_s);
        QVERIFY(QDir().mkdir(bundleDir));
        const QString path = bundleDir + u"/Qelvo_code.json"_s;
        if (dataset == u"broken") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Well-formed JSON of the wrong shape: the code is a plain string where a list is
            // needed. The file object goes out of scope before the program starts, which flushes
            // and closes it.
            file.write(R"({"86": {"中": "k"}, "98": {}})");
        } else if (dataset == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
    }

    QProcess process;
    QProcessEnvironment environment = lookupEnvironment(bundleDir);
    // Limits the memory of the program, which matters most for the input that never ends. It works
    // in two parts: one goes into the environment here, the other is applied in the child before
    // the program starts.
    const MemoryCeiling ceiling(1536);
    ceiling.addTo(&environment);
    process.setProcessEnvironment(environment);
    bool closeInput = false;
    bool closeOutput = false;
    // The value -1 means that no such pipe was made, and the code below tests for it.
    int brokenPipe[2] = { -1, -1 };
    if (inputKind == u"file") {
        const QString path = dir.filePath(u"input.txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(input), input.size());
        // Closing writes out what QFile still buffers, so the program finds the whole input in the
        // file.
        file.close();
        process.setStandardInputFile(path);
    } else if (inputKind == u"folder") {
        process.setStandardInputFile(dir.path());
    } else if (inputKind == u"zero") {
        process.setStandardInputFile(u"/dev/zero"_s);
    } else if (inputKind == u"closed") {
        closeInput = true;
    }
    if (outputKind == u"full") {
        process.setStandardOutputFile(u"/dev/full"_s, QIODevice::Append);
    } else if (outputKind == u"closed") {
        closeOutput = true;
    } else if (outputKind == u"broken") {
        // A pipe whose reading end is closed before the command starts.
        QCOMPARE(::pipe2(brokenPipe, O_CLOEXEC), 0);
        ::close(brokenPipe[0]);
    }
    const int pipeEnd = brokenPipe[1];
    // The row for this writes 400,000 bytes, 10 for each of 40,000 characters. A Linux pipe holds
    // 64 KiB by default, so the command must cope with a full one and still lose nothing.
    const bool nonBlockingOutput = outputKind == u"non-blocking";
    // Runs in the child after QProcess has connected the standard streams and before the program
    // replaces it, so it can close or change them without touching this process. Everything is
    // captured by value, and only simple system calls belong here, because the child is a bare
    // copy made by fork.
    process.setChildProcessModifier([closeInput, closeOutput, pipeEnd, nonBlockingOutput, ceiling] {
        ceiling.applyInChild();
        if (closeInput)
            ::close(STDIN_FILENO);
        if (closeOutput)
            ::close(STDOUT_FILENO);
        if (nonBlockingOutput)
            ::fcntl(STDOUT_FILENO, F_SETFL, ::fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
        // An ignored signal stays ignored when the new program is loaded. The copy made by dup2
        // does not take over the close-on-exec flag, so standard output stays open in the program
        // while the original descriptor closes.
        if (pipeEnd >= 0) {
            ::signal(SIGPIPE, SIG_IGN);
            ::dup2(pipeEnd, STDOUT_FILENO);
        }
    });
    process.start(qelvoProgram(), QStringList { u"lookup"_s } + arguments);
    // The child has its own copy by now, so this one is no longer needed.
    if (pipeEnd >= 0)
        ::close(pipeEnd);
    QVERIFY(process.waitForStarted());
    if (inputKind == u"pipe")
        process.write(input);
    // The end of input is what lets a command that reads lines finish. Without it such a row would
    // wait until the time limit.
    process.closeWriteChannel();
    // After the limit the program is killed and waited for, so that no running process is left
    // when the QProcess object is destroyed.
    if (!process.waitForFinished(30'000)) {
        process.kill();
        process.waitForFinished();
        QFAIL("the command did not finish");
    }
    const QByteArray errorText = process.readAllStandardError();
    // Checked before the exit code, which means nothing after a crash or a fatal signal.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == exitCode, errorText.constData());
    QCOMPARE(process.readAllStandardOutput(), output);
    // An empty expectation is strict: standard error must hold nothing at all. It cannot go
    // through startsWith, which accepts everything for an empty prefix.
    if (error.isEmpty())
        QCOMPARE(errorText, QByteArray());
    else
        QVERIFY2(errorText.startsWith(error), errorText.constData());
}

void TestSearch::qelvoProcess_answersEachLineAtOnce_data()
{
    QTest::addColumn<bool>("nonBlocking");
    QTest::addRow("pipe") << false;
    // A reader may hand the command a standard input that returns EAGAIN while it is empty.
    QTest::addRow("non-blocking pipe") << true;
}

void TestSearch::qelvoProcess_answersEachLineAtOnce()
{
    QFETCH(bool, nonBlocking);
    if (!QFile::exists(qelvoProgram()))
        QSKIP("the qelvo executable has not been built");

    // A coprocess: it sends one line and waits for its answer before it sends the next.
    QProcess process;
    process.setProcessEnvironment(lookupEnvironment(m_bundle->path(QString())));
    process.setChildProcessModifier([nonBlocking] {
        // With this flag a read from the empty pipe fails with EAGAIN and does not wait. The
        // command must take that as "nothing yet", not as an error or the end of the input.
        if (nonBlocking)
            ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    });
    process.start(qelvoProgram(), { u"lookup"_s });
    QVERIFY(process.waitForStarted());
    QByteArray answers;
    const QList<QByteArray> lines { "中\n"_ba, "人\n"_ba, "\n"_ba, "国\n"_ba };
    for (const QByteArray &line : lines) {
        const qsizetype before = answers.count('\n');
        process.write(line);
        // In the text format an empty line has no answer, so the loop below is not entered for it
        // and the next line is sent straight away.
        const qsizetype expected = before + (line == "\n" ? 0 : 1);
        QDeadlineTimer deadline(30'000);
        // Also stops when the program has ended, so a crash shows up at the comparison below and
        // not only after 30 seconds.
        while (answers.count('\n') < expected && !deadline.hasExpired()
            && process.state() == QProcess::Running) {
            // Waits in short steps, since an answer may arrive in pieces or not at all. The outer
            // loop decides when to give up.
            process.waitForReadyRead(100);
            answers += process.readAllStandardOutput();
        }
        QCOMPARE(answers.count('\n'), expected);
    }
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(30'000));
    // Collects anything written after the last wait, so that the comparison of the whole output
    // would also catch surplus rows.
    answers += process.readAllStandardOutput();
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(answers, "中\tK KHK\n人\tW\n国\tLGYI\n"_ba);
    QCOMPARE(process.readAllStandardError(), QByteArray());
}

// Provides a main function with a QCoreApplication and no GUI, so the test needs no display. The
// moc file is included below because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
