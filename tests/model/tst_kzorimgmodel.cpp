// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "model/KZORImgModel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

namespace {

// The names are shared by the fixtures, the generator's output paths and the check of the built
// pictures, and the model looks for them in the bundle folder.
const QString k86Name = QStringLiteral("Qelvo-86-keyboard.ppm");
const QString k98Name = QStringLiteral("Qelvo-98-keyboard.ppm");
// Both sizes are tight: the 86 bottom row ends at 348 + 117 = 465 and the 98 one at 360 + 121 =
// 481, so a picture one pixel shorter loses that row.
const QSize k86Size(1200, 465);
const QSize k98Size(1238, 481);

// Every pixel of a fixture picture names its own coordinates, so a cut tells where it came
// from: red and green hold x and y modulo 256, blue their high parts.
QRgb encode(int x, int y)
{
    // Blue has four bits for each high part, so coordinates up to 4095 fit. For x = 1036, y = 222:
    // red is 1036 - 1024 = 12, green is 222 and blue is 4 << 4 = 64.
    return qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4) | (y >> 8));
}

QPoint decode(QRgb pixel)
{
    // Undoes encode(): red 12 and blue 64 give 12 | (4 << 8) = 1036, and green 222 with a zero low
    // half of blue gives 222.
    return { qRed(pixel) | ((qBlue(pixel) >> 4) << 8),
        qGreen(pixel) | ((qBlue(pixel) & 0xf) << 8) };
}

void writeCoordinatePicture(const QString &path, QSize size)
{
    // RGB32 keeps one QRgb per pixel, which is what allows the scan line to be written through a
    // QRgb pointer.
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = encode(x, y);
    }
    // PPM stores the 8-bit channels exactly. A lossy format would shift the values and decode()
    // would return wrong coordinates.
    QVERIFY(picture.save(path, "PPM"));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// QHash gives its keys in no fixed order, so they are sorted to compare with the A to Z list of
// lettersExcept().
QStringList sortedKeys(const QHash<QString, QImage> &map)
{
    QStringList keys = map.keys();
    keys.sort();
    return keys;
}

// Takes any number of letters in one string: "IOPKL" leaves 21 letters, and an empty string leaves
// all 26.
QStringList lettersExcept(const QString &missing)
{
    QStringList letters;
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        if (!missing.contains(QChar(c)))
            letters << QString(QChar(c));
    }
    return letters;
}

// A root table in the shape the picture tool reads, with made-up roots.
QStringList sampleRow(QChar letter)
{
    // Z has a dash for its region and both key names, and only its two captions are filled. In
    // both kinds of row, cell 3 is the 86 mnemonic and cell 5 the 98 one; the tests below change
    // cells by these indexes.
    if (letter == u'Z')
        return { QStringLiteral("Z"), QStringLiteral("—"), QStringLiteral("—"),
            QStringLiteral("学习键"), QStringLiteral("—"), QStringLiteral("学习键") };
    return { QString(letter), QStringLiteral("11"), QStringLiteral("口"),
        QStringLiteral("一二三四，五六"), QStringLiteral("田"), QStringLiteral("七八九十") };
}

QString tableText(const QList<QStringList> &rows)
{
    // The prose around the table makes the reader find where it starts and ends. Two tests edit
    // this text by exact match, one removing the rule line and one replacing "| Q |", so a change
    // in spacing here would leave their tables unaltered.
    QString text = QStringLiteral("# Roots\n\nSome prose before the table.\n\n"
                                  "| Key | Region | 86 key name | 86 mnemonic | 98 key name | "
                                  "98 mnemonic |\n|---|---|---|---|---|---|\n");
    for (const QStringList &row : rows)
        text += QStringLiteral("| ") + row.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
    return text + QStringLiteral("\nProse after the table.\n");
}

QList<QStringList> sampleRows()
{
    QList<QStringList> rows;
    // Keyboard order, not alphabetical, so tests find a letter's row with rowOf() instead of
    // working out its index.
    for (const QChar letter : QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM"))
        rows << sampleRow(letter);
    return rows;
}

// Compares the whole first cell and returns -1 if no row matches. Callers use the result as an
// index straight away, so the letter has to be in the table.
qsizetype rowOf(const QList<QStringList> &rows, QChar letter)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).first() == QString(letter))
            return i;
    }
    return -1;
}

