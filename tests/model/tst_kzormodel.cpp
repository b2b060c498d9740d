// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "model/KZORModel.h"

#include "support/BundleFixture.h"
#include "support/StdoutCapture.h"

#include <QtTest/QtTest>

#include <atomic>
#include <memory>
#include <thread>

#include <sys/stat.h>

namespace {

// Turns a list of records into plain words in the same order, so that a test can compare it with a
// string list. A word listed twice comes out twice.
QStringList words(const WordList &list)
{
    QStringList result;
    for (WordRef r : list)
        result.append(r->word());
    return result;
}

// Closes a document whose "86" part is complete but whose outer brace is still open: {"86": {"A":
// [1]} becomes {"86": {"A": [1]}, "98": {}}. Without it a row would be refused for its lack of a
// 98 version and not for the fault it is about.
const char *const empty98 = R"(, "98": {}})";

} // namespace

class TestKZORModel : public QObject
{
    Q_OBJECT

private slots:
    // Keeps the user's own folders out of the standard locations while the tests run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void titles_fixedEvenWithoutDataset();
    void badDataset_printsLineAndStaysEmpty_data();
    void badDataset_printsLineAndStaysEmpty();
    void datasetRewrittenWhileLoading_loadsOrFails();
    void categories_followCodeLengths();
    void searchMapOf_holdsThatVersionAlone();
    void entries_readAlikeInEveryLayout_data();
    void entries_readAlikeInEveryLayout();
    void records_sharedAcrossListsAndMap();
    void lists_keepFileOrder();
    void shuffle_data();
    void shuffle();
    void shuffle_reachesEveryOrder_data();
    void shuffle_reachesEveryOrder();
    void shuffle_unknownTitle_printsLine();
    void realDataset_firstLevelAndFullCodes();
    void phrases_readOnFirstUse_data();
    void phrases_readOnFirstUse();
    void realPhrases_codesTypeTheirPhrases();
};

void TestKZORModel::titles_fixedEvenWithoutDataset()
{
    BundleFixture bundle;
    // Capturing must begin before the model is made, because the constructor does the loading and
    // prints the line.
    StdoutCapture out;
    const KZORModel model;
    QCOMPARE(out.text(), QByteArray("no find json file\n"));
    // The titles are fixed in their order: the whole version first, then the levels of one to four
    // letters. Other tests rely on it when they take at(0) and at(1).
    QCOMPARE(model.defaultArray(),
        QStringList({ "86版", "86一级简码", "86二级简码", "86三级编码", "86四级编码" }));
    QCOMPARE(model.tagsArray(),
        QStringList({ "98版", "98一级简码", "98二级简码", "98三级编码", "98四级编码" }));
    QVERIFY(model.defaultDict().isEmpty());
    QVERIFY(model.categoryList(QStringLiteral("86版")).isEmpty());
}

