// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/KZORShareFooterView.h"
#include "detail/RVQRCode.h"
#include "detail/RVSharePicture.h"
#include "kit/Device.h"
#include "store/KZORLinks.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Rows painted as one flat colour each, of the size the model's SizeHintRole gives.
class FlatRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Fills the whole item rectangle and draws no text, selection or focus frame, so one pixel
    // anywhere inside a row is enough to tell which row it is.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        painter->fillRect(option.rect, index.data(Qt::DecorationRole).value<QColor>());
    }
    // Takes the width from the model as well as the height. That is what lets a test have rows of
    // unequal width; the base class's hint, computed from text and font, plays no part.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        return index.data(Qt::SizeHintRole).toSize();
    }
};

// The hue moves 47 degrees per row and the brightness cycles through five steps, so neighbours
// differ clearly: row 3 has hue 141 and value 195, row 4 hue 188 and value 220. Colours repeat
// after 360 rows. Going through rgb() matters because QColor compares its colour model too, and an
// HSV colour would not equal the RGB one read from an image.
QColor rowColor(int row)
{
    return QColor(QColor::fromHsv((row * 47) % 360, 200, 120 + (row % 5) * 25).rgb());
}

// A list of rows in a window of its own; each row a colour of its own.
struct Table
{
    // The window has to be declared before the view, whose initializer takes its address as
    // parent. The window then deletes the view, so the struct has no destructor.
    QWidget window;
    QListView *view = new QListView(&window);
    QStandardItemModel model;

    explicit Table(const QList<QSize> &sizes, QSize viewSize = QSize(400, 300))
    {
        for (int row = 0; row < sizes.size(); ++row) {
            auto *item = new QStandardItem;
            item->setData(rowColor(row), Qt::DecorationRole);
            item->setData(sizes[row], Qt::SizeHintRole);
            // The model takes ownership of the item.
            model.appendRow(item);
        }
        view->setModel(&model);
        // A view does not own its delegate, so the view is given as parent to have it deleted.
        view->setItemDelegate(new FlatRowDelegate(view));
        // Without a frame the viewport starts at the view's own corner and has its full size.
        view->setFrameShape(QFrame::NoFrame);
        // Makes the scroll bar count in pixels instead of whole rows, which the test that scrolls
        // to 700 relies on.
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setGeometry(QRect(QPoint(0, 0), viewSize));
        window.resize(viewSize);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

// Takes a point in widget units and scales it to the image's own pixels, as pixelColor ignores the
// device pixel ratio. At a ratio of 2, the point (50, 15) reads the pixel (100, 30).
QColor pixelAt(const QImage &image, QPoint point)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(QPoint(qRound(point.x() * ratio), qRound(point.y() * ratio)));
}

// The image's size in widget units: 600 by 240 pixels at a ratio of 2 give 300 by 120. Expected
// sizes can then be written once for any screen scale.
QSize pointSize(const QImage &image)
{
    return (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
}

// The size is in widget units, so 320 by 100 at a ratio of 2 makes an image of 640 by 200 pixels.
// The format has an alpha channel, which lets a transparent fill stay transparent.
QImage flat(QSize size, const QColor &color, qreal ratio = 1)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(color);
    return image;
}

} // namespace

// The tests build lists, images or footers of known size and colour, have RVSharePicture turn them
// into pictures, and probe single pixels or compare whole images. Sizes and points are in widget
// units throughout, so the expectations hold on a scaled screen too.
class TestSharePicture : public QObject
{
    Q_OBJECT

private slots:
    // Sends standard paths to separate test locations, away from the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after each test function and each data row, also after a failure, so the idiom and
    // screen size set by the footer test cannot leak into the next one.
    void cleanup() { kit::Device::resetOverrides(); }
    void table_rowsStackedAsWideAsWidest();
    void table_longerThanView_everyRowOffsetKept();
    void table_veryLong_boundedWithLastStrip();
    void join_data();
    void join();
    void tablePicture_oneCanvasPaintsEveryPixel();
    void cropping_rectOfView();
    void footer_sizeAndFonts_data();
    void footer_sizeAndFonts();
    void qrCode_decodesToStorePage();
};