struct GeneratorRun
{
    // Stays -1 unless the generator ran to a normal end, so a positive code means that it reported
    // a failure itself.
    int exitCode = -1;
    QString errors;
    QImage picture86;
    QImage picture98;
};

// Writes the table to a file, runs the generator on it and loads what it drew. The pictures are
// held in memory, so a second run in the same folder does not disturb the result of the first.
GeneratorRun runGenerator(const QString &table, const QString &folder)
{
    const QString tablePath = folder + QStringLiteral("/roots.md");
    writeFile(tablePath, table.toUtf8());
    const QString out86 = folder + QLatin1Char('/') + k86Name;
    const QString out98 = folder + QLatin1Char('/') + k98Name;
    // Removes the pictures of an earlier run, which could otherwise be taken for the output of a
    // run that drew nothing.
    QFile::remove(out86);
    QFile::remove(out98);

    QProcess process;
    // QELVO_BIN_DIR must be a string literal, because it is joined to the program name at compile
    // time.
    process.start(QStringLiteral(QELVO_BIN_DIR "/qelvo_keyboard_gen"),
        { QStringLiteral("--roots"), tablePath, QStringLiteral("--output86"), out86,
            QStringLiteral("--output98"), out98 });
    GeneratorRun run;
    // A program that cannot start, crashes or takes longer than a minute returns the untouched
    // result: code -1 and two null pictures.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    // Loading a file that does not exist gives a null QImage, which is how callers see that no
    // picture was written.
    run.picture86 = QImage(out86);
    run.picture98 = QImage(out98);
    return run;
}

// The bounding box of the pixels in which two pictures of one size differ.
QRect differingArea(const QImage &a, const QImage &b)
{
    // Starts as a null rectangle, which uniting leaves out, so the first differing pixel sets the
    // area. Pixels (500, 100) and (510, 90) give x from 500 to 510 and y from 90 to 100; equal
    // pictures leave it empty.
    QRect area;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

// Covers the two ends of the keyboard pictures. The first tests put coordinate pictures in a
// temporary folder, point QELVO_BUNDLE_DIR at it and check which rectangle the model cuts for each
// letter. The later ones check the pictures from the build and run the generator as a separate
// process on small tables, comparing its pictures and error text. Since the model finds its folder
// through the environment, the variable has to be set before a map is first read, and cleanup()
// clears it between tests.
class TestKZORImgModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void cutsTheKeyRectangle_data();
    void cutsTheKeyRectangle();
    void lookUp_takesUpperCaseLettersOnly();
    void maps_areCutOnFirstReadEachOnItsOwn_data();
    void maps_areCutOnFirstReadEachOnItsOwn();
    void unusablePicture_givesEmptyMaps_data();
    void unusablePicture_givesEmptyMaps();
    void undersizedPicture_dropsKeysThatDoNotFit_data();
    void undersizedPicture_dropsKeysThatDoNotFit();

    void builtPictures_holdEveryKey();
    void generator_drawsEachRowInsideItsKey_data();
    void generator_drawsEachRowInsideItsKey();
    void generator_readsTableVariants_data();
    void generator_readsTableVariants();
    void generator_rejectsBrokenTable_data();
    void generator_rejectsBrokenTable();

private:
    // Points the bundle at a fresh folder holding coordinate pictures of the given sizes.
    void useBundle(const QTemporaryDir &dir, QSize size86 = k86Size, QSize size98 = k98Size);
};

void TestKZORImgModel::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// Qt Test calls this after every test function and every data row, so no model looks into a
// temporary folder that is already gone.
void TestKZORImgModel::cleanup()
{
    qunsetenv("QELVO_BUNDLE_DIR");
}

void TestKZORImgModel::useBundle(const QTemporaryDir &dir, QSize size86, QSize size98)
{
    QVERIFY(dir.isValid());
    // An invalid size, such as a default QSize(), means that this picture is not written, which
    // leaves room for a test to put its own file there or none.
    if (size86.isValid())
        writeCoordinatePicture(dir.filePath(k86Name), size86);
    if (size98.isValid())
        writeCoordinatePicture(dir.filePath(k98Name), size98);
    qputenv("QELVO_BUNDLE_DIR", QFile::encodeName(dir.path()));
}