// A row gives either the bytes of the file or, in `other`, the kind of thing to put in its place.
// An empty `line` means that the parser words the message, so the test checks only its form.
void TestKZORModel::badDataset_printsLineAndStaysEmpty_data()
{
    QTest::addColumn<QByteArray>("content"); // null: `other` stands where the file should be
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("other"); // "folder", "fifo", "device" or "huge"

    QTest::addRow("unreadable") << QByteArray() << QByteArray("directory") << "folder";
    // Neither may hold up the launch nor be read without end.
    QTest::addRow("FIFO") << QByteArray() << QByteArray("Not a regular file") << "fifo";
    QTest::addRow("device") << QByteArray() << QByteArray("Not a regular file") << "device";
    QTest::addRow("far larger than a dataset") << QByteArray() << QByteArray("too large") << "huge";
    // The text ends before the outer object is closed, which makes it a syntax error and no matter
    // of shape.
    QTest::addRow("not JSON") << QByteArray(R"({"86": {"A": ["a"]})") << QByteArray() << QString();
    QTest::addRow("empty file") << QByteArray("") << QByteArray() << QString();
    QTest::addRow("text after the object")
        << QByteArray(R"({"86": {}, "98": {}} x)") << QByteArray() << QString();
    // The byte 0xff occurs nowhere in valid UTF-8. The two rows after this one use bytes that look
    // like the start of a proper sequence and go wrong later.
    QTest::addRow("broken UTF-8") << QByteArray("{\"86\": {\"\xff\": [\"a\"]}, \"98\": {}}")
                                  << QByteArray() << QString();
    // ED A0 80 would decode to U+D800, half of a surrogate pair, which UTF-8 does not allow to be
    // encoded by itself.
    QTest::addRow("UTF-8 surrogate")
        << QByteArray("{\"86\": {\"\xed\xa0\x80\": [\"a\"]}, \"98\": {}}") << QByteArray()
        << QString();
    // E4 announces three bytes, but the closing quote follows after two. A reader that trusted the
    // first byte would swallow the quote.
    QTest::addRow("UTF-8 cut short")
        << QByteArray("{\"86\": {\"\xe4\xb8\": [\"a\"]}, \"98\": {}}") << QByteArray() << QString();
    // The same faults in the layout the generator writes.
    QTest::addRow("surrogate, compact")
        << QByteArray("{\"86\":{\n\"\xed\xa0\x80\":[\"a\"]},\n\"98\":{}}") << QByteArray()
        << QString();
    // E0 80 80 spends three bytes on U+0000, and UTF-8 allows only the shortest form.
    QTest::addRow("overlong form, compact")
        << QByteArray("{\"86\":{\n\"\xe0\x80\x80\":[\"a\"]},\n\"98\":{}}") << QByteArray()
        << QString();
    // The line for a file that can be parsed but does not have the shape of a dataset. The row
    // with two byte-order marks gets it as well.
    const QByteArray invalid("JSON is invalid");
    // One mark opens the file; a second is text before the document.
    QTest::addRow("two byte-order marks")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF{\"86\": {}, \"98\": {}}") << invalid << QString();
    // The mark is skipped and the array after it refused for its shape, just as in the row without
    // a mark.
    QTest::addRow("byte-order mark, then another shape")
        << QByteArray("\xEF\xBB\xBF[]") << invalid << QString();
    QTest::addRow("top level array") << QByteArray("[]") << invalid << QString();
    // A further key at the top level is accepted when it holds an object, as "other" does in
    // categories_followCodeLengths(). A string there makes the whole file invalid.
    QTest::addRow("version note as string")
        << QByteArray(R"({"86": {"A": ["a"]}, "98": {}, "note": "x"})") << invalid << QString();
    QTest::addRow("code as number")
        << QByteArray(R"({"86": {"A": [1]})" + QByteArray(empty98)) << invalid << QString();
    QTest::addRow("codes as string")
        << QByteArray(R"({"86": {"A": "a"})" + QByteArray(empty98)) << invalid << QString();
    QTest::addRow("no 98 version") << QByteArray(R"({"86": {"A": ["a"]}})") << invalid << QString();
    // One code that is too long spoils the whole file, even with valid codes on both sides of it.
    // A code of 300 letters is still read, as entries_readAlikeInEveryLayout() shows.
    QTest::addRow("code of 65536 letters") << QByteArray(
        R"({"86": {"A": ["a", ")" + QByteArray(65536, 'x') + R"(", "b"]})" + QByteArray(empty98))
                                           << invalid << QString();
    // The 86 version is fine and comes first, so the loader already has words in hand when it
    // meets the null. It must give them up and not keep half a dataset.
    QTest::addRow("bad shape late in the file")
        << QByteArray(R"({"86": {"A": ["a"]}, "98": {"B": ["b", null]}})") << invalid << QString();
}

