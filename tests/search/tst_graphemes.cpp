// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// Single-character search splits a text into user-perceived characters exactly as Unicode's
// own conformance file for extended grapheme clusters says, in-process and through
// `qelvo lookup`.
#include "model/GraphemeCursor.h"
#include "search/KZORSearchMatcher.h"

#include "support/BundleFixture.h"
#include "support/LookupRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest/QtTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const char fixtureDataset[] = R"({
  "86": {
    "中": ["k", "khk"],
    "e\u0301": ["acut"]
  },
  "98": {
    "中": ["k", "khk"]
  },
  "note": {}
})";

// Tested for existence before use: where it does not exist, the tests built on it skip instead of
// failing.
const char conformancePath[] = "/usr/share/unicode/auxiliary/GraphemeBreakTest.txt";

// One line of the conformance file: a text and the characters it splits into.
struct BreakCase
{
    // Counted from 1 over comment and blank lines too, and used as the key that joins a case to
    // its answer from the lookup run.
    int line = 0;
    QString source; // the line's break markers and code points, for the row name
    QString text;
    QStringList characters;
};

struct BreakFile
{
    // From the file's first line: "15.0.0" in "GraphemeBreakTest-15.0.0.txt".
    QString unicodeVersion;
    // In the order of the file, which wordsThroughLookup() relies on to pair queries with answers.
    QList<BreakCase> cases;
    // Empty when reading went well, but also when the file was never read, so users of the cases
    // check that the file exists as well.
    QString error;
};

// Reads the file's lines of the form "÷ 0020 × 0308 ÷  # comment": "÷" where a character ends,
// "×" where it goes on.
BreakFile readBreakFile(const QString &path)
{
    BreakFile result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = u"cannot open "_s + path;
        return result;
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++lineNumber;
        if (lineNumber == 1) {
            // The greedy group first takes "15.0.0." and then gives back the last dot so that
            // ".txt" can match, leaving "15.0.0". A first line of another form leaves the version
            // empty.
            static const QRegularExpression header(u"^# GraphemeBreakTest-([0-9.]+)\\.txt"_s);
            result.unicodeVersion = header.match(line).captured(1);
        }
        // Keeps what stands before the first "#". Comment lines, the header among them, become
        // empty and are passed over, and a case loses its trailing remark.
        const QString source = line.section(u'#', 0, 0).trimmed();
        if (source.isEmpty())
            continue;

        BreakCase breakCase;
        breakCase.line = lineNumber;
        breakCase.source = source;
        const QStringList tokens = source.split(u' ', Qt::SkipEmptyParts);
        QString character;
        // The shortest case is one code point between two markers, "÷ 0020 ÷". A text starts and
        // ends at a break, so both outer markers must be "÷".
        bool wellFormed = tokens.size() >= 3 && tokens.first() == u"÷" && tokens.last() == u"÷";
        // Code points stand at the odd places, each with its marker right after it. "÷ 0020 × 0308
        // ÷" has five tokens: i = 1 reads 0020 and "×", i = 3 reads 0308 and "÷", and i = 5 ends
        // the loop.
        for (qsizetype i = 1; wellFormed && i < tokens.size(); i += 2) {
            bool isHex = false;
            const uint codePoint = tokens.at(i).toUInt(&isHex, 16);
            const bool hasMarker = i + 1 < tokens.size();
            // The marker test guards the read of token i + 1 further down.
            if (!isHex || codePoint > 0x10FFFF || !hasMarker) {
                wellFormed = false;
                break;
            }
            const char32_t ucs4[] = { char32_t(codePoint) };
            // A surrogate is no valid UTF-32 character, so it goes in as the single UTF-16 unit it
            // names. Other code points go through fromUcs4, which makes a pair of those above
            // U+FFFF.
            const QString unit = codePoint >= 0xD800 && codePoint <= 0xDFFF
                ? QString(QChar(char16_t(codePoint)))
                : QString::fromUcs4(ucs4, 1);
            character += unit;
            breakCase.text += unit;
            const QString &marker = tokens.at(i + 1);
            // Units gather in `character` until a "÷" closes it. The last token is known to be
            // "÷", so nothing is left over after the loop.
            if (marker == u"÷") {
                breakCase.characters.append(character);
                character.clear();
            } else if (marker != u"×") {
                wellFormed = false;
            }
        }
        // The first malformed line ends the reading. The cases before it stay in the result, so
        // the error has to be checked before they are used.
        if (!wellFormed) {
            result.error = u"line %1 is not a break case: %2"_s.arg(lineNumber).arg(line);
            return result;
        }
        result.cases.append(breakCase);
    }
    // Without this, a file of nothing but comments would look like a good one with no rows to
    // test.
    if (result.cases.isEmpty())
        result.error = path + u" holds no break cases"_s;
    return result;
}