void TestKZORImgModel::cutsTheKeyRectangle_data()
{
    QTest::addColumn<bool>("is86");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QRect>("rectangle");

    // The origins are spelled out as numbers instead of being taken from keyRect(), so an error in
    // the model's own table cannot hide itself.
    QTest::addRow("86 Q, top left") << true << "Q" << QRect(0, 81, 109, 117);
    QTest::addRow("86 W, after a step of 121") << true << "W" << QRect(121, 81, 109, 117);
    // 607 is 4 × 121 + 123. Five even steps of 121 would give 605, so this row catches a layout
    // that assumes equal spacing.
    QTest::addRow("86 Y, after a step of 123") << true << "Y" << QRect(607, 81, 109, 117);
    QTest::addRow("86 M, end of the bottom row") << true << "M" << QRect(821, 348, 109, 117);
    QTest::addRow("98 Q, top left") << false << "Q" << QRect(0, 83, 113, 121);
    QTest::addRow("98 L, end of the middle row") << false << "L" << QRect(1036, 222, 113, 121);
    // 847 + 113 = 960 and 360 + 121 = 481, the exclusive right and bottom edges.
    QTest::addRow("98 M, ends at 960, 481") << false << "M" << QRect(847, 360, 113, 121);
}

void TestKZORImgModel::cutsTheKeyRectangle()
{
    QFETCH(bool, is86);
    QFETCH(QString, letter);
    QFETCH(QRect, rectangle);
    QTemporaryDir dir;
    useBundle(dir);

    KZORImgModel model;
    const QImage key = model.image(letter, is86);
    QCOMPARE(key.size(), rectangle.size());
    QCOMPARE(key.devicePixelRatio(), 1.0);
    // The colour at each corner tells where in the picture it came from. QRect's right and bottom
    // are inclusive, so for 86 Q the last pixel must decode to (108, 197), from 0 + 109 - 1 and 81
    // + 117 - 1.
    QCOMPARE(decode(key.pixel(0, 0)), rectangle.topLeft());
    QCOMPARE(decode(key.pixel(key.width() - 1, key.height() - 1)), rectangle.bottomRight());
    QCOMPARE(decode(key.pixel(key.width() - 1, 0)), rectangle.topRight());
    // The QChar overload has to find the same key as the QString one.
    QCOMPARE(model.image(letter.at(0), is86), key);
}

void TestKZORImgModel::lookUp_takesUpperCaseLettersOnly()
{
    QTemporaryDir dir;
    useBundle(dir);

    KZORImgModel model;
    QCOMPARE(sortedKeys(model.image86Dict()), lettersExcept({}));
    QCOMPARE(sortedKeys(model.image98Dict()), lettersExcept({}));
    // Nothing is folded to upper case, trimmed to its first letter or normalised: the last entry
    // is the full-width Q, a different character from "Q".
    for (const QString &other :
        { QStringLiteral("q"), QStringLiteral("m"), QStringLiteral("1"), QStringLiteral(","),
            QStringLiteral(""), QStringLiteral("QW"), QStringLiteral("Ｑ") }) {
        QVERIFY2(model.image(other, true).isNull(), qPrintable(other));
        QVERIFY2(model.image(other, false).isNull(), qPrintable(other));
    }
    QVERIFY(model.image(QChar(u'q'), true).isNull());
}

void TestKZORImgModel::maps_areCutOnFirstReadEachOnItsOwn_data()
{
    QTest::addColumn<bool>("read86First");
    QTest::addRow("86 read first") << true;
    QTest::addRow("98 read first") << false;
}

void TestKZORImgModel::maps_areCutOnFirstReadEachOnItsOwn()
{
    QFETCH(bool, read86First);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("QELVO_BUNDLE_DIR", QFile::encodeName(dir.path()));

    // Made while the bundle is still empty: if it cut anything now, its maps would stay empty.
    KZORImgModel model;
    useBundle(dir);
    // Both lambdas ask the model again on each call, so every use below is a new read and not a
    // look at a saved result.
    auto first = [&] { return read86First ? model.image86Dict() : model.image98Dict(); };
    auto second = [&] { return read86First ? model.image98Dict() : model.image86Dict(); };

    const QImage key = first().value(QStringLiteral("K"));
    QCOMPARE(first().size(), 26);
    // With both pictures gone, another cut would find nothing. A map that still has 26 keys must
    // have been kept, and an empty second map shows that it had not been cut before.
    QVERIFY(QFile::remove(dir.filePath(k86Name)));
    QVERIFY(QFile::remove(dir.filePath(k98Name)));

    // The first map was kept; the other one was never cut along with it.
    QCOMPARE(first().size(), 26);
    QCOMPARE(first().value(QStringLiteral("K")), key);
    QCOMPARE(second().size(), 0);
}