void TestKZORModel::badDataset_printsLineAndStaysEmpty()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, line);
    QFETCH(QString, other);
    BundleFixture bundle;
    const QString path = bundle.path(QStringLiteral("Qelvo_code.json"));
    if (other == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (other == u"fifo") {
        // Opening a FIFO to read normally waits for a writer, and none ever comes here. A loader
        // that simply opened the path would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (other == u"device") {
        // Reading /dev/zero has no end, so the loader has to look at the kind of file before it
        // reads up to the end.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (other == u"huge") {
        QFile file(path); // sparse: it takes no room on the disk
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 2^36 bytes are 64 GiB. The cast comes before the shift because an int of 32 bits cannot
        // be shifted that far.
        QVERIFY(file.resize(qint64(1) << 36));
    } else {
        bundle.write(QStringLiteral("Qelvo_code.json"), content);
    }

    StdoutCapture out;
    const KZORModel model;
    const QByteArray printed = out.text();
    // One line; parse errors print the parser's own description, which must say something.
    QCOMPARE(printed.count('\n'), 1);
    QVERIFY(printed.endsWith('\n'));
    // For a message in the parser's words, the test asks for some text before the line feed and
    // for a line other than the one about shape.
    if (line.isEmpty()) {
        QVERIFY(printed.size() > 1);
        QVERIFY(!printed.contains("JSON is invalid"));
    } else {
        QVERIFY2(printed.contains(line), printed.constData());
    }
    QVERIFY(model.defaultDict().isEmpty());
    QVERIFY(model.tagsDict().isEmpty());
    QVERIFY(model.search86Dict().isEmpty());
    QVERIFY(model.search98Dict().isEmpty());
    // The titles do not come from the file, so all five of each version remain when loading fails.
    QCOMPARE(model.defaultArray().size(), 5);
    QCOMPARE(model.tagsArray().size(), 5);

    // A load of one version's search map refuses the same files with the same line, also for
    // a fault in the version it does not keep.
    for (const bool is86 : { true, false }) {
        // A capture of its own for each part, so that its text can be compared with the full line
        // the whole load printed.
        StdoutCapture partOut;
        const KZORModel part(KZORModel::searchMapOf(is86));
        QCOMPARE(partOut.text(), printed);
        QVERIFY(!part.isLoaded());
        QVERIFY(part.searchDict(is86).isEmpty());
    }
}

void TestKZORModel::datasetRewrittenWhileLoading_loadsOrFails()
{
    // An upgrade that writes the dataset in place, again and again, while the program loads
    // it: each load gets the whole dataset or prints its one line, and never crashes.
    QByteArray json = R"({"98": {}, "86": {)";
    // An entry takes about 24 bytes, which makes a file of some 2.4 MB. The writer needs ten
    // pieces for it, enough time for a load to catch the file half written.
    const int wordCount = 100'000;
    for (int i = 0; i < wordCount; ++i)
        json += (i ? ",\n\"w" : "\"w") + QByteArray::number(i) + R"(":["abcd","ab"])";
    json += "}}";
    BundleFixture bundle;
    const QString path = bundle.path(QStringLiteral("Qelvo_code.json"));
    // Written once before the thread starts, so that the first load finds a file.
    bundle.write(QStringLiteral("Qelvo_code.json"), json);

    // Written by this thread and read by the writer, hence atomic. The writer uses json and path
    // by reference too, and neither changes while it runs.
    std::atomic<bool> done = false;
    std::thread writer([&] {
        while (!done) {
            QFile file(path);
            // Truncate empties the very file a load may have open, instead of putting a new one in
            // its place. Unbuffered passes each piece on at once, so the short states really show
            // on disk.
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
                // In pieces, so that the file is short for a while.
                constexpr qsizetype piece = qsizetype(256) * 1024;
                for (qsizetype at = 0; at < json.size(); at += piece)
                    file.write(json.constData() + at, qMin(piece, json.size() - at));
            }
        }
    });
    int loaded = 0;
    int failed = 0;
    for (int round = 0; round < 100; ++round) {
        StdoutCapture out;
        const KZORModel model;
        const QByteArray printed = out.text();
        // Silence is the claim that all was read, so the word count must then be complete. With a
        // line printed the map must be empty, and nothing in between is accepted.
        if (printed.isEmpty()) {
            QCOMPARE(model.search86Dict().size(), wordCount);
            ++loaded;
        } else {
            QCOMPARE(printed.count('\n'), 1);
            QVERIFY(model.search86Dict().isEmpty());
            ++failed;
        }
    }
    // Must come before join(), which would otherwise wait for a loop that does not end.
    done = true;
    writer.join();
    // The two numbers are only reported. How many loads meet a short file depends on timing, so no
    // value could be demanded.
    qDebug("%d loads read the whole dataset, %d found it cut short", loaded, failed);
}