// The widest row gives the picture its width of 300, and the heights add up to 30 + 40 + 50 = 120.
// Rows start at 0, 30 and 70, so the probes at 15, 50 and 100 each fall within a different one.
void TestSharePicture::table_rowsStackedAsWideAsWidest()
{
    Table table({ QSize(100, 30), QSize(300, 40), QSize(200, 50) });
    const QImage picture = RVSharePicture::screenshot(table.view);
    QVERIFY(!picture.isNull());
    QVERIFY(picture.hasAlphaChannel());
    QCOMPARE(picture.devicePixelRatio(), table.view->devicePixelRatioF());
    QCOMPARE(pointSize(picture), QSize(300, 120));
    QCOMPARE(pixelAt(picture, QPoint(50, 15)), rowColor(0));
    QCOMPARE(pixelAt(picture, QPoint(250, 50)), rowColor(1));
    QCOMPARE(pixelAt(picture, QPoint(150, 100)), rowColor(2));
    // Right of a narrower row the picture stays clear... or the table's base, never another row.
    const QColor beside = pixelAt(picture, QPoint(250, 15));
    QVERIFY(beside != rowColor(1) && beside != rowColor(2));
}

void TestSharePicture::table_longerThanView_everyRowOffsetKept()
{
    QList<QSize> sizes;
    for (int row = 0; row < 60; ++row)
        sizes.append(QSize(400, 30));
    Table table(sizes, QSize(400, 200));
    // Sixty rows of 30 are 1800 high in a view of 200, so the scroll range ends at 1600 and 700 is
    // within reach. Row 23 covers 690 to 720 and is cut by the viewport's top edge.
    table.view->verticalScrollBar()->setValue(700);
    QCoreApplication::processEvents();
    const int offset = table.view->verticalScrollBar()->value();
    QVERIFY(offset > 0);
    const QImage picture = RVSharePicture::screenshot(table.view);
    QCOMPARE(pointSize(picture), QSize(400, 60 * 30));
    // Probes both ends of the list, far outside the viewport, and the rows around its top edge. A
    // picture made of what is visible, or one shifted by the scroll offset, would show other
    // colours here.
    for (int row : { 0, 1, 23, 24, 58, 59 })
        QCOMPARE(pixelAt(picture, QPoint(200, row * 30 + 15)), rowColor(row));
    // Pending events run first, so that a scroll change still in the queue would show up in the
    // comparison.
    QCoreApplication::processEvents();
    QCOMPARE(table.view->verticalScrollBar()->value(), offset);
}

void TestSharePicture::table_veryLong_boundedWithLastStrip()
{
    QList<QSize> sizes;
    for (int row = 0; row < 5000; ++row)
        sizes.append(QSize(400, 50));
    Table table(sizes);
    // The bound counts image pixels while row heights are in widget units, so the ratio is needed
    // to work out how many rows fit.
    const qreal ratio = table.view->devicePixelRatioF();
    const int bound = 5000;
    const QImage picture = RVSharePicture::tableScreenshot(table.view, bound);
    QVERIFY(!picture.isNull());
    QVERIFY2(picture.height() <= bound, qPrintable(QString::number(picture.height())));
    // As many whole rows as fit, then a strip that is none of them.
    const int rows = int((bound / ratio - 48) / 50);
    QCOMPARE(pixelAt(picture, QPoint(200, (rows - 1) * 50 + 25)), rowColor(rows - 1));
    const QColor strip = pixelAt(picture, QPoint(5, rows * 50 + 5));
    // Compared with the first row left out, which would be at this spot if the rows simply went
    // on.
    QVERIFY(strip != rowColor(rows));
    QCOMPARE(pointSize(picture).height(), rows * 50 + 48);

    // The default bound keeps a picture under what common viewers open.
    const QImage whole = RVSharePicture::screenshot(table.view);
    QVERIFY(whole.height() <= RVSharePicture::maximumTablePixelHeight);
    // Rounding down to whole rows loses less than 50 units, well within the 200 allowed. This
    // catches a picture that stays under the bound by leaving out far too much.
    QVERIFY(whole.height() > RVSharePicture::maximumTablePixelHeight - 200 * ratio);
    QCOMPARE(RVSharePicture::leftOutRowsText(4321),
        QStringLiteral("图片已达最大高度，其后 4321 行未画出"));
}

void TestSharePicture::join_data()
{
    // The middle picture is the same 320 by 100 in each case, so header and footer are wider or
    // narrower than that, or absent.
    QTest::addColumn<QSize>("header");
    QTest::addColumn<QSize>("footer");
    QTest::addColumn<qreal>("ratio");
    QTest::addRow("wider header is cut") << QSize(400, 40) << QSize(320, 60) << 1.0;
    QTest::addRow("wider header is cut, 2x") << QSize(400, 40) << QSize(320, 60) << 2.0;
    QTest::addRow("narrower footer leaves its strip clear")
        << QSize(320, 40) << QSize(200, 60) << 1.0;
    QTest::addRow("empty header takes no room") << QSize() << QSize(320, 60) << 1.0;
}