void TestKZORImgModel::unusablePicture_givesEmptyMaps_data()
{
    // When present is false no file is made and contents is ignored, which separates a missing
    // file from an empty one.
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("contents");

    QTest::addRow("missing") << false << QByteArray();
    QTest::addRow("empty file") << true << QByteArray();
    QTest::addRow("text file") << true << QByteArray("no picture here\n");
    // The length is given explicitly so that exactly the eight signature bytes are used.
    QTest::addRow("PNG signature only") << true << QByteArray("\x89PNG\r\n\x1a\n", 8);
    // The header promises 1238 by 481 pixels, large enough for either version, so the missing
    // pixel data is the reason to refuse it and not the size.
    QTest::addRow("PPM header without pixels") << true << QByteArray("P6\n1238 481\n255\n");
}

void TestKZORImgModel::unusablePicture_givesEmptyMaps()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    // Two invalid sizes keep useBundle() from writing pictures, but it still points the model at
    // the folder.
    useBundle(dir, QSize(), QSize());
    if (present) {
        writeFile(dir.filePath(k86Name), contents);
        writeFile(dir.filePath(k98Name), contents);
    }

    KZORImgModel model;
    QVERIFY(model.image86Dict().isEmpty());
    QVERIFY(model.image98Dict().isEmpty());
    QVERIFY(model.image(QStringLiteral("A"), true).isNull());
    QVERIFY(model.image(QStringLiteral("A"), false).isNull());
}

void TestKZORImgModel::undersizedPicture_dropsKeysThatDoNotFit_data()
{
    QTest::addColumn<bool>("is86");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("dropped");

    // P reaches the right edge of both pictures, so losing one column costs that key alone.
    QTest::addRow("86 one pixel narrow") << true << QSize(1199, 465) << "P";
    QTest::addRow("86 one pixel short") << true << QSize(1200, 464) << "ZXCVBNM";
    QTest::addRow("98 one pixel narrow") << false << QSize(1237, 481) << "P";
    QTest::addRow("98 one pixel short") << false << QSize(1238, 480) << "ZXCVBNM";
    // M ends exactly at 960 and still fits, while the keys farther right do not; L, for example,
    // only begins at 1036.
    QTest::addRow("98 as wide as M reaches") << false << QSize(960, 481) << "IOPKL";
    // The top row starts at y = 83, so a picture 83 pixels high ends just where the keys would
    // begin.
    QTest::addRow("98 title band only") << false << QSize(1238, 83) << "QWERTYUIOPASDFGHJKLZXCVBNM";
}

void TestKZORImgModel::undersizedPicture_dropsKeysThatDoNotFit()
{
    QFETCH(bool, is86);
    QFETCH(QSize, size);
    QFETCH(QString, dropped);
    QTemporaryDir dir;
    // Only the version under test gets the odd size; the other keeps its full size for the last
    // check.
    useBundle(dir, is86 ? size : k86Size, is86 ? k98Size : size);

    KZORImgModel model;
    const QHash<QString, QImage> &map = is86 ? model.image86Dict() : model.image98Dict();
    QCOMPARE(sortedKeys(map), lettersExcept(dropped));
    // A key is either whole or absent: those that remain must not be clipped or scaled to the
    // smaller picture.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        QCOMPARE(it.value().size(), is86 ? QSize(109, 117) : QSize(113, 121));
    // The other version's picture is whole.
    QCOMPARE((is86 ? model.image98Dict() : model.image86Dict()).size(), 26);
}

