// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "StrokePacker.h"
#include "strokes/StrokePack.h"
#include "strokes/StrokesCommand.h"

#include "StrokeFixture.h"
#include "support/ProgramRun.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtEndian>
#include <QtTest/QtTest>

#include <sys/stat.h>

using strokes::PathCommand;
using strokes::StrokeGlyph;
using strokes::StrokePack;
using strokes::StrokePath;

// QtTest keeps a row's values as QVariant, so addColumn and QFETCH take a StrokePath only once it
// is declared as a metatype. The declaration has to stand at global scope, before its first use as
// a column type.
Q_DECLARE_METATYPE(StrokePath)

namespace {

// Fills the points from the front, without a bound check: the caller gives as many as the op
// takes, one for M and L, two for Q, three for C and none for Z.
PathCommand command(char op, std::initializer_list<QPointF> points)
{
    PathCommand made;
    made.op = op;
    size_t i = 0;
    for (const QPointF &point : points)
        made.points[i++] = point;
    return made;
}

// The data of a character of one straight stroke.
QByteArray lineGlyphData()
{
    // Reports no failure of its own: the callers check that the result is not empty before they
    // damage it. A failing QVERIFY returns no value, so it could not stand in a function that
    // returns bytes.
    StrokeGlyph glyph;
    glyph.strokes
        = { { command('M', { { 1, 2 } }), command('L', { { 3, 4 } }), command('Z', {}) } };
    // One median per stroke, here through the same two points as the stroke's path. The radical
    // strokes stay empty, so the encoded data ends in a count of 0, which the corrupt rows
    // overwrite.
    glyph.medians = { QPolygonF { QPointF(1, 2), QPointF(3, 4) } };
    QString error;
    return StrokePack::encodeGlyph(glyph, &error);
}

// Gives empty bytes when the file cannot be opened, so a missing fixture shows as a failed
// comparison or parse in the caller.
QByteArray fixtureFile(const QString &name)
{
    QFile file(QStringLiteral(QELVO_FIXTURE_DIR "/strokes/package/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Follows stroke data from SVG path text through the packer and the pack reader to the pictures
// that the command writes. initTestCase makes one tarball and one pack that the later tests share;
// a test that needs damaged bytes changes a copy. The command is run both in this process, with
// buffers for its output, and as the built program.
class TestStrokes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls a slot whose name ends in _data first, then the slot of the same name without
    // it once for each row. Renaming one of a pair without the other leaves the test without its
    // rows.
    void parseSvgPath_data();
    void parseSvgPath();
    void parseSvgPath_refuses_data();
    void parseSvgPath_refuses();
    void packer_roundTripsFixtureExactly();
    void packer_refusesPackage_data();
    void packer_refusesPackage();
    void packer_leavesOutBrokenCharacter();
    void reader_refusesTruncatedPack();
    void reader_refusesDamagedIndex_data();
    void reader_refusesDamagedIndex();
    void reader_refusesCorruptCharacter_data();
    void reader_refusesCorruptCharacter();
    void reader_survivesEveryDamagedByte();
    void command_writesStripOfFrames_data();
    void command_writesStripOfFrames();
    void command_failures_data();
    void command_failures();
    void program_answers_data();
    void program_answers();
    void program_marksEachFramesNewStroke_data();
    void program_marksEachFramesNewStroke();
    void program_writesToStandardOutput();
    void command_output_data();
    void command_output();

private:
    using Run = ProgramRun;
    // Runs the program's `qelvo strokes` with the fixture's pack, in a home of its own, with
    // no display and no runtime folder, as in a terminal reached over ssh.
    Run strokesProgram(const QStringList &arguments);

    // Input of the packer tests, which also take the expected integrity from it.
    QByteArray m_tarball;
    // Input of the reader and command tests; strokesProgram also writes it to disk for the built
    // program.
    QByteArray m_pack;
    // Lives as long as the test object, so the bundle and pictures in it outlast a single test or
    // row. A test that checks for a picture must first remove the one an earlier row left.
    PrivateHome m_home;
};

// Runs before every other slot, the _data ones included, so rows may be built from m_tarball and
// m_pack. When a check fails here, QtTest runs none of the tests.
void TestStrokes::initTestCase()
{
    // Sends the standard paths of this process to test locations, away from the user's own files.
    // The built program is a separate process and gets its surroundings from strokesProgram
    // instead.
    QStandardPaths::setTestModeEnabled(true);
    m_tarball = fixtureTarball();
    QVERIFY2(!m_tarball.isEmpty(), "tar could not pack the fixture");
    // Packs the fixture through a tarball of its own, so this runs tar a second time.
    m_pack = fixturePack();
    QVERIFY(!m_pack.isEmpty());
}

void TestStrokes::parseSvgPath_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<StrokePath>("expected");

    QTest::addRow("move, line, close")
        << "M 1 2 L 3 4 Z"
        << StrokePath { command('M', { { 1, 2 } }), command('L', { { 3, 4 } }), command('Z', {}) };
    QTest::addRow("quadratic") << "M 0 0 Q 10 20 30 40"
                               << StrokePath { command('M', { { 0, 0 } }),
                                      command('Q', { { 10, 20 }, { 30, 40 } }) };
    QTest::addRow("cubic") << "M 0 0 C 1 2 3 4 5 6 Z"
                           << StrokePath { command('M', { { 0, 0 } }),
                                  command('C', { { 1, 2 }, { 3, 4 }, { 5, 6 } }),
                                  command('Z', {}) };
    // A number may end at a comma, a space, a command letter or the minus sign of the next number,
    // and a command letter may touch the numbers on both sides.
    QTest::addRow("negative and fractional, commas, no spaces")
        << "M-12.5,900L3.25 -119Z"
        << StrokePath { command('M', { { -12.5, 900 } }), command('L', { { 3.25, -119 } }),
               command('Z', {}) };
    // A second M after Z starts a new subpath within the same stroke; the result stays one flat
    // list of six commands.
    QTest::addRow("two subpaths") << "M 1 1 L 2 2 Z M 5 5 L 6 6 Z"
                                  << StrokePath { command('M', { { 1, 1 } }),
                                         command('L', { { 2, 2 } }), command('Z', {}),
                                         command('M', { { 5, 5 } }), command('L', { { 6, 6 } }),
                                         command('Z', {}) };
}

void TestStrokes::parseSvgPath()
{
    QFETCH(QString, text);
    QFETCH(StrokePath, expected);
    QString error;
    const auto path = strokes::parseSvgPath(text, &error);
    QVERIFY2(path, qPrintable(error));
    // The sizes must agree before the loop, which indexes both lists by the expected one.
    QCOMPARE(path->size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Compared apart from the points so that a failure prints the two letters; the
        // whole-command check below names just the index.
        QCOMPARE(path->at(i).op, expected[i].op);
        QVERIFY2(path->at(i) == expected[i], qPrintable(QString::number(i)));
    }
}

// Much of this is valid SVG. The parser takes the absolute commands M, L, Q, C and Z, and has to
// refuse the rest instead of skipping it, since a dropped command would give a wrong stroke
// without a word.
void TestStrokes::parseSvgPath_refuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("empty") << "";
    QTest::addRow("only spaces") << "   ";
    QTest::addRow("relative move") << "m 1 2 l 3 4 z";
    // The lower case letter comes after a good M, so checking the first command alone would not
    // catch it.
    QTest::addRow("relative after absolute") << "M 1 2 l 3 4";
    QTest::addRow("arc") << "M 1 2 A 5 5 0 0 1 10 10";
    QTest::addRow("horizontal") << "M 1 2 H 5";
    QTest::addRow("smooth curve") << "M 1 2 S 3 4 5 6";
    QTest::addRow("not starting with M") << "L 1 2 Z";
    QTest::addRow("missing number") << "M 1";
    QTest::addRow("curve short of a point") << "M 1 2 C 1 2 3 4";
    // M takes two numbers, which leaves the 3 belonging to no command.
    QTest::addRow("extra number") << "M 1 2 3 L 4 5";
    QTest::addRow("not a number") << "M 1 x L 2 3";
    // Qt's own text-to-double conversion accepts "inf" and "nan", so a parser that relies on it
    // has to refuse these two words itself.
    QTest::addRow("infinite") << "M 1 inf";
    QTest::addRow("not a number word") << "M nan 1";
    // The letter is the fullwidth form U+FF2C, which looks like L but is another character.
    QTest::addRow("letter outside Latin") << "M 1 2 Ｌ 3 4";
}

void TestStrokes::parseSvgPath_refuses()
{
    QFETCH(QString, text);
    QString error;
    QVERIFY(!strokes::parseSvgPath(text, &error));
    QVERIFY(!error.isEmpty());
}

// Checks the pack twice: against the fixture's JSON as glyphFromJson reads it, then against values
// written out here. The second check catches an error in reading the JSON, which would be the same
// on both sides of the first.
void TestStrokes::packer_roundTripsFixtureExactly()
{
    const strokes::PackedStrokes packed = strokes::packStrokePackage(
        m_tarball, strokes::tarballIntegrity(m_tarball), QStringLiteral("converted for a test"));
    QVERIFY2(packed.error.isEmpty(), qPrintable(packed.error));
    QCOMPARE(packed.characters, 2);
    QVERIFY(packed.skipped.isEmpty());
    QCOMPARE(packed.licence, fixtureFile(QStringLiteral("ARPHICPL.TXT")));

    QString error;
    const StrokePack pack = StrokePack::fromBytes(packed.pack, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pack.size(), 2);
    QCOMPARE(pack.notice(), QStringLiteral("converted for a test"));
    // The pack is looked up by single characters: neither a file or folder name from the tarball
    // nor a string of two packed characters may match.
    QVERIFY(!pack.contains(u"package"));
    QVERIFY(!pack.contains(u"口十"));

    for (const QString &character : { QStringLiteral("口"), QStringLiteral("十") }) {
        const auto expected
            = strokes::glyphFromJson(fixtureFile(character + QStringLiteral(".json")), &error);
        QVERIFY2(expected, qPrintable(error));
        const auto glyph = pack.glyph(character);
        QVERIFY(glyph);
        QCOMPARE(glyph->strokeCount(), expected->strokeCount());
        for (int i = 0; i < glyph->strokeCount(); ++i) {
            QVERIFY(glyph->strokes[i] == expected->strokes[i]);
            QCOMPARE(glyph->medians[i], expected->medians[i]);
        }
        QCOMPARE(glyph->radicalStrokes, expected->radicalStrokes);
    }
    // The fixture's values as written in its file, fractions included.
    const auto square = pack.glyph(u"口");
    // Indexes below are stroke, then command, then point. For Q, points[1] is the end of the curve
    // after its one control point; for C the end is points[2].
    QCOMPARE(square->strokeCount(), 3);
    QCOMPARE(square->strokes[0][2].op, 'Q');
    // Halves and quarters must come back exactly, so storing coordinates as whole numbers would
    // fail here.
    QCOMPARE(square->strokes[0][2].points[1], QPointF(260, 200.5));
    QCOMPARE(square->strokes[1][2].op, 'C');
    QCOMPARE(square->strokes[1][2].points[2], QPointF(770.25, 600));
    QCOMPARE(square->medians[1].last(), QPointF(750, 240.75));
    // The parentheses round the list keep its commas from splitting the arguments of the QCOMPARE
    // macro.
    QCOMPARE(square->radicalStrokes, (QList<int> { 0, 1, 2 }));
    const auto cross = pack.glyph(u"十");
    QCOMPARE(cross->strokes[1][2].points[0], QPointF(540, -50));
    // A character may have no radical strokes, and reads back with an empty list and not as a
    // failure.
    QVERIFY(cross->radicalStrokes.isEmpty());
}

// With pinnedIntegrity the expected integrity is that of the good tarball, so changed bytes fail
// at that check. Without it the integrity is taken from the damaged bytes themselves, which lets
// them through to the decompression that has to refuse them.
void TestStrokes::packer_refusesPackage_data()
{
    QTest::addColumn<QByteArray>("tarball");
    QTest::addColumn<bool>("pinnedIntegrity");
    QTest::addColumn<QString>("reason");

    // Flips a single bit in the middle; length and both ends stay as they were.
    QByteArray changed = m_tarball;
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x01);
    QTest::addRow("one byte changed") << changed << true << "integrity mismatch";
    QTest::addRow("truncated") << m_tarball.first(m_tarball.size() / 2) << true
                               << "integrity mismatch";
    QTest::addRow("not gzip, integrity of its own")
        << QByteArray("plain text") << false << "does not decompress";
    // A gzip stream ends with eight bytes of checksum and length. Cutting 30 takes those and the
    // end of the compressed data.
    QTest::addRow("cut gzip, integrity of its own")
        << m_tarball.first(m_tarball.size() - 30) << false << "does not decompress";
}