// Why a text can never reach the search as one line of `qelvo lookup`'s standard input, or
// nothing when it can. Such cases are still checked through the matcher itself.
std::optional<QString> unreceivableOnStandardInput(const QString &text)
{
    if (text.contains(u'\n'))
        return u"a line feed ends a query on standard input"_s;
    // Only a carriage return at the very end is lost with the line end; one inside the text does
    // not stop the case from being sent.
    if (text.endsWith(u'\r'))
        return u"a carriage return before the line feed belongs to the line end"_s;
    // A high surrogate followed by a low one is stepped over as a pair. Any other surrogate is
    // alone: in DC00 D800 the first unit is already a low one with no high before it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return u"UTF-8 cannot carry a lone surrogate"_s;
    }
    return std::nullopt;
}

// A text as its UTF-16 code units, so a failure shows which units went where.
QString units(QStringView text)
{
    // Four hex digits a unit: "e" with U+0301 gives "0065 0301", and a character outside the basic
    // plane shows as its two halves.
    QStringList hex;
    for (QChar c : text)
        hex.append(u"%1"_s.arg(uint(c.unicode()), 4, 16, QChar(u'0')).toUpper());
    return hex.join(u' ');
}

// The brackets keep the split visible: "[0065 0301]" is one character, "[0065]" and "[0301]" are
// two. Different texts give different units, so comparing these lists is as strict as comparing
// the texts.
QStringList unitsOfEach(const QStringList &texts)
{
    QStringList result;
    for (const QString &text : texts)
        result.append(u'[' + units(text) + u']');
    return result;
}

// Order and repeats are kept, so a comparison also checks how many rows there are and how they are
// arranged.
QStringList wordsOf(const QList<WordRecord> &rows)
{
    QStringList words;
    for (const WordRecord &row : rows)
        words.append(row.word());
    return words;
}

// Drives the cursor directly, since the window tests have to choose the window themselves.
QStringList splitWithWindow(QStringView text, qsizetype window)
{
    QStringList characters;
    search::GraphemeCursor cursor(text, window);
    // An empty view is taken as the end of the text. A cursor that stopped early would give a
    // short list, which the callers notice by joining the pieces and comparing them with the text.
    for (QStringView c = cursor.next(); !c.isEmpty(); c = cursor.next())
        characters.append(c.toString());
    return characters;
}

// `output` counts only when `ran` is true, which takes a normal exit with code 0. Otherwise
// `failure` says what went wrong.
struct ProcessResult
{
    bool ran = false;
    QString failure;
    QByteArray output;
};

// Reports failures in its result because QVERIFY and QSKIP leave a test by a plain return, which a
// function with a return value cannot use. The caller decides whether to fail or skip.
ProcessResult runLookup(
    const QString &bundleDir, const QStringList &arguments, const QByteArray &input)
{
    ProcessResult result;
    if (!QFile::exists(qelvoProgram())) {
        // lookupProcess() looks for "not been built" in this message to skip its rows, so the two
        // wordings have to change together.
        result.failure = u"the qelvo executable has not been built"_s;
        return result;
    }
    QProcess process;
    process.setProcessEnvironment(lookupEnvironment(bundleDir));
    process.start(qelvoProgram(), QStringList { u"lookup"_s } + arguments);
    if (!process.waitForStarted()) {
        result.failure = u"qelvo did not start: "_s + process.errorString();
        return result;
    }
    process.write(input);
    // Closing the channel marks the end of the input. A program reading queries until then would
    // otherwise wait for more, and the wait below would run out.
    process.closeWriteChannel();
    // A timeout after two minutes, a crash and a non-zero exit code are handled alike, with the
    // program's error output as the explanation.
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        result.failure
            = u"qelvo lookup failed: "_s + QString::fromUtf8(process.readAllStandardError());
        return result;
    }
    result.ran = true;
    result.output = process.readAllStandardOutput();
    return result;
}

} // namespace