void TestKZORImgModel::builtPictures_holdEveryKey()
{
    // Reads the pictures that the build made, not fixtures, so this test depends on the resource
    // folder being filled first.
    const QString resources = QDir::cleanPath(QStringLiteral(QELVO_RESOURCE_DIR));
    qputenv("QELVO_BUNDLE_DIR", QFile::encodeName(resources));

    KZORImgModel model;
    for (const bool is86 : { true, false }) {
        // Brought to one pixel format so that the size and colour checks do not depend on how the
        // file was loaded.
        const QImage picture = QImage(resources + QLatin1Char('/') + (is86 ? k86Name : k98Name))
                                   .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), is86 ? k86Size : k98Size);
        const QHash<QString, QImage> &map = is86 ? model.image86Dict() : model.image98Dict();
        QCOMPARE(map.size(), 26);

        // Each key fills its rectangle exactly: on every side that borders the rest of the
        // picture the colour changes right at the rectangle's edge.
        for (const auto &key : KZORImgModel::keyOrigins) {
            const QRect rect = KZORImgModel::keyRect(QChar(char16_t(key.letter)), is86);
            const QPoint mid = rect.center();
            // Each pair is a point just outside and one just inside the middle of a side. A
            // rectangle that is off by one pixel puts both points on the same side of the key's
            // edge, where they would normally have the same colour.
            const std::pair<QPoint, QPoint> edges[] = {
                { { rect.left() - 1, mid.y() }, { rect.left(), mid.y() } },
                { { rect.right() + 1, mid.y() }, { rect.right(), mid.y() } },
                { { mid.x(), rect.top() - 1 }, { mid.x(), rect.top() } },
                { { mid.x(), rect.bottom() + 1 }, { mid.x(), rect.bottom() } },
            };
            for (const auto &[outside, inside] : edges) {
                // Keys at the border of the picture have no neighbour on that side: for 86 Q the
                // left outside point has x = -1 and is skipped.
                if (picture.rect().contains(outside)) {
                    QVERIFY2(picture.pixel(outside) != picture.pixel(inside),
                        qPrintable(QStringLiteral("%1 %2: no edge at %3,%4")
                                       .arg(is86 ? 86 : 98)
                                       .arg(QChar(char16_t(key.letter)))
                                       .arg(inside.x())
                                       .arg(inside.y())));
                }
            }
        }
        // Begins empty for each version, so a key is compared only with keys of the same keyboard.
        // QImage compares by content, and two equal keys would mean that one place was cut or
        // drawn twice.
        QList<QImage> seen;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const QString which = QStringLiteral("%1 %2").arg(is86 ? 86 : 98).arg(it.key());
            // Dark pixels are the letter, number, root and verse on a light key face.
            int ink = 0;
            const QImage key = it.value().convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < key.height(); ++y) {
                for (int x = 0; x < key.width(); ++x)
                    ink += qGray(key.pixel(x, y)) < 110 ? 1 : 0;
            }
            // Catches a key face that was drawn without its text.
            QVERIFY2(ink > 400, qPrintable(which + QStringLiteral(": %1 ink pixels").arg(ink)));
            QVERIFY2(!seen.contains(key), qPrintable(which + QStringLiteral(" repeats a key")));
            seen << key;
        }
    }
}

void TestKZORImgModel::generator_drawsEachRowInsideItsKey_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<bool>("change86");
    QTest::addRow("86 G") << "G" << true;
    QTest::addRow("98 P, at the right edge") << "P" << false;
    QTest::addRow("86 Z, the learning key") << "Z" << true;
}

void TestKZORImgModel::generator_drawsEachRowInsideItsKey()
{
    QFETCH(QString, letter);
    QFETCH(bool, change86);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    QList<QStringList> rows = sampleRows();
    // The unchanged table gives the picture that the second run is measured against.
    const GeneratorRun plain = runGenerator(tableText(rows), dir.path());
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(plain.picture86.size(), k86Size);
    QCOMPARE(plain.picture98.size(), k98Size);

    // A different verse on one key of one version changes that key of that picture only.
    rows[rowOf(rows, letter.at(0))][change86 ? 3 : 5] = QStringLiteral("乙丙丁");
    const GeneratorRun changed = runGenerator(tableText(rows), dir.path());
    QCOMPARE(changed.exitCode, 0);
    const QRect key = KZORImgModel::keyRect(letter.at(0), change86);
    const QRect area = change86 ? differingArea(plain.picture86, changed.picture86)
                                : differingArea(plain.picture98, changed.picture98);
    // Without this check a generator that ignored the changed cell would pass, as an empty area
    // shows no change outside the key.
    QVERIFY(!area.isEmpty());
    QVERIFY2(key.contains(area),
        qPrintable(QStringLiteral("changed %1,%2 %3x%4")
                       .arg(area.x())
                       .arg(area.y())
                       .arg(area.width())
                       .arg(area.height())));
    // The other version must stay identical pixel for pixel, which fails if the generator mixes up
    // the 86 and 98 columns.
    QCOMPARE(change86 ? changed.picture98 : changed.picture86,
        change86 ? plain.picture98 : plain.picture86);
}