void TestStrokes::packer_refusesPackage()
{
    QFETCH(QByteArray, tarball);
    QFETCH(bool, pinnedIntegrity);
    QFETCH(QString, reason);
    const QByteArray integrity = strokes::tarballIntegrity(pinnedIntegrity ? m_tarball : tarball);
    const strokes::PackedStrokes packed
        = strokes::packStrokePackage(tarball, integrity, QStringLiteral("notice"));
    QVERIFY2(packed.error.contains(reason), qPrintable(packed.error));
    // A refusal gives no partial pack beside the error.
    QVERIFY(packed.pack.isEmpty());
}

void TestStrokes::packer_leavesOutBrokenCharacter()
{
    // A copy of the fixture with a third character whose path does not parse.
    QTemporaryDir dir;
    // The folder keeps the name "package", so the new tarball has the same layout as the
    // fixture's.
    const QString package = dir.filePath(QStringLiteral("package"));
    QVERIFY(QDir().mkpath(package));
    for (const QString &name :
        QDir(QStringLiteral(QELVO_FIXTURE_DIR "/strokes/package")).entryList(QDir::Files)) {
        QVERIFY(QFile::copy(
            QStringLiteral(QELVO_FIXTURE_DIR "/strokes/package/") + name, package + u'/' + name));
    }
    QFile broken(package + QStringLiteral("/丁.json"));
    // The median is well formed and matches the one stroke in number, so the relative arc in the
    // path is the fault that gets the character left out.
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(R"({"strokes": ["M 1 2 a 3 4 0 0 1 5 6"], "medians": [[[1, 2], [5, 6]]]})");
    // Closing writes the buffered bytes out before tar, another process, reads the file.
    broken.close();
    QProcess tar;
    // The tarball is written beside the packed folder and not inside it, so tar does not meet its
    // own output.
    tar.start(QStringLiteral("tar"),
        { QStringLiteral("czf"), dir.filePath(QStringLiteral("p.tgz")), QStringLiteral("-C"),
            dir.path(), QStringLiteral("package") });
    QVERIFY(tar.waitForFinished() && tar.exitCode() == 0);
    QFile file(dir.filePath(QStringLiteral("p.tgz")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray tarball = file.readAll();

    const strokes::PackedStrokes packed = strokes::packStrokePackage(
        tarball, strokes::tarballIntegrity(tarball), QStringLiteral("notice"));
    // One bad character is no error of the package: it is listed in skipped, and the other two are
    // still packed.
    QVERIFY(packed.error.isEmpty());
    QCOMPARE(packed.characters, 2);
    QCOMPARE(packed.skipped.size(), 1);
    // An entry in skipped begins with the character concerned.
    QVERIFY(packed.skipped.first().startsWith(QStringLiteral("丁")));
    const StrokePack pack = StrokePack::fromBytes(packed.pack, nullptr);
    QVERIFY(!pack.contains(u"丁"));
    QVERIFY(pack.glyph(u"口"));
}

void TestStrokes::reader_refusesTruncatedPack()
{
    // Every cut of the file is refused whole, or, where the cut falls on the end of a
    // character's data, still reads every character exactly or refuses it.
    for (qsizetype size = 0; size < m_pack.size(); ++size) {
        QString error;
        // Takes every proper prefix, from no bytes at all to one byte short, and expects an empty
        // pack and an error text for each.
        const StrokePack pack = StrokePack::fromBytes(m_pack.first(size), &error);
        QVERIFY2(pack.isEmpty(), qPrintable(QString::number(size)));
        QVERIFY(!error.isEmpty());
    }

    // From a file, with one line on standard error.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Qelvo_strokes.bin"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte short is the cut hardest to notice: the index is whole and just the last
    // character's data falls short.
    file.write(m_pack.first(m_pack.size() - 1));
    file.close();
    // Has to be set before the call that warns. It also makes the test fail if the warning does
    // not come.
    QTest::ignoreMessage(QtWarningMsg, "stroke data refused: truncated data");
    const StrokePack pack(path);
    QVERIFY(pack.isEmpty());
    QVERIFY(!pack.glyph(u"口"));
    // The text after the colon is left open, as the reason for a missing file differs with system
    // and language.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^stroke data unreadable: ")));
    QVERIFY(StrokePack(dir.filePath(QStringLiteral("missing.bin"))).isEmpty());
}

void TestStrokes::reader_refusesDamagedIndex_data()
{
    QTest::addColumn<QByteArray>("pack");
    const QByteArray data = lineGlyphData();
    // A failed check in a _data function stops it there, so no row is built on empty data.
    QVERIFY(!data.isEmpty());
    QString error;
    const QString notice = QStringLiteral("n");
    // The two entries are given in code point order, 十 (U+5341) before 口 (U+53E3), and the index
    // has to be in that order.
    const QByteArray good = StrokePack::build(notice, { { U'十', data }, { U'口', data } });
    QCOMPARE(StrokePack::fromBytes(good, &error).size(), 2);

    // The index follows the magic, the notice with its length and the count: per character its
    // code point, offset and byte count.
    const qsizetype index = 8 + 4 + notice.toUtf8().size() + 4;
    // An entry is three little-endian 32-bit numbers, 12 bytes. With the one-byte notice the index
    // starts at 8 + 4 + 1 + 4 = 17, so entry 1, field 2 lies at 17 + 12 + 8 = 37. Each call
    // changes a fresh copy of the good pack.
    const auto changed = [&](qsizetype entry, qsizetype field, quint32 value) {
        QByteArray pack = good;
        qToLittleEndian(value, pack.data() + index + entry * 12 + field * 4);
        return pack;
    };
    // Both entries now say U+5341: the code points must rise strictly, not merely never fall.
    QTest::addRow("same character twice") << changed(1, 0, quint32(U'十'));
    // The first entry becomes U+53E4, one above the second.
    QTest::addRow("out of order") << changed(0, 0, quint32(U'口') + 1);
    // Unicode ends at U+10FFFF. The value still keeps the order, so a check of the order alone
    // would let it pass.
    QTest::addRow("past the last code point") << changed(1, 0, quint32(0x110000));
    // Claims one byte more than the second character has, the smallest overrun there is.
    QTest::addRow("data past the end") << changed(1, 2, quint32(data.size()) + 1);
}

void TestStrokes::reader_refusesDamagedIndex()
{
    QFETCH(QByteArray, pack);
    QString error;
    const StrokePack read = StrokePack::fromBytes(pack, &error);
    // One bad entry refuses the whole pack, so the untouched 十 cannot be had from it either.
    QVERIFY2(read.isEmpty(), qPrintable(QString::number(read.size())));
    QVERIFY(!error.isEmpty());
    QVERIFY(!read.glyph(u"十"));
}

void TestStrokes::reader_refusesCorruptCharacter_data()
{
    QTest::addColumn<QByteArray>("data");
    QString error;
    const QByteArray good = lineGlyphData();
    QVERIFY(!good.isEmpty());
    // The undamaged data must decode, or the rows below could be refused for some other reason
    // than the damage each one makes.
    QVERIFY(StrokePack::decodeGlyph(good, &error));

    // Byte 2 holds the first command, byte 5 the second (after M's point, a byte per coordinate).
    QByteArray relative = good;
    relative[2] = 'm';
    QTest::addRow("relative command") << relative;
    QByteArray arc = good;
    arc[5] = 'A';
    QTest::addRow("arc command") << arc;
    QByteArray startsWithLine = good;
    startsWithLine[2] = 'L';
    QTest::addRow("path not starting with M") << startsWithLine;
    // Byte 0 is the number of strokes; the rest of the data stays as it was.
    QTest::addRow("no strokes") << QByteArray(1, '\0') + good.mid(1);
    QTest::addRow("cut short") << good.first(good.size() - 2);
    QTest::addRow("trailing byte") << good + 'x';
    // The last byte is the number of radical strokes, 0 in the good data. Set to 1, it promises an
    // index that does not follow.
    QByteArray radical = good;
    radical[radical.size() - 1] = 1;
    QTest::addRow("radical stroke without its index") << radical;
    // The glyph has one stroke, so 0 is the one index in range.
    QTest::addRow("radical stroke out of range") << radical + char(5);
    // Both indexes are 0 and in range; what is wrong is that two radical strokes are claimed for a
    // glyph of one stroke.
    QByteArray twice = good;
    twice[twice.size() - 1] = 2;
    QTest::addRow("more radical strokes than strokes") << twice + char(0) + char(0);
    // Every byte after the stroke count has its top bit set, so a number read from there finds no
    // last byte.
    QTest::addRow("endless number") << good.first(1) + QByteArray(12, char(0xff));
}

void TestStrokes::reader_refusesCorruptCharacter()
{
    QFETCH(QByteArray, data);
    QString error;
    // Asks the decoder directly first, then goes through a pack, where the same refusal has to
    // turn into a warning.
    QVERIFY(!StrokePack::decodeGlyph(data, &error));
    QVERIFY(!error.isEmpty());

    // In a pack, the character gives nothing and one warning line.
    const StrokePack pack = StrokePack::fromBytes(
        StrokePack::build(QStringLiteral("n"), { { U'口', data } }), &error);
    // Building and opening the pack do not look into a character's data: the character counts as
    // present until glyph() decodes it. One corrupt character therefore does not cost the others.
    QVERIFY(pack.contains(u"口"));
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^stroke data of 口 refused: ")));
    QVERIFY(!pack.glyph(u"口"));
}

void TestStrokes::reader_survivesEveryDamagedByte()
{
    // Whatever one byte becomes, reading never crashes and never returns strokes that break
    // the glyph's own promises.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!stroke data)")));
    for (qsizetype at = 0; at < m_pack.size(); ++at) {
        // The three masks flip the lowest bit, the highest bit and all eight. Each differs from
        // zero, so the byte changes every time.
        for (const char flip : { char(0x01), char(0x80), char(0xff) }) {
            QByteArray damaged = m_pack;
            damaged[at] = char(damaged[at] ^ flip);
            const StrokePack pack = StrokePack::fromBytes(damaged, nullptr);
            for (const QString &character : { QStringLiteral("口"), QStringLiteral("十") }) {
                // Keeps the refusals, which can come thousands of times here, out of the log. The
                // former handler is put back before the checks, since a failing check returns at
                // once and would leave the silent one installed.
                QtMessageHandler previous = qInstallMessageHandler(
                    [](QtMsgType, const QMessageLogContext &, const QString &) {});
                const auto glyph = pack.glyph(character);
                qInstallMessageHandler(previous);
                // Refused is a good answer, and so is not found, as when the damage hit the
                // character's code point in the index.
                if (!glyph)
                    continue;
                // What does decode may differ from the fixture, but must keep what users of a
                // glyph rely on: one median per stroke, paths that start with M, known commands
                // and radical indexes within the strokes.
                QCOMPARE(glyph->medians.size(), glyph->strokes.size());
                for (const StrokePath &path : glyph->strokes) {
                    QVERIFY(!path.isEmpty());
                    QCOMPARE(path.first().op, 'M');
                    for (const PathCommand &c : path)
                        QVERIFY(PathCommand::pointCount(c.op) >= 0);
                }
                for (const int stroke : glyph->radicalStrokes)
                    QVERIFY(stroke >= 0 && stroke < glyph->strokeCount());
            }
        }
    }
}

void TestStrokes::command_writesStripOfFrames_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("dark");
    // One frame per stroke: 口 has three in the fixture and 十 two. Without --size a frame is 160
    // pixels wide.
    QTest::addRow("口, light") << "口" << QStringList {} << 3 << 160 << false;
    QTest::addRow("十, dark, small")
        << "十" << QStringList { "--dark", "--size", "64" } << 2 << 64 << true;
}

void TestStrokes::command_writesStripOfFrames()
{
    QFETCH(QString, character);
    QFETCH(QStringList, options);
    QFETCH(int, frames);
    QFETCH(int, size);
    QFETCH(bool, dark);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("frames.png"));
    const StrokePack pack = StrokePack::fromBytes(m_pack, nullptr);
    QBuffer output;
    QBuffer error;
    output.open(QIODevice::WriteOnly);
    error.open(QIODevice::WriteOnly);
    QCOMPARE(strokes::runStrokesCommand(
                 QStringList { character, "-o", file } + options, pack, &output, &error),
        0);
    QVERIFY(error.data().isEmpty());
    const QImage picture(file);
    QVERIFY(!picture.isNull());
    // A row of square frames with a gap around each.
    QCOMPARE(picture.height(), size + 16);
    // The gap is 8 pixels. For 口 that makes 8 + 3 * 168 = 512 wide and 160 + 16 = 176 high; for 十
    // at size 64, 8 + 2 * 72 = 152 wide and 80 high.
    QCOMPARE(picture.width(), 8 + frames * (size + 8));
    // The corner pixel lies in the gap, where nothing is drawn.
    const QRgb background = picture.pixel(0, 0);
    QCOMPARE(qGray(background) < 128, dark);

    // Each frame holds more ink than the one before it: one stroke more each time.
    QList<int> ink;
    for (int frame = 0; frame < frames; ++frame) {
        int count = 0;
        const int left = 8 + frame * (size + 8);
        for (int y = 8; y < 8 + size; ++y) {
            for (int x = left; x < left + size; ++x) {
                // A pixel counts as ink when its grey is more than 100 of 255 away from the
                // background, so faint lines and soft edges stay out of the count on light and
                // dark alike.
                if (qAbs(qGray(picture.pixel(x, y)) - qGray(background)) > 100)
                    ++count;
            }
        }
        ink.append(count);
    }
    for (int frame = 1; frame < frames; ++frame)
        QVERIFY2(ink[frame] > ink[frame - 1], qPrintable(QString::number(frame)));
}

