// Qelvo: learn and look up Wubi codes.
#include "search/KZORSearchMatcher.h"
#include "search/LookupCommand.h"

#include "support/BundleFixture.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QtTest/QtTest>

#include <memory>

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
    QStringList texts;
    for (const WordRecord &row : rows)
        texts.append(row.word() + u'|' + row.codeList().join(u' '));
    return texts;
}

struct CommandResult
{
    int exitCode = -1;
    QByteArray output;
    QByteArray error;
};

CommandResult runCommand(const QStringList &arguments, const QByteArray &input = {})
{
    QByteArray inputBytes = input;
    QBuffer in(&inputBytes);
    QBuffer out;
    QBuffer err;
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    CommandResult result;
    result.exitCode = search::runLookupCommand(arguments, &in, &out, &err);
    result.output = out.data();
    result.error = err.data();
    return result;
}

QString withReplacedSurrogates(const QString &text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result += text[i];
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
    LineFeeder(QList<QByteArray> lines, const QBuffer *output)
        : m_lines(std::move(lines)), m_output(output)
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    QList<qint64> outputSizeAtLine;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_next >= m_lines.size())
            return -1;
        const QByteArray &line = m_lines.at(m_next);
        const qint64 n = qMin<qint64>(maxSize, line.size() - m_offset);
        if (m_offset == 0 && n > 0)
            outputSizeAtLine.append(m_output->size());
        memcpy(data, line.constData() + m_offset, size_t(n));
        m_offset += n;
        if (m_offset == line.size()) {
            ++m_next;
            m_offset = 0;
        }
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QList<QByteArray> m_lines;
    const QBuffer *m_output;
    qsizetype m_next = 0;
    qint64 m_offset = 0;
};

} // namespace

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
    void lookup_streamsInputLines();
    void lookup_hostileText_data();
    void lookup_hostileText();

    void qelvoProcess_data();
    void qelvoProcess();

private:
    std::unique_ptr<BundleFixture> m_bundle;
    std::unique_ptr<KZORModel> m_model;
};

void TestSearch::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The bundle stays in force for the whole run: the command reads KZORModel::shared(),
    // which loads it on first use.
    m_bundle = std::make_unique<BundleFixture>();
    m_bundle->write(u"Qelvo_code.json"_s, QByteArray(fixtureDataset));
    m_model = std::make_unique<KZORModel>();
    QVERIFY(m_model->search86Dict().contains(u"甲"));
    QVERIFY(m_model->search98Dict().contains(u"甲"));
}