void TestKZORModel::categories_followCodeLengths()
{
    BundleFixture bundle;
    // Each word tries one rule: codes of two lengths, two codes of one length, no codes, an empty
    // code, a code too long for the levels, an escaped letter and a word given again.
    bundle.write(QStringLiteral("Qelvo_code.json"), R"({
        "86": {"A": ["a", "ab"], "B": ["bc", "bd"], "C": [], "D": ["", "dddd"], "E": ["eeeee"],
               "G": ["g\u0067"], "A": ["aaa"]},
        "98": {},
        "other": {"X": ["x"]}})");
    StdoutCapture out;
    const KZORModel model;
    QCOMPARE(out.text(), QByteArray());

    const auto list
        = [&](const char *title) { return words(model.categoryList(QString::fromUtf8(title))); };
    // The empty code counts as level 0, the whole-version list; a five-letter code fits nowhere.
    // A word given twice keeps its first entry; the second one enters no list.
    QCOMPARE(list("86版"), QStringList({ "A", "B", "C", "D", "D", "E", "G" }));
    QCOMPARE(list("86一级简码"), QStringList({ "A" }));
    QCOMPARE(list("86二级简码"), QStringList({ "A", "B", "B", "G" }));
    QCOMPARE(list("86三级编码"), QStringList());
    QCOMPARE(list("86四级编码"), QStringList({ "D" }));
    // A, B, C, D, E and G. The second A adds no entry, and C and E count although no level list
    // holds them.
    QCOMPARE(model.search86Dict().size(), 6);
    QCOMPARE(model.record(u"A", true)->codeList(), QStringList({ "a", "ab" }));
    QCOMPARE(model.record(u"E", true)->codeList(), QStringList({ "eeeee" }));
    QCOMPARE(model.record(u"G", true)->codeList(), QStringList({ "gg" }));
    // C has a record even without codes, so having no codes differs from being unknown, where
    // record() gives null.
    QVERIFY(model.record(u"C", true)->codeList().isEmpty());

    // An empty version still has an entry for each title in its dictionary. After a failed load
    // the dictionary itself is empty.
    for (const QString &title : model.tagsArray()) {
        QVERIFY(model.tagsDict().contains(title));
        QVERIFY(model.categoryList(title).isEmpty());
    }
    QVERIFY(model.search98Dict().isEmpty());
    // A foreign top level object is let through by the loader but does not become a category.
    QVERIFY(model.categoryList(QStringLiteral("other")).isEmpty());
}

// Each row is one entry as JSON text, with the word and codes it must give. The rows vary spacing,
// escapes, byte lengths and the number of codes, none of which may change how the neighbours are
// read.
void TestKZORModel::entries_readAlikeInEveryLayout_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QByteArray>("lead"); // bytes before the document

    // Other tools write files with a byte-order mark, which is no part of the JSON text.
    QTest::addRow("byte-order mark")
        << QByteArray(R"("中":["k"])") << "中" << QStringList { "k" } << QByteArray("\xEF\xBB\xBF");

    QTest::addRow("generator layout") << QByteArray(R"("中":["k","kh","khk"])") << "中"
                                      << QStringList { "k", "kh", "khk" } << QByteArray();
    QTest::addRow("no codes") << QByteArray(R"("丐":[])") << "丐" << QStringList() << QByteArray();
    QTest::addRow("spaces") << QByteArray(R"( "中" : [ "k" , "khk" ] )") << "中"
                            << QStringList { "k", "khk" } << QByteArray();
    // The dataset keeps the case of a code as written. The phrase table differs and turns its
    // codes to lower case.
    QTest::addRow("upper-case code")
        << QByteArray(R"("中":["K"])") << "中" << QStringList { "K" } << QByteArray();
    QTest::addRow("escaped code") << QByteArray(R"("中":["k\u0068"])") << "中"
                                  << QStringList { "kh" } << QByteArray();
    QTest::addRow("escaped word") << QByteArray(R"("\u4e2d":["k"])") << "中" << QStringList { "k" }
                                  << QByteArray();
    QTest::addRow("escape in upper-case hex") << QByteArray(R"("\u4E2D":["\u006B\u0068"])") << "中"
                                              << QStringList { "kh" } << QByteArray();
    QTest::addRow("escaped slash")
        << QByteArray(R"("中\/国":["k\/h"])") << "中/国" << QStringList { "k/h" } << QByteArray();
    // The character is U+20000, which takes four bytes in UTF-8 and two units in a QString. Code
    // that counts either as one character goes wrong here.
    QTest::addRow("word beyond the BMP")
        << QByteArray(R"("𠀀":["a"])") << "𠀀" << QStringList { "a" } << QByteArray();
    QTest::addRow("two-byte word")
        << QByteArray(R"("é":["e"])") << "é" << QStringList { "e" } << QByteArray();
    QTest::addRow("phrase") << QByteArray(R"("中国":["khlg"])") << "中国" << QStringList { "khlg" }
                            << QByteArray();
    QStringList many;
    QByteArray manyJson;
    // Builds twelve codes of three letters, from "aaa" to "lll", with a comma before all but the
    // first.
    for (char c = 'a'; c <= 'l'; ++c) {
        many.append(QString(3, QLatin1Char(c)));
        manyJson += (manyJson.isEmpty() ? "\"" : ",\"") + QByteArray(3, c) + '"';
    }
    QTest::addRow("twelve codes") << QByteArray(R"("中":[)" + manyJson + "]") << "中" << many
                                  << QByteArray();
    // Two neighbouring lengths that must read alike. The short "k" after the long code shows that
    // reading goes on at the right place.
    for (int letters : { 15, 16 }) {
        QTest::addRow("code of %d letters", letters)
            << QByteArray(R"("中":[")" + QByteArray(letters, 'k') + R"(","k"])") << "中"
            << QStringList { QString(letters, QLatin1Char('k')), "k" } << QByteArray();
    }
    QTest::addRow("code of 300 letters")
        << QByteArray(R"("中":[")" + QByteArray(300, 'k') + R"(","k"])") << "中"
        << QStringList { QString(300, QLatin1Char('k')), "k" } << QByteArray();
}