// Exit code 2 stands for a wrong call, and 1 for a right one that could not be carried out: no
// data for the character, or a file that cannot be written.
void TestStrokes::command_failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addRow("no data") << QStringList { "好", "-o", "OUT" } << 1
                             << "qelvo strokes: 没有“好”的笔顺数据";
    QTest::addRow("phrase") << QStringList { "口十", "-o", "OUT" } << 2
                            << "qelvo strokes: 一次写一个字";
    QTest::addRow("no output") << QStringList { "口" } << 2 << "用法：";
    QTest::addRow("no character") << QStringList { "-o", "OUT" } << 2 << "用法：";
    QTest::addRow("-o without file")
        << QStringList { "口", "-o" } << 2 << "qelvo strokes: -o 后面缺少值";
    QTest::addRow("unknown option")
        << QStringList { "口", "--huge", "-o", "OUT" } << 2 << "qelvo strokes: 未知选项 --huge";
    QTest::addRow("size too small")
        << QStringList { "口", "--size", "3", "-o", "OUT" } << 2 << "--size";
    QTest::addRow("unwritable") << QStringList { "口", "-o", "NOWHERE/x.png" } << 1
                                << "qelvo strokes: 无法写入 ";
}

void TestStrokes::command_failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // Fills in this run's paths, which the rows could not know. QFETCH gave a copy, so the row
    // itself keeps its placeholder.
    arguments.replaceInStrings(QStringLiteral("OUT"), dir.filePath(QStringLiteral("out.png")));
    // The folder "none" is never made, so the write fails whatever rights the user has.
    arguments.replaceInStrings(QStringLiteral("NOWHERE"), dir.filePath(QStringLiteral("none")));
    const StrokePack pack = StrokePack::fromBytes(m_pack, nullptr);
    QBuffer output;
    QBuffer error;
    output.open(QIODevice::WriteOnly);
    error.open(QIODevice::WriteOnly);
    QCOMPARE(strokes::runStrokesCommand(arguments, pack, &output, &error), exitCode);
    QVERIFY2(QString::fromUtf8(error.data()).contains(message), error.data().constData());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.png"))));
}