void TestKZORImgModel::generator_readsTableVariants_data()
{
    QTest::addColumn<QString>("table");
    const QString plain = tableText(sampleRows());

    // The header puts the region last and the 98 mnemonic first, and its rule line carries
    // alignment colons. Columns therefore have to be found by their names and not by their
    // position.
    QString reordered = QStringLiteral("| 98 mnemonic | Key | 86 key name | 86 mnemonic | "
                                       "98 key name | Region |\n|:---|---|---|---|---|---:|\n");
    for (const QStringList &row : sampleRows()) {
        reordered
            += QStringList { row[5], row[0], row[2], row[3], row[4], row[1] }.join(QLatin1Char('|'))
            + QLatin1Char('\n');
    }
    QTest::addRow("columns in another order, no outer pipes") << reordered;
    // A copy, because replace() changes the string in place and plain is needed again for the next
    // row.
    QString crlf = plain;
    QTest::addRow("CRLF line ends") << crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QTest::addRow("lower-case keys")
        << QString(plain).replace(QStringLiteral("| Q |"), QStringLiteral("| q |"));
}

void TestKZORImgModel::generator_readsTableVariants()
{
    QFETCH(QString, table);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // The usual table is drawn in the same run of the test, so the variants are compared with the
    // generator's present output and no stored picture has to be kept up to date.
    const GeneratorRun expected = runGenerator(tableText(sampleRows()), dir.path());
    QCOMPARE(expected.exitCode, 0);
    const GeneratorRun variant = runGenerator(table, dir.path());
    QVERIFY2(variant.exitCode == 0, qPrintable(variant.errors));
    QCOMPARE(variant.picture86, expected.picture86);
    QCOMPARE(variant.picture98, expected.picture98);
}

void TestKZORImgModel::generator_rejectsBrokenTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("message");

    QList<QStringList> rows = sampleRows();
    // The indexes are taken from the intact table. They stay right for the copies below because
    // each case makes its own copy and spoils one thing in it.
    const qsizetype m = rowOf(rows, u'M');
    const qsizetype g = rowOf(rows, u'G');

    QTest::addRow("no table") << QStringLiteral("# Roots\n\nNothing here.\n") << "no root table";
    QTest::addRow("header without its rule")
        << tableText(rows).remove(QStringLiteral("|---|---|---|---|---|---|\n")) << "|---|";

    QList<QStringList> without = rows;
    without.removeAt(m);
    QTest::addRow("no row for M") << tableText(without) << "key M";

    QList<QStringList> shortRow = rows;
    shortRow[m].removeLast();
    QTest::addRow("row with a cell missing") << tableText(shortRow) << "expected 6 cells, found 5";

    QList<QStringList> twice = rows;
    // The second G goes to the end, after all 26 letters have been read, so the message has to
    // come from the repeated key and not from a missing one.
    twice << sampleRow(u'G');
    QTest::addRow("G listed twice") << tableText(twice) << "key G already has a row";

    QList<QStringList> badRegion = rows;
    badRegion[g][1] = QStringLiteral("61");
    QTest::addRow("region out of range") << tableText(badRegion) << "region \"61\"";

    QList<QStringList> noName = rows;
    // A dash counts as no name. For Z the same dash is accepted, as the sample table shows, so the
    // rule depends on the letter.
    noName[g][4] = QStringLiteral("—");
    QTest::addRow("G without its 98 key name") << tableText(noName) << "key G has no 98 key name";

    QList<QStringList> noVerse = rows;
    // Z may go without key names but not without its caption.
    noVerse[rowOf(rows, u'Z')][3].clear();
    QTest::addRow("Z without its caption") << tableText(noVerse) << "key Z has no 86 mnemonic";

    QList<QStringList> badKey = rows;
    badKey[g][0] = QStringLiteral("G1");
    QTest::addRow("key not a letter") << tableText(badKey) << "key \"G1\"";
}

void TestKZORImgModel::generator_rejectsBrokenTable()
{
    QFETCH(QString, table);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    const GeneratorRun run = runGenerator(table, dir.path());
    // Greater than zero, not just different from it: -1 would mean that the generator crashed,
    // hung or never started, which is no proper refusal.
    QVERIFY(run.exitCode > 0);
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    // A rejected table must leave no picture behind; runGenerator() removed any older ones, so a
    // loaded picture could only come from this run.
    QVERIFY(run.picture86.isNull());
    QVERIFY(run.picture98.isNull());
}

// No GUI application is needed here, since QImage works without one and the drawing of text
// happens in the generator's own process.
QTEST_GUILESS_MAIN(TestKZORImgModel)
#include "tst_kzorimgmodel.moc"