void TestSharePicture::join()
{
    QFETCH(QSize, header);
    QFETCH(QSize, footer);
    QFETCH(qreal, ratio);
    // A default QSize is -1 by -1 and counts as empty, so a null image stands for the absent
    // header. The height is set to 0 below for the same reason; using -1 would shift each offset
    // by one.
    const QImage headerPicture = header.isEmpty() ? QImage() : flat(header, Qt::red, ratio);
    // The table's picture is the first argument although it ends up in the middle, between header
    // and footer.
    const QImage joined = RVSharePicture::joinShareImages(
        flat(QSize(320, 100), Qt::green, ratio), headerPicture, flat(footer, Qt::blue, ratio));
    QCOMPARE(joined.devicePixelRatio(), ratio);
    const int headerHeight = header.isEmpty() ? 0 : header.height();
    // The width is the table's alone: a header of 400 is cut to 320, and a footer of 200 does not
    // narrow the result.
    QCOMPARE(pointSize(joined), QSize(320, headerHeight + 100 + footer.height()));
    if (headerHeight)
        QCOMPARE(pixelAt(joined, QPoint(319, 10)), QColor(Qt::red));
    // These probes sit right at the seams. With a header of 40, green must start at 40 and still
    // be there at 139, and blue must start at 140, so a gap or an overlap of one unit fails.
    QCOMPARE(pixelAt(joined, QPoint(0, headerHeight)), QColor(Qt::green));
    QCOMPARE(pixelAt(joined, QPoint(319, headerHeight + 99)), QColor(Qt::green));
    QCOMPARE(pixelAt(joined, QPoint(0, headerHeight + 100)), QColor(Qt::blue));
    // A footer of 200 does not reach the right edge, and the pixel there must be fully
    // transparent. A footer of 320 covers it and must be opaque.
    QCOMPARE(
        pixelAt(joined, QPoint(319, headerHeight + 100)).alpha(), footer.width() < 320 ? 0 : 255);
}

void TestSharePicture::tablePicture_oneCanvasPaintsEveryPixel()
{
    // Rows of three widths, a header wider than the table and a footer narrower: the one
    // canvas shows each where a join would, and everything else clear, never what the memory
    // held before.
    Table table({ QSize(100, 30), QSize(300, 40), QSize(200, 50) });
    const QImage header = flat(QSize(400, 20), Qt::red);
    // A plain widget that is not shown on screen; its window colour is what it paints.
    QWidget footer;
    QPalette palette = footer.palette();
    palette.setColor(QPalette::Window, Qt::blue);
    footer.setPalette(palette);
    footer.resize(200, 60);
    const QImage picture = RVSharePicture::tableSharePicture(table.view, header, &footer);
    QCOMPARE(picture.devicePixelRatio(), table.view->devicePixelRatioF());

    // Built by hand from the same numbers: the header takes 0 to 20, the rows start at 20, 50 and
    // 90, and the footer covers 140 to 200. The image carries the picture's ratio, so the painter
    // below works in widget units.
    QImage expected = flat(QSize(300, 20 + 120 + 60), Qt::transparent, picture.devicePixelRatio());
    QPainter painter(&expected);
    painter.fillRect(QRect(0, 0, 300, 20), Qt::red);
    painter.fillRect(QRect(0, 20, 100, 30), rowColor(0));
    painter.fillRect(QRect(0, 50, 300, 40), rowColor(1));
    painter.fillRect(QRect(0, 90, 200, 50), rowColor(2));
    painter.fillRect(QRect(0, 140, 200, 60), Qt::blue);
    painter.end();
    // Images of different formats are unequal even when their colours match, so the picture is
    // converted first. Comparing whole images covers the clear areas beside narrow rows and the
    // footer, which single probes could miss.
    QCOMPARE(picture.convertToFormat(expected.format()), expected);
}