// The column "standing" says what is at the output path beforehand; empty means nothing. An empty
// message matches any error text, so the rows with exit code 0 do not check it.
void TestStrokes::command_output_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("standing");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("message");
    QTest::addRow("jpg") << "out.jpg" << QString() << 0 << QByteArray("jpeg") << QString();
    QTest::addRow("over a regular file") << "out.png"
                                         << "file" << 0 << QByteArray("png") << QString();
    // Qt reads GIF but cannot write it. This counts as a wrong call, hence 2, and leaves no file
    // behind.
    QTest::addRow("a format that cannot be written")
        << "out.gif" << QString() << 2 << QByteArray() << "写不了 .gif 格式的图片";
    // Opening a FIFO for writing waits until someone reads from it, so a command that just opened
    // the path would hang here.
    QTest::addRow("a FIFO") << "out.png"
                            << "FIFO" << 1 << QByteArray() << "它是命名管道，不是普通文件";
    QTest::addRow("a folder") << "out.png"
                              << "folder" << 1 << QByteArray() << "它是文件夹，不是普通文件";
}

void TestStrokes::command_output()
{
    QFETCH(QString, name);
    QFETCH(QString, standing);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, format);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (standing == u"file") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("an earlier picture");
    } else if (standing == u"FIFO") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    } else if (standing == u"folder") {
        QVERIFY(QDir().mkdir(path));
    }
    const StrokePack pack = StrokePack::fromBytes(m_pack, nullptr);
    QBuffer output;
    QBuffer error;
    output.open(QIODevice::WriteOnly);
    error.open(QIODevice::WriteOnly);
    QCOMPARE(strokes::runStrokesCommand({ "口", "-o", path }, pack, &output, &error), exitCode);
    QVERIFY2(QString::fromUtf8(error.data()).contains(message), error.data().constData());
    const QFileInfo info(path);
    if (exitCode == 0) {
        QImageReader reader(path, QByteArray());
        // Takes the format from the content and not the name, so a PNG written under the name
        // out.jpg would fail.
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), format);
        QCOMPARE(reader.read().width(), 8 + 3 * (160 + 8));
    } else if (standing.isEmpty()) {
        QVERIFY(!info.exists());
    } else {
        // What stood there stands there still.
        QCOMPARE(info.isDir(), standing == u"folder");
        struct stat status
        {
        };
        // lstat looks at the entry itself without opening it, which for a FIFO could block.
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status), 0);
        QCOMPARE(S_ISFIFO(status.st_mode), standing == u"FIFO");
    }
    // Nothing left beside it.
    const QStringList left
        = exitCode != 0 && standing.isEmpty() ? QStringList() : QStringList { name };
    // System has to be asked for, or Qt leaves the FIFO out of the list; Hidden brings up
    // temporary files whose names start with a dot.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        left);
}