// The fixture, the model, the parsed break file and the answers of the one shared lookup run live
// here, so the rows of the tests reuse them. Qt Test calls a slot ending in _data before the test
// of the same name to fill its table.
class TestGraphemes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void conformance_data();
    void conformance();
    void conformanceThroughLookup_data();
    void conformanceThroughLookup();

    void surrogates_data();
    void surrogates();
    void longText_sameSplitInWindows_data();
    void longText_sameSplitInWindows();
    void characterLongerThanWindow_cutOutsidePairs();

    void lookupProcess_data();
    void lookupProcess();

private:
    // Fills rows of `text` and `characters`, or skips when the file cannot be used here.
    void addConformanceRows();
    // The words of each receivable case, read from one `qelvo lookup --json` run over all of
    // them, by line of the file.
    const QHash<int, QStringList> &wordsThroughLookup();

    // Kept for the whole run, because its directory is also handed to each `qelvo` process.
    // Declared before the model, so it is destroyed after it.
    std::unique_ptr<BundleFixture> m_bundle;
    std::unique_ptr<KZORModel> m_model;
    BreakFile m_breakFile;
    // No value means that the run has not been tried. An empty map can also mean that it was tried
    // and failed, which keeps the next row from starting it again.
    std::optional<QHash<int, QStringList>> m_lookupWords;
    // Set when the shared run failed or its answers could not be paired with the cases.
    QString m_lookupFailure;
};

void TestGraphemes::initTestCase()
{
    // Moves the standard writable locations to test ones before the model is made, so the run
    // stays away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    m_bundle = std::make_unique<BundleFixture>();
    m_bundle->write(u"Qelvo_code.json"_s, QByteArray(fixtureDataset));
    // Made after the dataset is written, since it loads the bundle's file; the check below shows
    // that it found the fixture.
    m_model = std::make_unique<KZORModel>();
    QVERIFY(m_model->search86Dict().contains(u"中"));
    if (QFile::exists(QString::fromLatin1(conformancePath)))
        m_breakFile = readBreakFile(QString::fromLatin1(conformancePath));
}

void TestGraphemes::addConformanceRows()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("characters");

    if (!QFile::exists(QString::fromLatin1(conformancePath)))
        QSKIP("GraphemeBreakTest.txt is missing: install Debian's unicode-data (scripts/dev does)");
    // A file that exists but cannot be read or parsed is a failure, while an absent one is a skip.
    QVERIFY2(m_breakFile.error.isEmpty(), qPrintable(m_breakFile.error));
    const QString libraryVersion = search::GraphemeCursor::unicodeVersion();
    // Break rules change between Unicode versions, so differences against another version's file
    // would say nothing about the splitting.
    if (m_breakFile.unicodeVersion != libraryVersion) {
        QSKIP(qPrintable(
            u"GraphemeBreakTest.txt is for Unicode %1, the break library follows %2"_s.arg(
                m_breakFile.unicodeVersion, libraryVersion)));
    }
    for (const BreakCase &breakCase : std::as_const(m_breakFile.cases)) {
        // The line number keeps the row names distinct and leads back to the case in the file.
        QTest::addRow("line %d: %s", breakCase.line, qPrintable(breakCase.source))
            << breakCase.line << breakCase.text << breakCase.characters;
    }
}

void TestGraphemes::conformance_data()
{
    addConformanceRows();
}