void TestSearch::matching_data()
{
    QTest::addColumn<bool>("phrase");
    QTest::addColumn<bool>("is86");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");

    const QStringList none;
    QTest::addRow("single, empty") << false << true << QString() << none;
    QTest::addRow("phrase 98, empty") << true << false << QString() << none;

    QTest::addRow("single, repeated character") << false << true << u"甲乙甲"_s
                                                << QStringList{u"甲|abcd"_s, u"乙|x efgh"_s, u"甲|abcd"_s};
    QTest::addRow("single, letters and a space are rows without codes")
        << false << true << u"a 1"_s << QStringList{u"a|"_s, u" |"_s, u"1|"_s};
    QTest::addRow("single, a listed phrase is still split")
        << false << true << u"甲乙"_s << QStringList{u"甲|abcd"_s, u"乙|x efgh"_s};
    QTest::addRow("single, clusters of several code points")
        << false << true << u"🇨🇳👍🏽e\u0301👨‍👩‍👧"_s
        << QStringList{u"🇨🇳|f flag"_s, u"👍🏽|thum"_s, u"e\u0301|acut"_s, u"👨‍👩‍👧|"_s};
    QTest::addRow("single, no width or case folding")
        << false << true << u"Ａ\u3000甲"_s << QStringList{u"Ａ|"_s, u"\u3000|"_s, u"甲|abcd"_s};
    QTest::addRow("single 98, other dictionary")
        << false << false << u"甲乙丙"_s << QStringList{u"甲|zyxw"_s, u"乙|"_s, u"丙|i ij"_s};

    QTest::addRow("phrase, one known character keeps every code")
        << true << true << u"乙"_s << QStringList{u"乙|x efgh"_s};
    QTest::addRow("phrase, one letter") << true << true << u"a"_s << QStringList{u"a|"_s};
    QTest::addRow("phrase, one character without codes")
        << true << true << u"庚"_s << QStringList{u"庚|"_s};
    QTest::addRow("phrase, one cluster") << true << true << u"🇨🇳"_s << QStringList{u"🇨🇳|f flag"_s};
    QTest::addRow("phrase, two: 2+2 letters of the last codes")
        << true << true << u"甲乙"_s << QStringList{u"甲乙|abef"_s};
    QTest::addRow("phrase, three: 1+1+2")
        << true << true << u"甲乙丙"_s << QStringList{u"甲乙丙|aeij"_s};
    QTest::addRow("phrase, four: 1+1+1+1")
        << true << true << u"甲乙丙丁"_s << QStringList{u"甲乙丙丁|aeim"_s};
    QTest::addRow("phrase, five: the fourth is ignored")
        << true << true << u"甲乙丙丁戊"_s << QStringList{u"甲乙丙丁戊|aeiq"_s};
    QTest::addRow("phrase, second unknown")
        << true << true << u"甲猫"_s << QStringList{u"甲猫|abZZ"_s};
    QTest::addRow("phrase, three unknown") << true << true << u"abc"_s << QStringList{u"abc|ZZZZ"_s};
    QTest::addRow("phrase, five unknown")
        << true << true << u"abcde"_s << QStringList{u"abcde|ZZZZ"_s};
    QTest::addRow("phrase, trailing space is a character")
        << true << true << u"甲 "_s << QStringList{u"甲 |abZZ"_s};
    QTest::addRow("phrase, leading space is kept")
        << true << true << u" 甲乙"_s << QStringList{u" 甲乙|Zaef"_s};
    QTest::addRow("phrase, short last code gives what it has")
        << true << true << u"己甲"_s << QStringList{u"己甲|uab"_s};
    QTest::addRow("phrase, empty code list counts as unknown")
        << true << true << u"庚甲"_s << QStringList{u"庚甲|ZZab"_s};
    QTest::addRow("phrase, dataset case is kept")
        << true << true << u"辛甲"_s << QStringList{u"辛甲|Cdab"_s};
    QTest::addRow("phrase, clusters count as one character")
        << true << true << u"🇨🇳e\u0301甲"_s << QStringList{u"🇨🇳e\u0301甲|faab"_s};
    QTest::addRow("phrase, the middle of a long phrase is ignored")
        << true << true << u"中华人民共和国"_s << QStringList{u"中华人民共和国|kwwl"_s};
    QTest::addRow("phrase 98, other dictionary")
        << true << false << u"甲丙"_s << QStringList{u"甲丙|zyij"_s};
}

void TestSearch::matching()
{
    QFETCH(bool, phrase);
    QFETCH(bool, is86);
    QFETCH(QString, text);
    QFETCH(QStringList, rows);

    KZORSearchMatcher matcher(*m_model);
    matcher.setSingleWord(!phrase);
    matcher.setIs86Word(is86);
    matcher.refreshSearch(text);
    QCOMPARE(rowTexts(matcher.searchArray()), rows);

    // The command shows the same rows as the screen.
    QStringList streamed;
    matcher.matchRows(text, [&](const WordRecord &row) {
        streamed.append(row.word() + u'|' + row.codeList().join(u' '));
    });
    QCOMPARE(streamed, rows);
}