TestStrokes::Run TestStrokes::strokesProgram(const QStringList &arguments)
{
    const QString bundle = m_home.path(QStringLiteral("bundle"));
    QDir().mkpath(bundle);
    QFile pack(bundle + QStringLiteral("/Qelvo_strokes.bin"));
    // Written at the first call and reused later, which works because m_pack does not change after
    // initTestCase.
    if (!pack.exists() && pack.open(QIODevice::WriteOnly)) {
        pack.write(m_pack);
        pack.close();
    }
    QProcessEnvironment environment = terminalEnvironment(m_home);
    // Points the program to the folder with the fixture's pack, so its answers do not depend on
    // stroke data installed on the machine.
    environment.insert(QStringLiteral("QELVO_BUNDLE_DIR"), bundle);
    return runProgram(builtProgram(), QStringList { "strokes" } + arguments, environment);
}

void TestStrokes::program_answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    // Follows the message in each row with exit code 2. The texts are compared whole, so a change
    // to the usage line has to be made here as well.
    const QString usage
        = "用法：qelvo strokes [-h] CHARACTER -o FILE.png [--size PIXELS] [--dark]\n";
    // Nothing but the picture: no word of the command's, none of Qt's.
    QTest::addRow("written") << QStringList { "口", "-o", "OUT" } << 0 << QString();
    // The call was right, so the message comes without the usage line.
    QTest::addRow("no stroke data")
        << QStringList { "好", "-o", "OUT" } << 1 << "qelvo strokes: 没有“好”的笔顺数据\n";
    // More than one character is a usage fault, whether they have stroke data or not.
    QTest::addRow("two characters") << QStringList { "口十", "-o", "OUT" } << 2
                                    << "qelvo strokes: 一次写一个字，“口十”有 2 个字\n" + usage;
    QTest::addRow("letters") << QStringList { "abc", "-o", "OUT" } << 2
                             << "qelvo strokes: 一次写一个字，“abc”有 3 个字\n" + usage;
    QTest::addRow("two arguments") << QStringList { "口", "十", "-o", "OUT" } << 2
                                   << "qelvo strokes: 一次写一个字，多出了“十”\n" + usage;
    QTest::addRow("empty character")
        << QStringList { "", "-o", "OUT" } << 2 << "qelvo strokes: 缺少要写的字\n" + usage;
    QTest::addRow("no output") << QStringList { "口" } << 2
                               << "qelvo strokes: 缺少 -o：要把图片写到哪个文件\n" + usage;
    QTest::addRow("unknown option") << QStringList { "口", "--huge", "-o", "OUT" } << 2
                                    << "qelvo strokes: 未知选项 --huge\n" + usage;
}

