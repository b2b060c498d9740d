// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "Splitter.h"
#include "split/RootFile.h"
#include "split/SplitFile.h"
#include "strokes/StrokePack.h"
#include "support/LookupRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Adjacent literals are joined at compile time, so QELVO_RESOURCE_DIR must be defined by the build
// as a quoted string, not a bare path.
QString builtFile(const QString &name)
{
    return QStringLiteral(QELVO_RESOURCE_DIR "/") + name;
}

// A file that can't be opened and a file with no bytes both come back as an empty array. Callers
// therefore test for emptiness, or let the parser fail, instead of asking for an open error.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The code that roots with the keys `keys` give by the counting rule alone: all of four, the
// first three and the last of more, and two or three with an identification letter.
bool keysGiveCode(const QString &keys, const QString &code, QChar tail)
{
    // Fifteen letters can identify a code. Only membership is tested here, not whether the letter
    // fits the last stroke and the shape. A null QChar is not among them, so two or three keys
    // without a tail fail.
    static const QString tails = u"gfdhjktreyuinbv"_s;
    // With exactly four keys, the first three plus the last are simply all of them. With five, the
    // fourth drops out: l w g e j gives "lwgj".
    if (keys.size() >= 4)
        return tail.isNull() && code == keys.first(3) + keys.back();
    // Keys "ic" with tail y must give exactly "icy", and three keys with a tail make four letters,
    // as "rqy" and y make "rqyy".
    if (keys.size() >= 2)
        return tails.contains(tail) && code == keys + tail;
    // Fewer than two keys can't be judged by counting. The caller handles a single root itself, so
    // what arrives here is a line from which no key could be gathered, and that counts as a fault.
    return false;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data is called first to
// supply the rows for the slot of the same name. Renaming one of a pair without the other cuts the
// test off from its rows.
class TestSplit : public QObject
{
    Q_OBJECT

private slots:
    void builtFile_everySplitEncodesToItsCode();
    void encode_data();
    void encode();
    void splitter_joinsOnlyWhatTheCodeShows_data();
    void splitter_joinsOnlyWhatTheCodeShows();
    void splitFile_readsOnlyWellFormedLines_data();
    void splitFile_readsOnlyWellFormedLines();
    void qelvoSplit_data();
    void qelvoSplit();
    void builtRootFile_everyRootOfBothTablesOnItsOwnCard_data();
    void builtRootFile_everyRootOfBothTablesOnItsOwnCard();
    void rootFile_readsWellFormedLinesOnly_data();
    void rootFile_readsWellFormedLinesOnly();
};

// The encoding proof over everything the build shows: each split's roots are roots of their
// version on their keys, cover every stroke of the character once, and encode to the
// character's full code in the dataset. (The roots follow the method's order, which is the
// writing order but where the method says otherwise, as in 非.)
void TestSplit::builtFile_everySplitEncodesToItsCode()
{
    const QByteArray splits = readAll(builtFile(u"Qelvo_split.txt"_s));
    // The split file is optional in a build, so a missing or empty one skips the test. The
    // dataset, the strokes and the root tables are required once splits exist, and their absence
    // fails it.
    if (splits.isEmpty())
        QSKIP("built without the decomposition package: there are no splits");
    const QJsonObject dataset
        = QJsonDocument::fromJson(readAll(builtFile(u"Qelvo_code.json"_s))).object();
    QVERIFY(!dataset.isEmpty());
    const strokes::StrokePack pack(builtFile(u"Qelvo_strokes.bin"_s));
    QVERIFY(!pack.isEmpty());
    // Keyed by the version text exactly as it stands in the second field of a split line, so the
    // same string selects the root table and the dataset's object.
    QHash<QString, split::RootTable> tables;
    for (const QString &version : { u"86"_s, u"98"_s }) {
        QString error;
        const auto table = split::RootTable::parse(
            readAll(QStringLiteral(QELVO_SPLIT_TOOL_DIR "/roots%1.txt").arg(version)), &error);
        QVERIFY2(table, qPrintable(error));
        tables.insert(version, *table);
    }

    // Faults are collected over the whole file instead of stopping at the first, so one run shows
    // how widespread a problem is.
    QStringList faults;
    QHash<QString, int> counted;
    for (const QByteArray &bytes : splits.split('\n')) {
        if (bytes.isEmpty() || bytes.startsWith('#'))
            continue;
        const QString line = QString::fromUtf8(bytes);
        const QStringList fields = line.split(u'\t');
        // Records the whole line with the reason but doesn't leave the loop. One line can
        // therefore add several faults, and a check that must stop has to do so itself.
        const auto fault
            = [&](const char *why) { faults.append(line + u" : "_s + QLatin1String(why)); };
        // The fields are character, version, code, tail and then at least one root, hence five.
        // The size is tested first so that fields[1] exists, and the version test ensures that
        // tables[version] below finds a real table instead of inserting an empty one.
        if (fields.size() < 5 || !tables.contains(fields[1])) {
            fault("not a split line");
            continue;
        }
        const QString &character = fields[0];
        const QString &version = fields[1];
        ++counted[version];
        // Looking up a missing version or character in Qt's JSON classes yields an empty array, so
        // one emptiness test covers both. The last code listed is taken as the full one, and it is
        // lowered because split lines carry small letters.
        const QJsonArray codes = dataset.value(version).toObject().value(character).toArray();
        if (codes.isEmpty() || fields[2] != codes.last().toString().toLower())
            fault("the code is not the dataset's full code");
        // A lone "-" marks a split without an identification letter. It becomes a null QChar, the
        // form that keysGiveCode and the one-root check both test for.
        const QChar tail = fields[3] == u"-" ? QChar() : fields[3][0];
        QString keys;
        QList<int> strokes;
        for (qsizetype i = 4; i < fields.size(); ++i) {
            const QStringList root = fields[i].split(u':');
            // The break leaves only the loop over roots. The stroke and code checks below still
            // run on what was gathered so far, so a badly formed root usually brings further
            // faults for the same line.
            if (root.size() != 3) {
                fault("a root is not root:key:strokes");
                break;
            }
            // A negative index means the table lacks the root. It must be ruled out before the
            // index is used on roots(), which the order of the condition does.
            const int index = tables[version].find(root[0]);
            if (index < 0 || tables[version].roots()[index].key != root[1].front())
                fault("a root is not on that key in the version's table");
            keys += root[1];
            QList<int> covered;
            for (const QString &stroke : root[2].split(u','))
                covered.append(stroke.toInt());
            strokes += covered;
        }
        // Roots may take strokes out of writing order, so the numbers are sorted before comparing.
        // Duplicates are kept on purpose: 国 covers 0,1,7 then 2,3,4,5 then 6, which sorts to 0 to
        // 7, while a stroke taken twice or left out would break the match.
        std::sort(strokes.begin(), strokes.end());
        const auto glyph = pack.glyph(character);
        QList<int> all;
        // Without a glyph for the character the expected list stays empty, so a split that claims
        // strokes for it is reported as a fault.
        for (int i = 0; glyph && i < glyph->strokeCount(); ++i)
            all.append(i);
        if (strokes != all)
            fault("the roots do not cover each stroke once");
        // The counting rule doesn't apply to a single root, whose remaining letters come from its
        // strokes or from repeating its key. Only the first letter, a length of at least two and
        // the absence of a tail are checked here; the encode rows pin the exact forms.
        if (keys.size() == 1) {
            // One root: the whole character, its key first.
            if (!fields[2].startsWith(keys) || fields[2].size() < 2 || !tail.isNull())
                fault("a one-root character's code does not start with its key");
        } else if (!keysGiveCode(keys, fields[2], tail)) {
            fault("the keys do not encode to the code");
        }
    }
    // At most twenty faults are printed, though every line has been examined by now.
    QVERIFY2(faults.isEmpty(), qUtf8Printable(faults.mid(0, 20).join(u'\n')));
    // Both versions have splits at all.
    QVERIFY2(counted.value(u"86"_s) > 1000 && counted.value(u"98"_s) > 1000,
        qPrintable(u"86: %1, 98: %2"_s.arg(counted.value(u"86"_s)).arg(counted.value(u"98"_s))));
}

// Shape 0 goes with the single-root rows, 1 with side by side, 2 with one above the other and 3
// with the remaining arrangements. The tail depends on the last stroke's class (横 竖 撇 点 折, from 0)
// and the shape: in "gfdhjktreyuinbv" it stands at 3 × class + shape − 1. 氵又 ends in 点 with shape
// 1, so 9 gives y; 宀子 ends in 横 with shape 2, so 1 gives f.
void TestSplit::encode_data()
{
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("tail");

    QTest::newRow("key-name root: its key four times")
        << QStringList { u"王"_s } << 0 << u"gggg"_s << u""_s;
    // The key f is followed by the keys of the strokes 横 and 竖, g and h. There is no third stroke
    // to add, so the code stops at three letters.
    QTest::newRow("character root of two strokes")
        << QStringList { u"十"_s } << 0 << u"fgh"_s << u""_s;
    // 古 has more than three strokes, so the middle ones are passed over: its key d, then 横 g, 竖 h
    // and the closing 横 g.
    QTest::newRow("character root: first, second and last strokes")
        << QStringList { u"古"_s } << 0 << u"dghg"_s << u""_s;
    QTest::newRow("single stroke") << QStringList { u"一"_s } << 0 << u"ggll"_s << u""_s;
    QTest::newRow("two roots side by side, last stroke 点")
        << QStringList { u"氵"_s, u"又"_s } << 1 << u"icy"_s << u"y"_s;
    QTest::newRow("two roots one above the other, last stroke 横")
        << QStringList { u"宀"_s, u"子"_s } << 2 << u"pbf"_s << u"f"_s;
    QTest::newRow("three roots") << QStringList { u"白"_s, u"勹"_s, u"丶"_s } << 1 << u"rqyy"_s
                                 << u"y"_s;
    // By stroke order 辶 would come last, but the tail is taken from 文, which ends in a 捺. That is
    // class 3 with shape 3, position 11, so i.
    QTest::newRow("辶 takes the final stroke of what it carries")
        << QStringList { u"文"_s, u"辶"_s } << 3 << u"ypi"_s << u"i"_s;
    QTest::newRow("力 ends in a turn")
        << QStringList { u"力"_s, u"辶"_s } << 3 << u"lpv"_s << u"v"_s;
    QTest::newRow("four roots: no identification letter")
        << QStringList { u"日"_s, u"刀"_s, u"口"_s, u"灬"_s } << 2 << u"jvko"_s << u""_s;
    // The keys are t r n t y, and the second 丿 contributes nothing to "trny".
    QTest::newRow("five roots: first three and last")
        << QStringList { u"丿"_s, u"扌"_s, u"乙"_s, u"丿"_s, u"丶"_s } << 3 << u"trny"_s << u""_s;
}

void TestSplit::encode()
{
    QFETCH(QStringList, roots);
    QFETCH(int, shape);
    QFETCH(QString, code);
    QFETCH(QString, tail);
    QString error;
    const auto table = split::RootTable::parse(
        readAll(QStringLiteral(QELVO_SPLIT_TOOL_DIR "/roots86.txt")), &error);
    QVERIFY2(table, qPrintable(error));
    QList<split::SplitPart> parts;
    for (const QString &root : std::as_const(roots)) {
        const int index = table->find(root);
        QVERIFY2(index >= 0, qUtf8Printable(root));
        // Each part gets its own position as its only stroke number, not the strokes the root
        // really covers; 氵 has three. The numbers only fill the field, because these rows test the
        // code and the letter, not coverage.
        parts.append(split::SplitPart { index, { int(parts.size()) } });
    }
    // Stays null when the code needs no identification letter. The comparison below turns that
    // into the empty string used in the rows, since QString(QChar()) would be a string holding one
    // null character.
    QChar letter;
    QCOMPARE(split::encode(*table, parts, shape, &letter), code);
    QCOMPARE(letter.isNull() ? QString() : QString(letter), tail);
}

// A small table and decompositions where joining neighbouring pieces is tempting.
void TestSplit::splitter_joinsOnlyWhatTheCodeShows_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("strokes");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("roots"); // root+key per root, or "none"

    // 目 and 一 lie in one piece of the decomposition, and their strokes szhhh and h together are
    // those of [具上]. Left apart they would give h, g and w, which can't make "hwu".
    QTest::newRow("fragments join into the root the code shows")
        << u"具"_s << 8 << u"hwu"_s << u"[具上]h 八w"_s;
    // The code asks for d and k, and 厂 is the only root on d in the table. Its strokes are hp
    // while 一 丨 are hs, so no split may be returned even though the counts agree.
    QTest::newRow("a 丨 is no 撇: 一 丨 never reads as 厂")
        << u"叶"_s << 5 << u"dkg"_s << u"none"_s;
    // Both directions at once: 亠 and 丷 must join into [立头] to give u, but 冂 and 丨 must not become
    // 山, since u, p and m alone would leave the h of "upmh" unexplained.
    QTest::newRow("neighbouring roots stay apart where the code allows (冂 丨, not 山)")
        << u"帝"_s << 9 << u"upmh"_s << u"[立头]u 冖p 冂m 丨h"_s;
}