// The search screen's own entry: one row per character, in order, the text used as given.
void TestGraphemes::conformance()
{
    QFETCH(QString, text);
    QFETCH(QStringList, characters);

    KZORSearchMatcher matcher(*m_model);
    // surrogates() leaves this call out and still expects one row per character, so it rests on
    // the mode a new matcher starts in.
    matcher.setSingleWord(true);
    matcher.refreshSearch(text);
    QCOMPARE(unitsOfEach(wordsOf(matcher.searchArray())), unitsOfEach(characters));
    // Characters the dataset does not know still get their row, just without codes.
    for (const WordRecord &row : matcher.searchArray())
        QVERIFY(!row.hasCodes());
}

void TestGraphemes::conformanceThroughLookup_data()
{
    addConformanceRows();
}

void TestGraphemes::conformanceThroughLookup()
{
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(QStringList, characters);

    // wordsThroughLookup() leaves out cases by the same function, so a case skipped here is one
    // that was never sent.
    if (const std::optional<QString> reason = unreceivableOnStandardInput(text))
        QSKIP(qPrintable(*reason));
    // The first row to get here starts the process; later rows read the stored map.
    const QHash<int, QStringList> &words = wordsThroughLookup();
    if (!m_lookupFailure.isEmpty())
        QFAIL(qPrintable(m_lookupFailure));
    // Checked first because value() gives an empty list for an unknown line, which would read like
    // a wrong split.
    QVERIFY2(words.contains(line), "no answer for this line");
    QCOMPARE(unitsOfEach(words.value(line)), unitsOfEach(characters));
}

const QHash<int, QStringList> &TestGraphemes::wordsThroughLookup()
{
    if (m_lookupWords)
        return *m_lookupWords;
    // Filled with an empty map before anything can fail, so the early returns have a map to refer
    // to and a failed run is not repeated.
    m_lookupWords.emplace();

    // The first query is plain, so no case stands where a byte-order mark would be skipped.
    QByteArray input = "中\n"_ba;
    // Case i in this list belongs to answer i + 1, since answer 0 is the one for the plain first
    // query.
    QList<int> lines;
    for (const BreakCase &breakCase : std::as_const(m_breakFile.cases)) {
        if (unreceivableOnStandardInput(breakCase.text))
            continue;
        input += breakCase.text.toUtf8() + '\n';
        lines.append(breakCase.line);
    }
    // One process answers the whole file, which spares starting one for each case.
    const ProcessResult result = runLookup(m_bundle->path(QString()), { u"--json"_s }, input);
    if (!result.ran) {
        m_lookupFailure = result.failure;
        return *m_lookupWords;
    }
    QList<QByteArray> answers = result.output.split('\n');
    // The output ends with a line feed, so split() leaves an empty piece at the end: "a\nb\n"
    // gives "a", "b" and "".
    if (answers.endsWith(QByteArray()))
        answers.removeLast();
    // Answers are paired by position alone. One line too many or too few would shift the answers
    // after it onto the wrong cases, so the count must match first: three cases make four answers.
    if (answers.size() != lines.size() + 1) {
        m_lookupFailure = u"%1 answers to %2 queries"_s.arg(answers.size()).arg(lines.size() + 1);
        return *m_lookupWords;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(answers.at(i + 1), &error);
        QStringList words;
        for (const QJsonValue row : document.array())
            words.append(row.toObject().value(u"word").toString());
        // The marker text matches no expected split, so just this case fails while the others are
        // still compared.
        if (error.error != QJsonParseError::NoError || !document.isArray())
            words = QStringList { u"<not a JSON array: "_s + QString::fromUtf8(answers.at(i + 1)) };
        m_lookupWords->insert(lines.at(i), words);
    }
    return *m_lookupWords;
}