void TestSharePicture::cropping_rectOfView()
{
    QWidget window;
    window.resize(300, 200);
    auto *left = new QLabel(&window);
    left->setAutoFillBackground(true);
    left->setStyleSheet(QStringLiteral("background: rgb(200, 30, 30)"));
    left->setGeometry(0, 0, 150, 200);
    auto *right = new QLabel(&window);
    right->setStyleSheet(QStringLiteral("background: rgb(30, 30, 200)"));
    right->setGeometry(150, 0, 150, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The crop runs from x = 100 to 200 over labels that meet at 150, so the seam lies at 50
    // inside it. The probes at 10 and 90 must fall on different labels; a crop taken from the
    // wrong corner would show one colour in both.
    const QImage crop = RVSharePicture::screenshotForCroppingRect(&window, QRect(100, 50, 100, 20));
    QCOMPARE(pointSize(crop), QSize(100, 20));
    QCOMPARE(pixelAt(crop, QPoint(10, 10)), QColor(200, 30, 30));
    QCOMPARE(pixelAt(crop, QPoint(90, 10)), QColor(30, 30, 200));
    // A rectangle with no width has no pixels, and the answer is a null image rather than an
    // error.
    QVERIFY(RVSharePicture::screenshotForCroppingRect(&window, QRect(10, 10, 0, 5)).isNull());
    QCOMPARE(pointSize(RVSharePicture::screenshot(&window)), QSize(300, 200));
}

void TestSharePicture::footer_sizeAndFonts_data()
{
    QTest::addColumn<kit::InterfaceIdiom>("idiom");
    QTest::addColumn<qreal>("screenWidth");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("titleSize");
    QTest::addColumn<int>("subTitleSize");
    // Both expected heights equal 35 percent of the width with the fraction dropped: 1000 gives
    // 350, and 375 gives 131.25, so 131.
    QTest::addRow("tablet, 1000 wide") << kit::InterfaceIdiom::pad << 1000.0 << 350 << 21 << 16;
    QTest::addRow("phone, 375 wide")
        << kit::InterfaceIdiom::phone << 375.0 << 131 << KZORShareFooterView::phoneTitleSize
        << KZORShareFooterView::phoneSubTitleSize;
}

void TestSharePicture::footer_sizeAndFonts()
{
    QFETCH(kit::InterfaceIdiom, idiom);
    QFETCH(qreal, screenWidth);
    QFETCH(int, height);
    QFETCH(int, titleSize);
    QFETCH(int, subTitleSize);
    // The overrides must be set before the footer is built, as its size and fonts are checked
    // straight afterwards with nothing in between to update them.
    kit::Device::setInterfaceIdiomOverride(idiom);
    kit::Device::setMainScreenSizeOverride(QSizeF(screenWidth, 800));
    const QImage code = shareQRCodeImage();
    // The footer comes back without a parent, so the pointer here has to delete it.
    const std::unique_ptr<KZORShareFooterView> footer(
        shareFooterView(code, shareQRCodeTitle(), shareSubTitleText()));
    QCOMPARE(footer->geometry(), QRect(0, 0, int(screenWidth), height));
    QCOMPARE(footer->shareTitle()->font().pixelSize(), titleSize);
    QCOMPARE(footer->shareSubTitle()->font().pixelSize(), subTitleSize);
    QCOMPARE(footer->shareTitle()->text(), QStringLiteral("长按识别二维码下载Qelvo"));
    QCOMPARE(footer->shareSubTitle()->text(), QStringLiteral("支持86版和98版，简体和繁体词库"));

    // Its picture: white, the whole size, with the QR code's dark modules inside.
    const QImage picture = RVSharePicture::screenshot(footer.get());
    QCOMPARE(pointSize(picture), QSize(int(screenWidth), height));
    QCOMPARE(pixelAt(picture, QPoint(2, 2)), QColor(Qt::white));
    const QRect code_area = footer->shareImage()->geometry();
    QVERIFY(code_area.height() > height / 2);
    bool dark = false;
    // Walks along the middle line of the QR code and stops at the first dark pixel. One is enough
    // to show that the code was painted and its area is not blank.
    for (int x = code_area.left(); x < code_area.right() && !dark; ++x)
        dark = pixelAt(picture, QPoint(x, code_area.center().y())).lightness() < 60;
    QVERIFY(dark);
}

// Reads the code back with a separate decoder, so an image that merely looks like a QR code does
// not pass. The test fails, and is not skipped, where the program is missing.
void TestSharePicture::qrCode_decodesToStorePage()
{
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    QVERIFY2(!zbarimg.isEmpty(), "zbarimg (Debian zbar-tools) is needed");
    QTemporaryDir dir;
    // Both texts go through the same file, each save replacing the one before, so the save has to
    // succeed or the decoder would read the earlier code.
    for (const QString &text : { KZORLinks::shared().storePageAddress,
             QStringLiteral("https://example.org/a/long/path?b=c&d=e&f=0123456789") }) {
        const QString path = dir.filePath(QStringLiteral("code.png"));
        QVERIFY(RVQRCode::image(text).save(path));
        QProcess zbar;
        // In raw mode the decoder prints the text without the symbol's type in front. It still
        // ends with a line break, which the trimming below removes.
        zbar.start(zbarimg, { QStringLiteral("--raw"), QStringLiteral("-q"), path });
        QVERIFY(zbar.waitForFinished(30000));
        QCOMPARE(zbar.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), text);
    }
    QVERIFY(RVQRCode::image(QString()).isNull());
    // A QR code holds at most 7089 characters, and only if all are digits, so 8000 letters cannot
    // fit. The result must then be a null image, not a shortened text.
    QVERIFY(RVQRCode::image(QString(8000, QLatin1Char('x'))).isNull());
}

QTEST_MAIN(TestSharePicture)
#include "tst_sharepicture.moc"