void TestSplit::splitter_joinsOnlyWhatTheCodeShows()
{
    QFETCH(QString, character);
    QFETCH(int, strokes);
    QFETCH(QString, code);
    QFETCH(QString, roots);
    QString error;
    // Each line holds key, root, kind and stroke classes, with h, s, p, d and z for 横 竖 撇 点 折. The
    // strokes are what decides whether neighbouring pieces equal a root, so changing one changes
    // which joins are possible.
    const auto table = split::RootTable::parse("h\t目\tkey-name\tszhhh\n"
                                               "h\t[具上]\troot\tszhhhh\n"
                                               "h\t丨\tstroke\ts\n"
                                               "g\t一\tstroke\th\n"
                                               "w\t八\tcharacter\tpd\n"
                                               "d\t厂\tcharacter\thp\n"
                                               "k\t口\tkey-name\tszh\n"
                                               "u\t[立头]\troot\tdhdp\n"
                                               "u\t丷\troot\tdp\n"
                                               "y\t亠\troot\tdh\n"
                                               "p\t冖\troot\tdz\n"
                                               "m\t冂\troot\tsz\n"
                                               "m\t山\tkey-name\tszs\n",
        &error);
    QVERIFY2(table, qPrintable(error));
    // The text imitates a JavaScript module whose template string holds one entry per line. A to D
    // are intermediate pieces that exist only to be referred to by other entries, so they must be
    // resolved before strokes can be compared with roots.
    const auto decompositions = split::parseDecompositions("module.exports = `具:d(A,八)\n"
                                                           "A:d(目,一)\n"
                                                           "叶:a(B,口)\n"
                                                           "B:d(一,丨)\n"
                                                           "帝:d(C,D)\n"
                                                           "C:d(亠,丷)\n"
                                                           "D:d(冖,巾)\n"
                                                           "巾:w(冂,丨)`");
    split::Splitter splitter(*table, decompositions);
    // The stroke count and the allowed codes are passed in by the row, so the outcome rests on
    // this small table and not on the built data.
    const split::SplitResult result = splitter.split(character, strokes, { code });
    QStringList seen;
    for (const split::SplitPart &part :
        result.split ? result.split->parts : QList<split::SplitPart>())
        seen.append(table->roots()[part.root].glyph + table->roots()[part.root].key);
    // An unexpected lack of a split fails here with the splitter's own reason. The opposite case,
    // a split where "none" was expected, is caught by the comparison after it.
    QVERIFY2(result.split || roots == u"none", qUtf8Printable(result.reason));
    QCOMPARE(result.split ? seen.join(u' ') : u"none"_s, roots);
}