void TestStrokes::program_answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    const QString file = m_home.path(QStringLiteral("out.png"));
    // The home is shared between rows: without this, the picture from the row "written" would
    // still be there for the failing ones.
    QFile::remove(file);
    arguments.replaceInStrings(QStringLiteral("OUT"), file);
    const Run run = strokesProgram(arguments);
    QCOMPARE(run.error, error);
    QCOMPARE(run.status, exitCode);
    // An image that cannot be loaded has width 0, so one comparison covers both cases: 512 when
    // written, 0 when there must be no file.
    QCOMPARE(QImage(file).width(), exitCode == 0 ? 8 + 3 * (160 + 8) : 0);
}

void TestStrokes::program_marksEachFramesNewStroke_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addRow("light") << false;
    QTest::addRow("dark") << true;
}

void TestStrokes::program_marksEachFramesNewStroke()
{
    QFETCH(bool, dark);
    const QString file = m_home.path(QStringLiteral("marked.png"));
    QStringList arguments { "口", "--size", "100", "-o", file };
    if (dark)
        arguments.append("--dark");
    const Run run = strokesProgram(arguments);
    QVERIFY2(run.status == 0, qPrintable(run.error));
    // One fixed format, whatever the file was stored in, so that pixels can be compared as plain
    // values.
    const QImage picture = QImage(file).convertToFormat(QImage::Format_RGB32);
    constexpr int size = 100;
    constexpr int gap = 8;
    constexpr int frames = 3;
    // 8 + 3 * 108 = 332.
    QCOMPARE(picture.width(), gap + frames * (size + gap));
    const QRgb background = picture.pixel(0, 0);
    // Blue must lead red by more than 80 and green by more than 30. A grey has equal channels and
    // so can never count as marked, in either theme.
    const auto marked = [](QRgb pixel) {
        return qBlue(pixel) > qRed(pixel) + 80 && qBlue(pixel) > qGreen(pixel) + 30;
    };
    const auto differs = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b))
            > 30;
    };

    // Per frame, the marked points with x counted from the frame's left edge. y needs no shift, as
    // the frames stand in one row.
    QList<QList<QPoint>> newStroke(frames);
    for (int frame = 0; frame < frames; ++frame) {
        const int left = gap + frame * (size + gap);
        // A border around the frame, apart from the gap, which is the background.
        for (int y = gap + 2; y < gap + size - 2; y += 7) {
            // The border may fall on the frame's first column or on the one before it.
            QVERIFY2(differs(picture.pixel(left - 1, y), background)
                    || differs(picture.pixel(left, y), background),
                qPrintable(QStringLiteral("no border at frame %1, y %2").arg(frame).arg(y)));
            // Four pixels left of the frame is the middle of the gap, which has to be the
            // background exactly.
            QCOMPARE(picture.pixel(left - gap / 2, y), background);
        }
        for (int y = gap + 1; y < gap + size - 1; ++y) {
            for (int x = left + 1; x < left + size - 1; ++x) {
                if (marked(picture.pixel(x, y)))
                    newStroke[frame].append(QPoint(x - left, y));
            }
        }
        // Without a least number of marked pixels, the comparison below would prove nothing for a
        // frame that marks none.
        QVERIFY2(newStroke[frame].size() > 50, qPrintable(QString::number(frame)));
    }
    // What one frame marks is plain ink in the next: only the newest stroke is marked.
    for (int frame = 0; frame + 1 < frames; ++frame) {
        // The same point of the character lies 108 pixels further right in the next frame: frame 0
        // starts at 8, frame 1 at 116.
        const int nextLeft = gap + (frame + 1) * (size + gap);
        int stillMarked = 0;
        for (const QPoint &point : newStroke[frame]) {
            if (marked(picture.pixel(nextLeft + point.x(), point.y())))
                ++stillMarked;
        }
        // Up to a tenth may still be marked, which leaves room for places where the next stroke
        // covers the one before.
        QVERIFY2(stillMarked < newStroke[frame].size() / 10,
            qPrintable(QStringLiteral("frame %1: %2 of %3 still marked")
                           .arg(frame + 1)
                           .arg(stillMarked)
                           .arg(newStroke[frame].size())));
    }
}