void TestSearch::switches_searchAgainAndNotifyReload()
{
    KZORSearchMatcher matcher(*m_model);
    QVERIFY(matcher.isSingleWord());
    QVERIFY(matcher.is86Word());
    QVERIFY(matcher.searchArray().isEmpty());

    QSignalSpy reloads(&matcher, &KZORSearchMatcher::reloadRequested);
    QStringList rowsAtReload;
    connect(&matcher, &KZORSearchMatcher::reloadRequested, this,
            [&] { rowsAtReload = rowTexts(matcher.searchArray()); });

    const auto expect = [&](int reloadCount, const QStringList &rows) {
        QCOMPARE(reloads.count(), reloadCount);
        QCOMPARE(rowTexts(matcher.searchArray()), rows);
        QCOMPARE(rowsAtReload, rows);
    };

    matcher.refreshSearch(u"甲丙"_s);
    expect(1, {u"甲|abcd"_s, u"丙|ijkl"_s});

    // A switch alone changes nothing until the screen searches again.
    matcher.setIs86Word(false);
    expect(1, {u"甲|abcd"_s, u"丙|ijkl"_s});
    matcher.refreshSearch(u"甲丙"_s);
    expect(2, {u"甲|zyxw"_s, u"丙|i ij"_s});

    matcher.setSingleWord(false);
    matcher.refreshSearch(u"甲丙"_s);
    expect(3, {u"甲丙|zyij"_s});

    matcher.setIs86Word(true);
    matcher.searchSingleWords(u"乙"_s);
    expect(4, {u"乙|x efgh"_s});
    matcher.searchPhrase(u"甲乙"_s);
    expect(5, {u"甲乙|abef"_s});

    matcher.refreshSearch(QString());
    expect(6, {});
}

void TestSearch::lookup_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("error");

    const QByteArray usage = "usage: qelvo lookup [--98] [--phrase] [--json] [TEXT...]\n"_ba;

    QTest::addRow("text, codes upper-cased")
        << QStringList{u"甲乙a"_s} << QByteArray() << 0
        << "甲\tABCD\n乙\tX EFGH\na\t\n"_ba << QByteArray();
    QTest::addRow("each TEXT on its own, in order")
        << QStringList{u"乙"_s, u""_s, u"甲"_s} << "ignored\n"_ba << 0
        << "乙\tX EFGH\n甲\tABCD\n"_ba << QByteArray();
    QTest::addRow("options anywhere before --")
        << QStringList{u"甲"_s, u"--98"_s, u"--phrase"_s, u"丙甲"_s} << QByteArray() << 0
        << "甲\tZYXW\n丙甲\tIJZY\n"_ba << QByteArray();
    QTest::addRow("-- ends options")
        << QStringList{u"--phrase"_s, u"--"_s, u"--json"_s, u"-"_s} << QByteArray() << 0
        << "--json\tZZZZ\n-\t\n"_ba << QByteArray();
    QTest::addRow("text, separators inside words are escaped")
        << QStringList{u"a\tb\\\r\n"_s} << QByteArray() << 0
        << "a\t\n\\t\t\nb\t\n\\\\\t\n\\r\\n\t\n"_ba << QByteArray();
    QTest::addRow("json keeps dataset case")
        << QStringList{u"--json"_s, u"辛a"_s} << QByteArray() << 0
        << R"([{"word":"辛","codes":["Ab","CdEf"]},{"word":"a","codes":[]}])"
               "\n"_ba
        << QByteArray();
    QTest::addRow("json, empty TEXT") << QStringList{u"--json"_s, u""_s} << QByteArray() << 0
                                      << "[]\n"_ba << QByteArray();
    QTest::addRow("json, escapes")
        << QStringList{u"--json"_s, u"--phrase"_s, u"\"\\\u0001\u007f\u2028"_s} << QByteArray()
        << 0 << "[{\"word\":\"\\\"\\\\\\u0001\u007f\u2028\",\"codes\":[\"ZZZZ\"]}]\n"_ba
        << QByteArray();
    QTest::addRow("lone surrogates become U+FFFD in text")
        << QStringList{u"\xD800甲\xDC00"_s} << QByteArray() << 0
        << "\uFFFD\t\n甲\tABCD\n\uFFFD\t\n"_ba << QByteArray();
    QTest::addRow("lone surrogates become U+FFFD in json")
        << QStringList{u"--json"_s, u"--phrase"_s, u"\xD800甲"_s} << QByteArray() << 0
        << "[{\"word\":\"\uFFFD甲\",\"codes\":[\"ZZab\"]}]\n"_ba << QByteArray();

    QTest::addRow("stdin: line endings, empty lines, last line without newline")
        << QStringList{u"--json"_s, u"--phrase"_s}
        << "\xEF\xBB\xBF甲乙\r\n\n丙\r\r\n丁戊\r"_ba << 0
        << "[{\"word\":\"甲乙\",\"codes\":[\"abef\"]}]\n[]\n"
           "[{\"word\":\"丙\\r\",\"codes\":[\"ijZZ\"]}]\n"
           "[{\"word\":\"丁戊\\r\",\"codes\":[\"mqZZ\"]}]\n"_ba
        << QByteArray();
    QTest::addRow("stdin: text format, empty line gives nothing")
        << QStringList{u"--98"_s} << "甲\n\n丙\n"_ba << 0 << "甲\tZYXW\n丙\tI IJ\n"_ba
        << QByteArray();
    QTest::addRow("stdin: invalid UTF-8 becomes U+FFFD")
        << QStringList{} << "\xFF甲\n"_ba << 0 << "\uFFFD\t\n甲\tABCD\n"_ba << QByteArray();
    QTest::addRow("stdin: only options and --") << QStringList{u"--"_s} << "甲\n"_ba << 0
                                                << "甲\tABCD\n"_ba << QByteArray();
    QTest::addRow("stdin: empty input") << QStringList{u"--json"_s} << QByteArray() << 0
                                        << QByteArray() << QByteArray();

    QTest::addRow("unknown option") << QStringList{u"--86"_s, u"甲"_s} << QByteArray() << 2
                                    << QByteArray()
                                    << "qelvo lookup: unknown option: --86\n"_ba + usage;
    QTest::addRow("unknown short option")
        << QStringList{u"甲"_s, u"-p"_s} << QByteArray() << 2 << QByteArray()
        << "qelvo lookup: unknown option: -p\n"_ba + usage;
    QTest::addRow("option after -- is text")
        << QStringList{u"--"_s, u"--86"_s} << QByteArray() << 0 << "-\t\n-\t\n8\t\n6\t\n"_ba
        << QByteArray();
}