// D800 and DC00 would form a valid pair in that order, so the rows below keep them apart or turn
// them round. U+0903 is a mark that joins the character before it.
void TestGraphemes::surrogates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("characters");

    const QChar high(char16_t(0xD800));
    const QChar low(char16_t(0xDC00));
    const QString flagA = u"🇦"_s;
    const QString thumb = u"👍"_s;
    const QString spacingMark(QChar(char16_t(0x0903)));

    QTest::addRow("pair before a spacing mark")
        << flagA + spacingMark << QStringList { flagA + spacingMark };
    // With nothing before it the mark stands as its own character, and it must not draw in the
    // pair that follows.
    QTest::addRow("spacing mark before a pair")
        << spacingMark + thumb << QStringList { spacingMark, thumb };
    // The skin tone is itself a surrogate pair, so these four units make one character.
    QTest::addRow("pair as an extending mark") << u"👍🏽"_s << QStringList { u"👍🏽"_s };
    QTest::addRow("pair, spacing mark, pair")
        << thumb + spacingMark + flagA << QStringList { thumb + spacingMark, flagA };
    QTest::addRow("pair after a Devanagari letter")
        << u"\u0915"_s + thumb << QStringList { u"\u0915"_s, thumb };
    // Two regional indicators, each a pair, make one flag, and the break falls before the first of
    // them.
    QTest::addRow("flag after a Devanagari letter")
        << u"\u0915🇨🇳"_s << QStringList { u"\u0915"_s, u"🇨🇳"_s };
    // A lone half still gets a row with the same unit; it is neither dropped nor replaced.
    QTest::addRow("lone high surrogate") << QString(high) << QStringList { QString(high) };
    QTest::addRow("lone low surrogate") << QString(low) << QStringList { QString(low) };
    QTest::addRow("low before high is no pair")
        << QString(low) + high << QStringList { QString(low), QString(high) };
    // The units are D800 D83D DC4D. The first high one has no low one after it, so the pair has to
    // be found from the second unit.
    QTest::addRow("lone high before a pair")
        << high + thumb << QStringList { QString(high), thumb };
    QTest::addRow("pair before a lone low") << thumb + low << QStringList { thumb, QString(low) };
    QTest::addRow("lone surrogate between letters")
        << u"a"_s + high + u"b"_s << QStringList { u"a"_s, QString(high), u"b"_s };
    QTest::addRow("lone surrogate takes the marks after it")
        << high + u"\u0301"_s + spacingMark << QStringList { high + u"\u0301"_s + spacingMark };
}

void TestGraphemes::surrogates()
{
    QFETCH(QString, text);
    QFETCH(QStringList, characters);

    KZORSearchMatcher matcher(*m_model);
    matcher.refreshSearch(text);
    QCOMPARE(unitsOfEach(wordsOf(matcher.searchArray())), unitsOfEach(characters));
}

void TestGraphemes::longText_sameSplitInWindows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("window");

    // Unlike addConformanceRows(), this needs no matching Unicode version: the splitter is
    // compared only with itself under other windows.
    if (!QFile::exists(QString::fromLatin1(conformancePath)))
        QSKIP("GraphemeBreakTest.txt is missing: install Debian's unicode-data (scripts/dev does)");
    QVERIFY2(m_breakFile.error.isEmpty(), qPrintable(m_breakFile.error));
    // Every case of the file, joined plainly and joined with ideographs between, so that the
    // windows end at every kind of place.
    QString joined;
    QString spaced;
    for (const BreakCase &breakCase : std::as_const(m_breakFile.cases)) {
        joined += breakCase.text;
        spaced += breakCase.text + u"中"_s;
    }
    // Measured on the joined texts and not on single cases, because the end of one case can merge
    // with the start of the next into a longer character.
    qsizetype longest = 0;
    for (const QString &text : { joined, spaced }) {
        const QStringList characters = splitWithWindow(text, search::GraphemeCursor::defaultWindow);
        for (const QString &character : characters)
            longest = std::max(longest, character.size());
    }
    // Each window is to hold the longest character with room to spare, since a longer character
    // would be cut. If the longest had 10 units, the windows would be 11, 12, 23 and 1000.
    for (const qsizetype window : { longest + 1, longest + 2, 2 * longest + 3, qsizetype(1000) }) {
        QTest::addRow("joined, window %lld", qlonglong(window)) << joined << window;
        QTest::addRow("ideographs between, window %lld", qlonglong(window)) << spaced << window;
    }
}