void TestSplit::splitFile_readsOnlyWellFormedLines_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("character");
    QTest::addColumn<bool>("is86");
    QTest::addColumn<QString>("roots"); // root+key per root, or "none"

    // A comment line and one valid line, shared by the rows that vary only the question asked. The
    // rows with broken input bring their own bytes.
    const QByteArray good = "# from here\n汉\t86\ticy\ty\t氵:i:0,1,2\t又:c:3,4\n";
    QTest::newRow("found") << good << u"汉"_s << true << u"氵i 又c"_s;
    QTest::newRow("other version") << good << u"汉"_s << false << u"none"_s;
    QTest::newRow("absent character") << good << u"字"_s << true << u"none"_s;
    QTest::newRow("two characters asked") << good << u"汉字"_s << true << u"none"_s;
    // One bad stroke number rejects the entire line; the valid 0 before it must not survive as a
    // shorter list.
    QTest::newRow("stroke that is no number")
        << QByteArray("汉\t86\ticy\ty\t氵:i:0,x\n") << u"汉"_s << true << u"none"_s;
    QTest::newRow("root without key")
        << QByteArray("汉\t86\ticy\ty\t氵\n") << u"汉"_s << true << u"none"_s;
    QTest::newRow("unknown version")
        << QByteArray("汉\t87\ticy\ty\t氵:i:0\n") << u"汉"_s << true << u"none"_s;
    // The two bytes are the start of the three-byte sequence for 汉 (E6 B1 89). The decoder must
    // not swallow the tab as the missing third byte, and the damage must stay within its line.
    QTest::newRow("broken UTF-8 before the tab, the next line still read")
        << QByteArray("\xe6\xb1\t86\ticy\ty\t氵:i:0\n汉\t86\ticy\ty\t氵:i:0,1,2\t又:c:3,4\n")
        << u"汉"_s << true << u"氵i 又c"_s;
    QTest::newRow("no final line feed, CRLF-free")
        << QByteArray("中\t98\tkhk\tk\t口:k:0,1,2\t丨:h:3") << u"中"_s << false << u"口k 丨h"_s;
}