void TestKZORModel::entries_readAlikeInEveryLayout()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, word);
    QFETCH(QStringList, codes);
    QFETCH(QByteArray, lead);
    // The entry between two in the generator's own layout, which must keep their codes.
    BundleFixture bundle;
    // The entry under test stands between two plain ones. If the reader lost its place in it, the
    // word 下 or its codes would come out wrong, and 上 shows that earlier codes are not
    // overwritten.
    bundle.write(QStringLiteral("Qelvo_code.json"),
        lead + "{\"86\":{\n\"上\":[\"h\",\"hhg\"],\n" + entry
            + ",\n\"下\":[\"gh\",\"ghi\"]},\n\"98\":{}}\n");
    StdoutCapture out;
    const KZORModel model;
    QCOMPARE(out.text(), QByteArray());
    QCOMPARE(words(model.categoryList(QStringLiteral("86版"))), QStringList({ "上", word, "下" }));
    QCOMPARE(model.record(word, true)->codeList(), codes);
    QCOMPARE(model.record(u"上", true)->codeList(), QStringList({ "h", "hhg" }));
    QCOMPARE(model.record(u"下", true)->codeList(), QStringList({ "gh", "ghi" }));
}

// The lookup's load: one version's map, with the records a whole load gives, and nothing else.
void TestKZORModel::searchMapOf_holdsThatVersionAlone()
{
    BundleFixture bundle;
    // The 98 version comes first and a foreign object stands between the two, so a version must be
    // found by its key and not by its place. 甲 is given twice, and both kinds of load must settle
    // on the same entry.
    bundle.write(QStringLiteral("Qelvo_code.json"),
        R"({"98": {"乙": ["nn"], "A": ["a", "ab"]}, "x": {"B": ["b"]},
            "86": {"甲": ["lhnh", "l"], "AB": [], "甲": ["zz"], "C": ["c", "cccc"]}})");
    StdoutCapture out;
    const KZORModel whole;
    for (const bool is86 : { true, false }) {
        const KZORModel part(KZORModel::searchMapOf(is86));
        QVERIFY(part.isLoaded());
        QVERIFY(part.defaultDict().isEmpty());
        QVERIFY(part.tagsDict().isEmpty());
        // Asking a part for the version it was not loaded for gives an empty map, the same as a
        // version without words.
        QVERIFY(part.searchDict(!is86).isEmpty());
        const WordIndex &map = part.searchDict(is86);
        // The 86 version has three words here, 甲, AB and C, and the 98 version has two.
        QCOMPARE(map.size(), whole.searchDict(is86).size());
        // A word the version lacks reads as a list of its own, unlike any codes.
        const auto codesOf = [is86](const KZORModel &model, QStringView word) {
            const WordRef record = model.record(word, is86);
            return record ? record->codeList() : QStringList { "(missing)" };
        };
        // The words come from all three objects, so each version is also asked for words it lacks.
        // B stands only in the foreign object and must be missing from both.
        for (const char16_t *word : { u"甲", u"AB", u"C", u"乙", u"A", u"B" })
            QCOMPARE(codesOf(part, word), codesOf(whole, word));
    }
    // Covers the whole load and both partial ones, none of which may print.
    QCOMPARE(out.text(), QByteArray());
}