void TestGraphemes::longText_sameSplitInWindows()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, window);

    const QStringList inOneGo = splitWithWindow(text, search::GraphemeCursor::defaultWindow);
    // Shows first that the reference split loses and repeats nothing, so that the comparison after
    // it means something.
    QCOMPARE(inOneGo.join(QString()), text);
    QCOMPARE(splitWithWindow(text, window), inOneGo);
}

// A character longer than the engine's window is the one place a window's end shows: it is
// cut there, but never inside a pair, and nothing is lost.
void TestGraphemes::characterLongerThanWindow_cutOutsidePairs()
{
    // One unit for the "e" and two for each of the 20 modifiers: 41 units, which the default
    // window has to keep in one piece.
    QString text = u"e"_s;
    for (int i = 0; i < 20; ++i)
        text += u"🏽"_s; // skin tone modifiers, each a pair, all extending the "e"
    QCOMPARE(splitWithWindow(text, search::GraphemeCursor::defaultWindow), QStringList { text });

    // Five units hold the "e" and two pairs exactly. Counted from there, the next five would end
    // inside the third pair, so the cut has to fall earlier.
    const qsizetype window = 5;
    const QStringList pieces = splitWithWindow(text, window);
    QCOMPARE(pieces.join(QString()), text);
    // Without a cut the checks below would prove nothing.
    QVERIFY(pieces.size() > 1);
    for (const QString &piece : pieces) {
        QVERIFY2(piece.size() <= window, qPrintable(units(piece)));
        // Pieces are never empty, as splitWithWindow() stops at an empty one, so front() and
        // back() are valid here.
        QVERIFY2(!piece.front().isLowSurrogate() && !piece.back().isHighSurrogate(),
            qPrintable(units(piece)));
    }
}

void TestGraphemes::lookupProcess_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");

    QTest::addRow("regional indicator and spacing mark, JSON")
        << QStringList { u"--json"_s } << "\U0001F1E6\u0903\n"_ba
        << "[{\"word\":\"\U0001F1E6\u0903\",\"codes\":[]}]\n"_ba;
    // In the text form a word without codes keeps its tab, with nothing after it.
    QTest::addRow("regional indicator and spacing mark, text")
        << QStringList {} << "\U0001F1E6\u0903\n"_ba
        << "\U0001F1E6\u0903\t\n"_ba;
    QTest::addRow("flag after a Devanagari letter")
        << QStringList { u"--json"_s } << "\u0915🇨🇳\n"_ba
        << "[{\"word\":\"\u0915\",\"codes\":[]},{\"word\":\"🇨🇳\",\"codes\":[]}]\n"_ba;
    // The dataset has no code for the pair with its mark, so ZZ stands ahead of the KH taken from
    // khk, the code of 中.
    QTest::addRow("a phrase counts the pair and its mark as one character")
        << QStringList { u"--phrase"_s } << "\U0001F1E6\u0903中\n"_ba
        << "\U0001F1E6\u0903中\tZZKH\n"_ba;
    // The letter and its mark must be looked up together to find "acut"; split apart, neither is
    // in the dataset.
    QTest::addRow("a dataset word of a letter and a mark, among ideographs")
        << QStringList {} << "中e\u0301中\n"_ba
        << "中\tK KHK\ne\u0301\tACUT\n中\tK KHK\n"_ba;
}

void TestGraphemes::lookupProcess()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);

    const ProcessResult result = runLookup(m_bundle->path(QString()), arguments, input);
    // Only an executable that was not built is a reason to skip; a crash, a timeout or an error
    // code fails the row.
    if (!result.ran && result.failure.contains(u"not been built"))
        QSKIP(qPrintable(result.failure));
    QVERIFY2(result.ran, qPrintable(result.failure));
    QCOMPARE(result.output, output);
}

// Runs on a core application without a GUI, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestGraphemes)
#include "tst_graphemes.moc"