void TestSplit::splitFile_readsOnlyWellFormedLines()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, character);
    QFETCH(bool, is86);
    QFETCH(QString, roots);
    const split::SplitFile splits = split::SplitFile::fromBytes(file);
    // An absent character, another version and a rejected line all look the same to the caller:
    // nothing is found, which the rows write as "none".
    const auto found = splits.find(character, is86);
    QStringList seen;
    for (const split::SplitRoot &root : found ? found->roots : QList<split::SplitRoot>())
        seen.append(root.root + root.key);
    QCOMPARE(found ? seen.join(u' ') : u"none"_s, roots);
}

// Through the real program: the textbook splits of both versions, the characters without a
// proven split, and the command's usage.
void TestSplit::qelvoSplit_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("exitCode");

    // Builds the expected line byte for byte, so the order of the members and the lack of spaces
    // are part of what is tested. An empty tail leaves the member out altogether instead of
    // writing an empty string.
    const auto json = [](const char *version, const char *character, const char *code,
                          const char *roots, const char *tail) -> QByteArray {
        QByteArray line = QByteArray("{\"char\":\"") + character + "\",\"version\":" + version
            + ",\"code\":\"" + code + "\",\"roots\":[" + roots + "]";
        if (*tail)
            line += QByteArray(",\"tail\":\"") + tail + "\"";
        return line + "}\n";
    };
    // These characters split alike in both versions, so one set of rows serves twice and only the
    // option and the version number differ. Version 86 is asked for without an option, which also
    // tests the default.
    for (const char *version : { "86", "98" }) {
        // QByteArrayView makes this a comparison of contents; two plain char pointers would be
        // compared by address.
        const QStringList options = version == QByteArrayView("98")
            ? QStringList { u"--98"_s, u"--json"_s }
            : QStringList { u"--json"_s };
        const auto row
            = [&](const char *character, const char *code, const char *roots, const char *tail) {
                  QTest::addRow("%s %s", version, character)
                      << options + QStringList { QString::fromUtf8(character) }
                      << json(version, character, code, roots, tail) << 0;
              };
        row("汉", "icy",
            R"({"root":"氵","key":"i","strokes":[0,1,2]},{"root":"又","key":"c","strokes":[3,4]})",
            "y");
        row("字", "pbf",
            R"({"root":"宀","key":"p","strokes":[0,1,2]},{"root":"子","key":"b","strokes":[3,4,5]})",
            "f");
        row("好", "vbg",
            R"({"root":"女","key":"v","strokes":[0,1,2]},{"root":"子","key":"b","strokes":[3,4,5]})",
            "g");
        row("的", "rqyy",
            R"({"root":"白","key":"r","strokes":[0,1,2,3,4]},{"root":"勹","key":"q","strokes":[5,6]},)"
            R"({"root":"丶","key":"y","strokes":[7]})",
            "y");
        row("照", "jvko",
            R"({"root":"日","key":"j","strokes":[0,1,2,3]},{"root":"刀","key":"v","strokes":[4,5]},)"
            R"({"root":"口","key":"k","strokes":[6,7,8]},{"root":"灬","key":"o","strokes":[9,10,11,12]})",
            "");
        // Five roots with the keys l w g e j: 月 is listed with its strokes although its e doesn't
        // appear in "lwgj".
        row("输", "lwgj",
            R"({"root":"车","key":"l","strokes":[0,1,2,3]},{"root":"人","key":"w","strokes":[4,5]},)"
            R"({"root":"一","key":"g","strokes":[6]},{"root":"月","key":"e","strokes":[7,8,9,10]},)"
            R"({"root":"刂","key":"j","strokes":[11,12]})",
            "");
        row("中", "khk",
            R"({"root":"口","key":"k","strokes":[0,1,2]},{"root":"丨","key":"h","strokes":[3]})",
            "k");
        // The enclosure's closing stroke is written last.
        row("国", "lgyi",
            R"({"root":"囗","key":"l","strokes":[0,1,7]},{"root":"王","key":"g","strokes":[2,3,4,5]},)"
            R"({"root":"丶","key":"y","strokes":[6]})",
            "i");
    }
    // The versions put the same roots on other keys: 乂 on Q in 86 and on R in 98, 几 on M and W.
    QTest::newRow("86 凶") << QStringList { u"凶"_s } << "凶\tQBK\t乂Q 凵B\tK\n"_ba << 0;
    QTest::newRow("98 凶") << QStringList { u"--98"_s, u"凶"_s } << "凶\tRBK\t乂R 凵B\tK\n"_ba << 0;
    QTest::newRow("86 风") << QStringList { u"风"_s } << "风\tMQI\t几M 乂Q\tI\n"_ba << 0;
    QTest::newRow("98 风") << QStringList { u"--98"_s, u"风"_s } << "风\tWRI\t几W 乂R\tI\n"_ba << 0;
    // 我 by its five roots: 98 ends it in the dot, 86 counts the dot of 戈 before its last 撇.
    QTest::newRow("98 我") << QStringList { u"--98"_s, u"我"_s }
                           << "我\tTRNY\t丿T 扌R 乙N 丿T 丶Y\n"_ba << 0;
    // The roots' keys are t r n y t, and the first three with the last give "trnt". Stroke 6 is
    // listed before stroke 5, so the program must not sort the roots by stroke.
    QTest::newRow("86 我")
        << QStringList { u"--json"_s, u"我"_s }
        << R"({"char":"我","version":86,"code":"trnt","roots":[{"root":"丿","key":"t","strokes":[0]},)"
           R"({"root":"扌","key":"r","strokes":[1,2,3]},{"root":"乙","key":"n","strokes":[4]},)"
           R"({"root":"丶","key":"y","strokes":[6]},{"root":"丿","key":"t","strokes":[5]}]})"
           "\n"_ba
        << 0;
    // The method's order, not the writing order: the left 三 before the two verticals.
    QTest::newRow("86 非")
        << QStringList { u"--json"_s, u"非"_s }
        << R"({"char":"非","version":86,"code":"djdd","roots":[{"root":"三","key":"d","strokes":[1,2,3]},)"
           R"({"root":"〢","key":"j","strokes":[0,4]},{"root":"三","key":"d","strokes":[5,6,7]}],"tail":"d"})"
           "\n"_ba
        << 0;
    // A character of the dataset that the stroke data lacks has no split to show.
    QTest::newRow("86 㐀: no split") << QStringList { u"--json"_s, u"㐀"_s }
                                     << R"({"char":"㐀","version":86,"code":"gjgg","roots":null})"
                                        "\n"_ba
                                     << 1;
    // A character without any code still gets its line, with null for both members, and the exit
    // code 1 tells the caller that something wasn't found.
    QTest::newRow("not in the dataset") << QStringList { u"--json"_s, u"A"_s }
                                        << R"({"char":"A","version":86,"code":null,"roots":null})"
                                           "\n"_ba
                                        << 1;
    QTest::newRow("every character of every text, spaces skipped")
        << QStringList { u"汉 中"_s, u"字"_s }
        << "汉\tICY\t氵I 又C\tY\n中\tKHK\t口K 丨H\tK\n字\tPBF\t宀P 子B\tF\n"_ba << 0;
    // Usage errors must leave standard output empty, so that a reader of the JSON never receives a
    // partial answer; the exit code 2 sets them apart from a missing split.
    QTest::newRow("unknown option") << QStringList { u"--99"_s, u"汉"_s } << ""_ba << 2;
    QTest::newRow("no text") << QStringList { u"--json"_s } << ""_ba << 2;
}