void TestKZORModel::records_sharedAcrossListsAndMap()
{
    BundleFixture bundle;
    bundle.write(QStringLiteral("Qelvo_code.json"),
        R"({"86": {"好": ["vb", "vbg"]}, "98": {"好": ["vb", "vbg"]}})");
    const KZORModel model;
    WordRef r86 = model.record(u"好", true);
    QVERIFY(r86);
    // These compare references and not contents: the lists and the map must lead to one and the
    // same record. The check on the 98 version below shows the difference, as equal codes there
    // still give another record.
    QCOMPARE(model.categoryList(QStringLiteral("86版")).value(0), r86);
    QCOMPARE(model.categoryList(QStringLiteral("86二级简码")).value(0), r86);
    QCOMPARE(model.categoryList(QStringLiteral("86三级编码")).value(0), r86);
    // The same word has a record of its own in each version.
    WordRef r98 = model.record(u"好", false);
    QVERIFY(r98 && r98 != r86);
    QCOMPARE(r98->codeList(), QStringList({ "vb", "vbg" }));

    // A copy made for another screen outlives nothing it points to and compares equal.
    const WordRecord copy = *r86;
    QCOMPARE(copy, *r86);
    QCOMPARE(copy.codes().back(), QStringLiteral("vbg"));
}

void TestKZORModel::lists_keepFileOrder()
{
    // Keys in an order no hash or sort would give.
    const QStringList order { "中", "A", "一", "z", "龥", "B", "㐀" };
    QByteArray json = R"({"98": {}, "86": {)";
    // The two codes put each word into the lists of one and of four letters, besides the whole
    // version, so the order can be checked in three lists.
    for (qsizetype i = 0; i < order.size(); ++i)
        json += (i ? "," : "") + ('"' + order.at(i).toUtf8() + R"(": ["a", "bbbb"])");
    json += "}}";
    BundleFixture bundle;
    bundle.write(QStringLiteral("Qelvo_code.json"), json);
    const KZORModel model;
    QCOMPARE(words(model.categoryList(QStringLiteral("86版"))), order);
    QCOMPARE(words(model.categoryList(QStringLiteral("86一级简码"))), order);
    QCOMPARE(words(model.categoryList(QStringLiteral("86四级编码"))), order);
}

void TestKZORModel::shuffle_data()
{
    QTest::addColumn<int>("count");
    QTest::addRow("empty list") << 0;
    QTest::addRow("one word") << 1;
    QTest::addRow("many words") << 200;
}

void TestKZORModel::shuffle()
{
    QFETCH(int, count);
    QByteArray words86;
    // Gives w0, w1 and so on, with a comma before all but the first. A count of 0 leaves both
    // versions as empty objects, which is still a valid dataset.
    for (int i = 0; i < count; ++i)
        words86 += (i ? "," : "") + QByteArray("\"w") + QByteArray::number(i) + "\": [\"aaaa\"]";
    BundleFixture bundle;
    bundle.write(QStringLiteral("Qelvo_code.json"),
        "{\"86\": {" + words86 + "}, \"98\": {" + words86 + "}}");
    KZORModel model;
    // These three hold the state before the shuffle and must not change with the model, or the
    // comparisons below would prove nothing.
    const WordList before = model.categoryList(QStringLiteral("86版"));
    const WordList fourBefore = model.categoryList(QStringLiteral("86四级编码"));
    const WordList before98 = model.categoryList(QStringLiteral("98版"));

    model.shuffleList(QStringLiteral("86版"));
    const WordList after = model.categoryList(QStringLiteral("86版"));
    QCOMPARE(after.size(), before.size());
    if (count > 1)
        QVERIFY(after != before); // 200! orders: the same one again is not a real outcome
    else
        QCOMPARE(after, before);
    // Sorting both takes the order out of the comparison. What remains shows that the shuffle
    // neither lost nor doubled a record.
    WordList sortedBefore = before, sortedAfter = after;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::sort(sortedAfter.begin(), sortedAfter.end());
    QCOMPARE(sortedAfter, sortedBefore);
    // Lists holding the same records, and the other version, keep their order.
    QCOMPARE(model.categoryList(QStringLiteral("86四级编码")), fourBefore);
    QCOMPARE(model.categoryList(QStringLiteral("98版")), before98);
}