void TestSearch::lookup()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, error);

    const CommandResult result = runCommand(arguments, input);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.output, output);
    QCOMPARE(result.error, error);
}

void TestSearch::lookup_streamsInputLines()
{
    // Thousands of queries, each answered before the next line is read.
    const QList<QByteArray> pattern{"甲乙\n"_ba, "\n"_ba, "丙\r\n"_ba, "a b\n"_ba};
    QList<QByteArray> lines;
    for (int i = 0; i < 5000; ++i)
        lines.append(pattern.at(i % pattern.size()));
    // One line of more than a megabyte among them.
    lines.append(QByteArray("丁").repeated(400'000) + '\n');

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    LineFeeder in(lines, &out);
    QBuffer err;
    err.open(QIODevice::WriteOnly);
    QCOMPARE(search::runLookupCommand({u"--json"_s}, &in, &out, &err), 0);
    QCOMPARE(err.data(), QByteArray());

    // Each line is asked for only once the answer to the line before has been written.
    QCOMPARE(in.outputSizeAtLine.size(), lines.size());
    qint64 answeredUpTo = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(in.outputSizeAtLine.at(i), answeredUpTo);
        answeredUpTo = out.data().indexOf('\n', answeredUpTo) + 1;
    }

    const QList<QByteArray> answers = out.data().split('\n');
    QCOMPARE(answers.size(), lines.size() + 1);
    QCOMPARE(answers.last(), QByteArray());
    const QList<QByteArray> expected{
        R"([{"word":"甲","codes":["abcd"]},{"word":"乙","codes":["x","efgh"]}])"_ba, "[]"_ba,
        R"([{"word":"丙","codes":["ijkl"]}])"_ba,
        R"([{"word":"a","codes":[]},{"word":" ","codes":[]},{"word":"b","codes":[]}])"_ba};
    for (int i = 0; i < 5000; ++i)
        QCOMPARE(answers.at(i), expected.at(i % expected.size()));

    QJsonParseError parseError;
    const QJsonArray big = QJsonDocument::fromJson(answers.at(5000), &parseError).array();
    QCOMPARE(parseError.error, QJsonParseError::NoError);
    QCOMPARE(big.size(), 400'000);
    QCOMPARE(big.last().toObject().value(u"codes"_s).toArray().last().toString(), u"mnop"_s);
}

void TestSearch::lookup_hostileText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("characters");

    QString controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);
    controls += u"\u007f\r\n"_s;
    // U+0000 to U+001F, DEL, and CR LF, which is one cluster.
    QTest::addRow("control characters") << controls << 34;
    QTest::addRow("lone surrogates") << u"\xDC00\xD800\xD800" u"a\xDFFF"_s << 5;
    QTest::addRow("emoji ZWJ sequences and modifiers")
        << u"👩‍💻👨‍👩‍👧‍👦🏳️‍🌈👍🏿"_s << 4;
    QTest::addRow("flags") << u"🇨🇳🇯🇵🇺"_s << 3;
    QTest::addRow("combining marks")
        << u"\u0301e\u0301\u0302\u0303a\u20dd\u0300"_s << 3;
    QTest::addRow("Hangul jamo and noncharacters") << u"\u1100\u1161\u11a8\uFFFF\uFDD0"_s << 3;
    QTest::addRow("megabyte of mixed text")
        << u"甲a\u0301🇨🇳 \r\n\xD800"_s.repeated(100'000) << 600'000;
}

void TestSearch::lookup_hostileText()
{
    QFETCH(QString, text);
    QFETCH(int, characters);
    const QString shown = withReplacedSurrogates(text);

    // Single characters, as JSON: valid UTF-8 and JSON whose words give back the text.
    CommandResult result = runCommand({u"--json"_s, u"--"_s, text});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.output.endsWith('\n'));
    QCOMPARE(result.output.count('\n'), 1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(result.output);
    QVERIFY(!utf8.hasError());
    QJsonParseError parseError;
    const QJsonArray rows = QJsonDocument::fromJson(result.output, &parseError).array();
    QCOMPARE(parseError.error, QJsonParseError::NoError);
    QCOMPARE(rows.size(), characters);
    QString joined;
    for (const QJsonValue &row : rows)
        joined += row.toObject().value(u"word"_s).toString();
    QCOMPARE(joined, shown);

    // The same rows as text: one line each.
    result = runCommand({u"--"_s, text});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.output.count('\n'), characters);
    QCOMPARE(result.output.count('\t'), characters);

    // One phrase row holding the whole text.
    result = runCommand({u"--json"_s, u"--phrase"_s, u"--"_s, text});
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
    QTest::addColumn<QByteArray>("output");

    QTest::addRow("phrase argument")
        << QStringList{u"--phrase"_s, u"中华人民共和国"_s} << QByteArray()
        << "中华人民共和国\tKWWL\n"_ba;
    QTest::addRow("lines of standard input")
        << QStringList{u"--json"_s} << "中\n\n国\n"_ba
        << "[{\"word\":\"中\",\"codes\":[\"k\",\"khk\"]}]\n[]\n"
           "[{\"word\":\"国\",\"codes\":[\"lgyi\"]}]\n"_ba;
}

void TestSearch::qelvoProcess()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);

    const QString program = QStringLiteral(QELVO_BIN_DIR "/qelvo");
    if (!QFile::exists(program))
        QSKIP("the qelvo executable has not been built");

    // No display of any kind: the command must not need one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QELVO_BUNDLE_DIR"_s, m_bundle->path(QString()));
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, QStringList{u"lookup"_s} + arguments);
    QVERIFY(process.waitForStarted());
    process.write(input);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60'000));
    const QByteArray error = process.readAllStandardError();
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             error.constData());
    QCOMPARE(process.readAllStandardOutput(), output);
}

QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