void TestSplit::qelvoSplit()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    QFETCH(int, exitCode);
    if (!QFile::exists(qelvoProgram()))
        QSKIP("the qelvo executable has not been built");
    if (!QFile::exists(builtFile(u"Qelvo_split.txt"_s)))
        QSKIP("built without the decomposition package: there are no splits");
    QProcess process;
    process.setProcessEnvironment(lookupEnvironment());
    process.start(qelvoProgram(), QStringList { u"split"_s } + arguments);
    QVERIFY(process.waitForFinished(60000));
    // Read before the first check so that the text is at hand when the exit code turns out wrong.
    const QByteArray error = process.readAllStandardError();
    // Comes before the exit code is looked at, because QProcess gives a meaningful exit code only
    // after a normal exit.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.readAllStandardOutput(), output);
    QVERIFY2(process.exitCode() == exitCode, error.constData());
    // A usage error names the usage; anything else says nothing on standard error.
    QCOMPARE(error.contains("usage: qelvo split"), exitCode == 2);
}

void TestSplit::builtRootFile_everyRootOfBothTablesOnItsOwnCard_data()
{
    QTest::addColumn<bool>("is86");
    QTest::addRow("86") << true;
    QTest::addRow("98") << false;
}

// The root drill's file holds each root of the committed table once, on a card that no
// character and no other root of the version uses.
void TestSplit::builtRootFile_everyRootOfBothTablesOnItsOwnCard()
{
    QFETCH(bool, is86);
    QString error;
    const split::RootFile file(builtFile(u"Qelvo_roots.txt"_s), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Root and key are joined into one string, so a root that sits on two keys counts as two
    // entries. The table puts the key first and the root second, hence the swapped fields.
    QSet<QString> expected;
    const QByteArray table = readAll(
        QStringLiteral(QELVO_SPLIT_TOOL_DIR "/roots%1.txt").arg(is86 ? u"86"_s : u"98"_s));
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (!line.startsWith('#') && fields.size() >= 3)
            expected.insert(QString::fromUtf8(fields[1]) + QString::fromUtf8(fields[0]));
    }
    QSet<QString> read;
    QSet<QString> cards;
    QSet<QChar> keys;
    for (const split::KeyRoot &root : file.roots(is86)) {
        read.insert(root.root + root.key);
        keys.insert(root.key);
        // Cards lie beyond the 16-bit range, where one character takes two QChars. Counting code
        // points is the way to see that a card is a single character.
        const QList<uint> points = root.card.toUcs4();
        QCOMPARE(points.size(), 1);
        // From U+F0000 upward lie the supplementary private use planes, where no ordinary
        // character is assigned, so a card can't collide with one.
        QVERIFY2(points[0] >= 0xF0000 && points[0] < 0x10FF00, qPrintable(root.root));
        QVERIFY2(!cards.contains(root.card), qPrintable(root.root));
        cards.insert(root.card);
        QCOMPARE(file.rootOfCard(root.card, is86)->root, root.root);
    }
    QCOMPARE(read, expected);
    // The letters a to y each carry at least one root; z has none. The set is built from the
    // roots, and the file's own list of keys must agree with it.
    QCOMPARE(keys.size(), 25);
    QCOMPARE(file.keys(is86).size(), 25);
}