void TestKZORModel::shuffle_reachesEveryOrder_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("count");
    // The counts must match the dataset in the test: A and B have codes of one letter in the 86
    // version, and A, B and C have codes of three in the 98 version.
    QTest::addRow("two words") << QStringLiteral("86一级简码") << 2;
    QTest::addRow("three words") << QStringLiteral("98三级编码") << 3;
}

void TestKZORModel::shuffle_reachesEveryOrder()
{
    QFETCH(QString, title);
    QFETCH(int, count);
    BundleFixture bundle;
    bundle.write(QStringLiteral("Qelvo_code.json"), R"({
        "86": {"A": ["a"], "B": ["b"], "C": ["ccc"]},
        "98": {"A": ["aaa"], "B": ["bbb"], "C": ["ccc"], "D": ["d"]}})");
    KZORModel model;
    QCOMPARE(model.categoryList(title).size(), count);

    // Every word must be able to land in every position, its own included, and every order
    // must come up: each round is seen relative to the order before it.
    QSet<QPair<int, int>> moves;
    QSet<QList<int>> orders;
    // With an even shuffle, the chance that 300 rounds miss one of six orders is about 6 times
    // (5/6)^300, far too small to fail a run by accident.
    for (int round = 0; round < 300; ++round) {
        const WordList before = model.categoryList(title);
        model.shuffleList(title);
        const WordList after = model.categoryList(title);
        QList<int> order;
        for (WordRef r : after) {
            // Notes where the word stood before, and the size of the list gives its new place. If
            // A B C becomes C A B, the order is 2, 0, 1 and the moves are (2, 0), (0, 1) and (1,
            // 2).
            order.append(int(before.indexOf(r)));
            moves.insert({ order.last(), int(order.size() - 1) });
        }
        orders.insert(order);
    }
    // Each old place paired with each new one: 4 moves for two words and 9 for three. A shuffle
    // that cannot leave a word where it was would miss the pairs of equal places.
    QCOMPARE(moves.size(), count * count);
    // All orders of the words, 2 for two words and 6 for three. The moves alone could be complete
    // with only three of the six.
    QCOMPARE(orders.size(), count == 2 ? 2 : 6);
}

void TestKZORModel::shuffle_unknownTitle_printsLine()
{
    BundleFixture bundle;
    bundle.write(
        QStringLiteral("Qelvo_code.json"), R"({"86": {"A": ["a"], "B": ["b"]}, "98": {}})");
    KZORModel model;
    const WordList before = model.categoryList(QStringLiteral("86版"));
    // Begins after loading, so that only the line from shuffleList() is caught.
    StdoutCapture out;
    model.shuffleList(QStringLiteral("87版"));
    QCOMPARE(out.text(), QByteArray("no shuffled title\n"));
    QCOMPARE(model.categoryList(QStringLiteral("86版")), before);
}

void TestKZORModel::realDataset_firstLevelAndFullCodes()
{
    // The generated dataset of the build, through the shared model as the program sees it.
    const KZORModel &model = KZORModel::shared();
    // 25 characters, as many as the list must hold for either version. The test looks only at
    // whether a word is among them, not at the order.
    const QString firstLevel = QStringLiteral("一地在要工上是中国同和的有人我主产不为这民了发以经");
    for (bool is86 : { true, false }) {
        const QString title = (is86 ? model.defaultArray() : model.tagsArray()).at(1);
        const WordList list = model.categoryList(title);
        QCOMPARE(list.size(), 25);
        for (WordRef r : list)
            QVERIFY2(firstLevel.contains(r->word()), qPrintable(r->word()));
        // The full code is expected last among the codes of a word, and it is the same in both
        // versions for this one.
        QCOMPARE(model.record(u"好", is86)->codes().back(), QStringLiteral("vbg"));
        // The whole-version list would be longer than the map if a word had an empty code, as D
        // shows in categories_followCodeLengths(). The built dataset must have none.
        QCOMPARE(model.searchDict(is86).size(),
            model.categoryList((is86 ? model.defaultArray() : model.tagsArray()).at(0)).size());
    }
}