void TestStrokes::program_writesToStandardOutput()
{
    // "-" is the standard output, never a file of that name.
    const QString bundle = m_home.path(QStringLiteral("bundle"));
    // Also puts the pack into the bundle folder, so this test works when it is run alone.
    QVERIFY(strokesProgram({ "口", "-o", m_home.path(QStringLiteral("first.png")) }).status == 0);
    QProcess qelvo;
    QProcessEnvironment environment = terminalEnvironment(m_home);
    environment.insert(QStringLiteral("QELVO_BUNDLE_DIR"), bundle);
    qelvo.setProcessEnvironment(environment);
    // A file called "-" would be made in the working directory, which is where the last check
    // looks for it.
    qelvo.setWorkingDirectory(bundle);
    qelvo.start(builtProgram(), { "strokes", "口", "-o", "-" });
    QVERIFY(qelvo.waitForFinished(60000));
    QCOMPARE(qelvo.exitCode(), 0);
    // The output must be the PNG from its first byte: a line of text printed ahead of it would
    // keep it from loading and give width 0.
    QCOMPARE(QImage::fromData(qelvo.readAllStandardOutput(), "png").width(), 8 + 3 * (160 + 8));
    QVERIFY(!QFile::exists(QDir(bundle).filePath(QStringLiteral("-"))));
}

// The moc output is included below because the class with Q_OBJECT is declared in this .cpp and
// not in a header; it has to come after the class.
QTEST_MAIN(TestStrokes)
#include "tst_strokes.moc"