void TestSplit::rootFile_readsWellFormedLinesOnly_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("roots86"); // root and key
    QTest::addColumn<QStringList>("roots98");
    QTest::addColumn<bool>("malformed");
    QTest::addRow("both versions")
        << "# header\n86\tg\t王\tkey-name\thhsh\t𤣩 ⺩\n98\tg\t五\tcharacter\n"_ba
        << QStringList { u"王g"_s } << QStringList { u"五g"_s } << false;
    // Each line but the last breaks one rule: the key z, an unknown kind, a key of two letters, an
    // unknown version, too few fields, an empty root. The good line at the end shows that reading
    // goes on, and that bad lines alone raise no error while a root is left.
    QTest::addRow("bad lines left out")
        << "86\tz\t王\tkey-name\n86\tg\t王\tnone\n86\tgg\t王\troot\n87\tg\t王\troot\n86\tg\n"
           "86\tg\t\troot\n86\tf\t土\tkey-name\n"_ba
        << QStringList { u"土f"_s } << QStringList() << false;
    // An exact repeat is dropped, but the same root on another key is an entry of its own with its
    // own card.
    QTest::addRow("a root twice on a key, once on another")
        << "86\ti\t氵\troot\n86\ti\t氵\troot\n86\tu\t氵\troot\n"_ba
        << QStringList { u"氵i"_s, u"氵u"_s } << QStringList() << false;
    QTest::addRow("comments only") << "# nothing\n\n"_ba << QStringList() << QStringList() << true;
    QTest::addRow("empty") << QByteArray() << QStringList() << QStringList() << true;
    // The _ba suffix takes the literal's length, so the zero byte and what follows it remain in
    // the data; a QByteArray made from a plain char pointer would end there.
    QTest::addRow("not text") << "\xff\xfe\x00\x01"_ba << QStringList() << QStringList() << true;
}