void TestKZORModel::phrases_readOnFirstUse_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QByteArray>("printed");

    // One file serves most rows, which differ in the code they look up. A line holds phrase, code
    // and weight, parted by tabs.
    const QByteArray file = "# comment\n"
                            "工期\taaad\t5\n"
                            "黄花菜\taaad\t9\n" // out of order: the table sorts it
                            "中国\tKHLG\t1220\r\n"
                            "国\tlgyi\t3\n" // a character is no phrase
                            "中华\tkhwx\n" // no weight
                            "中华\tkhwz\t1\n" // no code
                            "中华\tkhwx\t-1\n"
                            "\n"
                            "我们\ttrwu\t8";
    // The phrase with weight 9 must come before the one with weight 5, although the file gives
    // them the other way round.
    QTest::newRow("weights order one code")
        << file << "aaad" << QStringList { "黄花菜", "工期" } << QByteArray();
    // The file has KHLG and the lookup khlg. The line also ends in a carriage return and a line
    // feed, which must not spoil the weight in front of them.
    QTest::newRow("codes in either case")
        << file << "khlg" << QStringList { "中国" } << QByteArray();
    // Two lines carry this code, one without a weight and one with -1. Neither is kept, and no
    // message is printed for them.
    QTest::newRow("malformed lines skipped") << file << "khwx" << QStringList {} << QByteArray();
    QTest::newRow("a last line without a line feed")
        << file << "TRWU" << QStringList { "我们" } << QByteArray();
    // Null content means that no phrase file is written. Unlike the dataset, a missing phrase file
    // is no fault.
    QTest::newRow("no file, no phrases, no message")
        << QByteArray() << "khlg" << QStringList {} << QByteArray();
    // Bytes that are not UTF-8 do not drop the line. They become replacement characters, and the
    // expected text is made by the same conversion.
    QTest::newRow("not UTF-8") << QByteArray("\xff\xfe\tkhlg\t1\n") << "khlg"
                               << QStringList { QString::fromUtf8("\xff\xfe") } << QByteArray();
}

void TestKZORModel::phrases_readOnFirstUse()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, code);
    QFETCH(QStringList, typed);
    QFETCH(QByteArray, printed);
    BundleFixture bundle;
    bundle.write(
        QStringLiteral("Qelvo_code.json"), R"({"86": {"中": ["k", "khk"]})" + QByteArray(empty98));
    if (!file.isNull())
        bundle.write(QStringLiteral("Qelvo_phrases_86.txt"), file);
    StdoutCapture out;
    const KZORModel model;
    QVERIFY(model.isLoaded());
    // Making the model does not read the phrases. The call to phrases() below does, after which
    // hasPhrases() is true even in the row without a file.
    QVERIFY(!model.hasPhrases(true));
    const WordList rows = model.phrases(true).withCode(code);
    QVERIFY(model.hasPhrases(true));
    QCOMPARE(words(rows), typed);
    for (WordRef row : rows) {
        QCOMPARE(row->codeList(), QStringList { code.toLower() });
        // Looking up by phrase must lead to the very record that the lookup by code gave, not to
        // an equal one.
        QCOMPARE(model.phrases(true).find(row->wordView()).value(0), row);
    }
    // No phrase file for the 98 version is written in this test. Asking for it comes before the
    // check of the output, so a message about it would be caught too.
    QVERIFY(model.phrases(false).isEmpty());
    QCOMPARE(out.text(), printed);
}

void TestKZORModel::realPhrases_codesTypeTheirPhrases()
{
    const KZORModel &model = KZORModel::shared();
    // The shared model lives on from test to test, so this holds only as long as no earlier test
    // asks it for the 86 phrases. realDataset_firstLevelAndFullCodes() uses the same model but
    // leaves them alone.
    QVERIFY(!model.hasPhrases(true));
    const PhraseTable &phrases = model.phrases(true);
    // 中国 must be the first answer for its code, not merely one of them.
    QCOMPARE(words(phrases.withCode(u"khlg")).value(0), QStringLiteral("中国"));
    QCOMPARE(phrases.find(u"中华").value(0)->codeList(), QStringList { QStringLiteral("khwx") });
    // The table holds phrases only. A single character is looked up in the dataset instead.
    QVERIFY(phrases.find(u"中").isEmpty());
    // From the most typed down.
    const WordList byWeight = phrases.byWeight();
    QVERIFY(!byWeight.isEmpty());
    // Compares only the two ends of the list, and equal weights are allowed.
    QVERIFY(phrases.weight(byWeight.first()) >= phrases.weight(byWeight.last()));
}

// Runs without a GUI application, since the model and the phrase table need no windows.
QTEST_GUILESS_MAIN(TestKZORModel)
#include "tst_kzormodel.moc"