// The lookups of 王 and 氵 near the end apply only to the rows that contain them, so each is guarded
// by its own if. The card expected for 氵 is 0xF0000 plus its code point 0x6C35, which is why it
// doesn't depend on the root's place in the file.
void TestSplit::rootFile_readsWellFormedLinesOnly()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, roots86);
    QFETCH(QStringList, roots98);
    QFETCH(bool, malformed);
    QString error;
    const split::RootFile file = split::RootFile::fromBytes(text, &error);
    // An empty result and an error message must go together: a file without a single usable root
    // is malformed, whatever the cause.
    QCOMPARE(file.isEmpty(), malformed);
    QCOMPARE(error.isEmpty(), !malformed);
    for (const bool is86 : { true, false }) {
        QStringList read;
        QSet<QString> cards;
        for (const split::KeyRoot &root : file.roots(is86)) {
            read << root.root + root.key;
            // A card each, the same root on two keys too, that finds its own root again.
            QVERIFY2(!cards.contains(root.card), qPrintable(root.root + root.key));
            cards.insert(root.card);
            // Compares the key, not the root, because with 氵 on both i and u only the key shows
            // that a card led back to the right entry.
            QCOMPARE(file.rootOfCard(root.card, is86)->key, root.key);
        }
        // Lists are compared here, not sets, so the roots must also come back in the order of the
        // file.
        QCOMPARE(read, is86 ? roots86 : roots98);
    }
    // The other forms that are glyphs, not the decomposition data's numbers.
    if (const split::KeyRoot *king = file.find(u"王", true))
        QCOMPARE(king->forms, (QStringList { u"𤣩"_s, u"⺩"_s }));
    // A root's card is the same in each file; a key's card is the key's.
    if (const split::KeyRoot *water = file.find(u"氵", true))
        QCOMPARE(water->card, u"\U000F6C35"_s);
    // The two ends of the key range must survive the trip to a card and back.
    for (const QChar key : { u'a', u'y' })
        QCOMPARE(split::RootFile::keyOfCard(split::RootFile::cardOfKey(key)), key);
    QVERIFY(split::RootFile::cardOfKey(u'z').isEmpty());
    // An ordinary character is not a key's card and gives a null QChar, so a caller can tell the
    // two apart.
    QVERIFY(split::RootFile::keyOfCard(u"王").isNull());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSplit)
#include "tst_split.moc"
