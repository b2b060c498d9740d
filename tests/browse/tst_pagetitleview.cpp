// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "browse/RVPageTitleView.h"
#include "store/KZORInterfaceStyle.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QtTest/QtTest>

#include <cmath>

namespace {

// The layout rows count on the total width of these five titles: more than 250 and 360 pixels, so
// that those strips scroll, and less than 790, so that an 800 pixel strip has bare background at
// its right end.
const QStringList categories = { "86版", "86一级简码", "86二级简码", "86三级编码", "86四级编码" };

// Keeps the view along with the index, so a test can check that the strip passes itself to its
// delegate.
struct RecordingDelegate : RVPageTitleViewDelegate
{
    QList<QPair<RVPageTitleView *, int>> taps;
    void pageTitleViewDidSelectTitle(RVPageTitleView *titleView, int index) override
    {
        taps.append({ titleView, index });
    }
};

// A strip at the top of a shown window, as the home screens place it.
struct Strip
{
    QWidget window;
    RVPageTitleView *view;
    RecordingDelegate delegate;

    explicit Strip(int width, const QStringList &titles = categories,
        const QPalette &palette = QApplication::palette())
        : view(new RVPageTitleView(QRect(0, 0, width, 40), titles, &window))
    {
        // Set after the view has been built, so the strip receives the palette from its window as
        // a change and has to follow it.
        window.setPalette(palette);
        view->setDelegate(&delegate);
        window.resize(width, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // The colour the label draws its text with.
    QColor color(int index) const
    {
        const QLabel *label = view->titleLabels().at(index);
        return label->palette().color(label->foregroundRole());
    }
    int offset() const { return view->scrollView()->horizontalScrollBar()->value(); }
};

using RGB = QList<qreal>;

// Compares fractions of full intensity, because blends fall between whole levels. The tolerance of
// 1e-4 is about 0.03 of a level: wide enough for the colour's 16-bit storage, but too narrow to
// take 83 for 82.75. The expected list needs three entries, and the colour must be opaque.
bool sameColor(const QColor &actual, const RGB &expected)
{
    return qAbs(actual.redF() - expected[0] / 255) < 1e-4
        && qAbs(actual.greenF() - expected[1] / 255) < 1e-4
        && qAbs(actual.blueF() - expected[2] / 255) < 1e-4 && actual.alphaF() == 1;
}

QString describe(const QColor &color)
{
    return QString("(%1, %2, %3)")
        .arg(color.redF() * 255)
        .arg(color.greenF() * 255)
        .arg(color.blueF() * 255);
}

// The two ends of every blend in the light appearance, as red, green and blue from 0 to 255.
const RGB normal = { 85, 85, 85 };
const RGB selected = { 255, 82, 0 };

// The contrast ratio of two colours as the web's accessibility guidelines define it: 1 to 21.
qreal contrast(const QColor &a, const QColor &b)
{
    // Each channel is made linear before weighting. White against black gives 1.05 / 0.05 = 21,
    // and a colour against itself gives 1. Taking the lighter one on top makes the order of the
    // arguments irrelevant.
    const auto luminance = [](const QColor &color) {
        const auto linear
            = [](qreal c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF())
            + 0.0722 * linear(color.blueF());
    };
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Rounds the edges and not the width, so neighbours that share an edge still meet. A frame from
// 10.4 to 30.8 becomes 10 to 31, 21 wide, and the next one starts at 31; rounding its width of
// 20.4 alone would leave a gap of one pixel.
QRect rounded(const QRectF &frame)
{
    const int left = qRound(frame.left());
    const int top = qRound(frame.top());
    return QRect(left, top, qRound(frame.right()) - left, qRound(frame.bottom()) - top);
}

// Takes off the 10 pixels of padding on each side, which leaves the indicator as wide as the text.
// A label at x 100 and 80 wide gives x 110 and width 60, in the bottom two rows of the 40 pixel
// strip.
QRectF indicatorUnder(const QRectF &label)
{
    return QRectF(label.x() + 10, 38, label.width() - 20, 2);
}

} // namespace

class TestPageTitleView : public QObject
{
    Q_OBJECT

private slots:
    // Test mode keeps the standard paths away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void titles_measuredTextPlusPadding_data();
    void titles_measuredTextPlusPadding();
    void lines_followPalette_data();
    void lines_followPalette();
    void unselectedTitles_readableInEitherAppearance_data();
    void unselectedTitles_readableInEitherAppearance();
    void tap_selectsTitleAndTellsDelegate_data();
    void tap_selectsTitleAndTellsDelegate();
    void tap_afterDelegateObjectIsGone_stillSelects();
    void followContentScroll_movesIndicatorAndBlendsColours_data();
    void followContentScroll_movesIndicatorAndBlendsColours();
    void followContentScroll_bringsTargetTowardsMiddle_data();
    void followContentScroll_bringsTargetTowardsMiddle();
};

void TestPageTitleView::titles_measuredTextPlusPadding_data()
{
    QTest::addColumn<int>("stripWidth");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("scrolls");

    QTest::addRow("titles narrower than the strip") << 800 << categories << false;
    QTest::addRow("titles wider than the strip") << 250 << categories << true;
    // An empty strip has to be built without a first title to select or underline.
    QTest::addRow("no titles") << 400 << QStringList() << false;
}

void TestPageTitleView::titles_measuredTextPlusPadding()
{
    QFETCH(int, stripWidth);
    QFETCH(QStringList, titles);
    QFETCH(bool, scrolls);

    Strip strip(stripWidth, titles);
    const QList<QLabel *> labels = strip.view->titleLabels();
    QCOMPARE(labels.size(), titles.size());
    // The running left edge: each title must start exactly where the one before it ended, with
    // fractions kept.
    qreal x = 0;
    for (int i = 0; i < labels.size(); ++i) {
        QLabel *label = labels.at(i);
        QCOMPARE(label->text(), titles.at(i));
        QCOMPARE(label->property("tag").toInt(), i);
        QCOMPARE(label->font().pixelSize(), 16);
        // Measured with the label's own font, so the expected width holds whichever font the
        // machine provides.
        const qreal width = QFontMetricsF(label->font()).horizontalAdvance(titles.at(i)) + 20;
        QCOMPARE(strip.view->titleFrame(i), QRectF(x, 0, width, 38));
        // The exact frame and the widget's whole-pixel geometry are checked separately; fractions
        // must not be lost from the frame, or they would add up along the strip.
        QCOMPARE(label->geometry(), rounded(strip.view->titleFrame(i)));
        QVERIFY2(sameColor(strip.color(i), i == 0 ? selected : normal),
            qPrintable(describe(strip.color(i))));
        x += width;
    }

    QScrollArea *scrollView = strip.view->scrollView();
    // Titles that fit shrink the scroll area to their total, rounded up: 431.3 gives 432, so the
    // last title is not cut and nothing is left to scroll. Without titles the width is 0.
    QCOMPARE(scrollView->width(), scrolls ? stripWidth : int(std::ceil(x)));
    QCOMPARE(scrollView->horizontalScrollBar()->maximum() > 0, scrolls);
    QCOMPARE(strip.view->scrollLine()->isVisible(), !titles.isEmpty());
    // Without titles there is no first frame to ask for.
    if (!titles.isEmpty()) {
        const QRectF indicator = indicatorUnder(strip.view->titleFrame(0));
        QCOMPARE(strip.view->indicatorFrame(), indicator);
        QCOMPARE(strip.view->scrollLine()->geometry(), rounded(indicator));
    }
}

void TestPageTitleView::lines_followPalette_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("hairline");

    // Window and base colours differ in both palettes, so the expected background shows that the
    // strip is painted with the base colour and not the window's.
    QPalette light;
    light.setColor(QPalette::Window, QColor(242, 242, 247));
    light.setColor(QPalette::Base, Qt::white);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0, 0, 0));
    dark.setColor(QPalette::Base, QColor(28, 28, 30));
    QTest::addRow("light") << light << QColor(Qt::white) << QColor(199, 199, 204);
    QTest::addRow("dark") << dark << QColor(28, 28, 30) << QColor(72, 72, 74);
}

void TestPageTitleView::lines_followPalette()
{
    QFETCH(QPalette, palette);
    QFETCH(QColor, background);
    QFETCH(QColor, hairline);

    Strip strip(800, categories, palette);
    const QImage image = strip.view->grab().toImage();
    // At x 790 the point lies to the right of the titles, clear of text and indicator. Row 39 is
    // the last of the strip's 40 and carries the hairline.
    QCOMPARE(image.pixelColor(790, 10), background);
    QCOMPARE(image.pixelColor(790, 39), hairline);
    // The indicator is drawn in the theme colour whatever the palette.
    const QRectF indicator = strip.view->indicatorFrame();
    // Row 38 is the upper of the indicator's two rows, sampled at its middle.
    const QColor line = image.pixelColor(int(indicator.center().x()), 38);
    // This red is 250, not the 255 of a selected title; the two colours are separate.
    QCOMPARE(line, QColor(250, 82, 0));
    // The same column near the top shows plain background, so the indicator keeps to the bottom of
    // the strip.
    QCOMPARE(image.pixelColor(int(indicator.center().x()), 2), background);
}

void TestPageTitleView::unselectedTitles_readableInEitherAppearance_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("dark");
    QTest::addRow("light") << KZORInterfaceStyle::lightPalette() << false;
    QTest::addRow("dark") << KZORInterfaceStyle::darkPalette() << true;
    // Starts light and changes while shown, which tests that titles already coloured are coloured
    // again.
    QTest::addRow("light turned dark") << KZORInterfaceStyle::lightPalette() << true;
}

void TestPageTitleView::unselectedTitles_readableInEitherAppearance()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, dark);

    Strip strip(800, categories, palette);
    // Applies only to the row that wants dark but began with a palette that is not.
    if (dark && !KZORInterfaceStyle::isDark(palette))
        strip.window.setPalette(KZORInterfaceStyle::darkPalette());
    // Read from the drawn strip, so the contrast is measured against what is really behind the
    // text.
    const QColor background = strip.view->grab().toImage().pixelColor(790, 10);
    // Title 0 is selected and has the theme colour, so the contrast check begins with title 1.
    for (int i = 1; i < categories.size(); ++i) {
        const QColor text = strip.color(i);
        // The guidelines ask for at least 4.5 for ordinary text. The light grey of 85 on white
        // comes to about 7.5.
        QVERIFY2(contrast(text, background) >= 4.5,
            qPrintable(describe(text) + " on " + describe(background)));
        // The light appearance keeps its own grey.
        if (!dark)
            QVERIFY2(sameColor(text, normal), qPrintable(describe(text)));
    }
    QVERIFY(sameColor(strip.color(0), selected));
    // Halfway between two titles, both are the same blend of the two colours.
    strip.view->followContentScroll(0.5, 0, 1);
    QCOMPARE(strip.color(0), strip.color(1));
    strip.view->followContentScroll(1, 0, 1);
    QVERIFY(sameColor(strip.color(1), selected));
    // Title 2 took no part in the move, so it has the appearance's plain colour. Title 0 must fade
    // back to exactly that, and in the dark not to the light grey.
    QCOMPARE(strip.color(0), strip.color(2));
}

void TestPageTitleView::tap_selectsTitleAndTellsDelegate_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("touch");
    QTest::addColumn<int>("expectedIndex");

    QTest::addRow("click the third title") << 2 << false << 2;
    QTest::addRow("touch the third title") << 2 << true << 2;
    QTest::addRow("click the last title") << 4 << false << 4;
    QTest::addRow("click the current title") << 0 << false << 0;
}

void TestPageTitleView::tap_selectsTitleAndTellsDelegate()
{
    QFETCH(int, index);
    QFETCH(bool, touch);
    QFETCH(int, expectedIndex);

    Strip strip(800);
    QLabel *label = strip.view->titleLabels().at(index);
    const QRectF before = strip.view->indicatorFrame();
    if (touch) {
        // Static, so that one touch device serves all rows.
        static QPointingDevice *screen = QTest::createTouchDevice();
        const QPoint point = label->mapTo(&strip.window, label->rect().center());
        // Each statement sends one touch event when its temporary object ends, so press and
        // release arrive as two events, in window coordinates.
        QTest::touchEvent(&strip.window, screen).press(0, point, &strip.window);
        QTest::touchEvent(&strip.window, screen).release(0, point, &strip.window);
    } else {
        QTest::mouseClick(label, Qt::LeftButton);
    }

    QCOMPARE(strip.view->currentIndex(), expectedIndex);
    QVERIFY(sameColor(strip.color(expectedIndex), selected));
    // Tapping the current title is no change: the delegate hears nothing, and the indicator must
    // still be in place after 200 ms, time enough for a glide to have shown.
    if (expectedIndex == 0) {
        QCOMPARE(strip.delegate.taps.size(), 0);
        QTest::qWait(200);
        QCOMPARE(strip.view->indicatorFrame(), before);
        return;
    }
    QCOMPARE(strip.delegate.taps.size(), 1);
    QCOMPARE(strip.delegate.taps.first().first, strip.view);
    QCOMPARE(strip.delegate.taps.first().second, expectedIndex);
    QVERIFY(sameColor(strip.color(0), normal));

    // The indicator glides over rather than jumping.
    const QRectF target = indicatorUnder(strip.view->titleFrame(expectedIndex));
    // Index and colours change at once, but right after the tap the indicator has not yet moved.
    // It then has a second to arrive.
    QCOMPARE(strip.view->indicatorFrame(), before);
    QTRY_COMPARE_WITH_TIMEOUT(strip.view->indicatorFrame(), target, 1000);
    QCOMPARE(strip.view->scrollLine()->geometry(), rounded(target));
}

void TestPageTitleView::tap_afterDelegateObjectIsGone_stillSelects()
{
    // A screen acting as delegate that is destroyed first is dropped, not called.
    struct ScreenDelegate : QObject, RecordingDelegate
    {
    };
    Strip strip(800);
    auto screen = std::make_unique<ScreenDelegate>();
    // Replaces the delegate that Strip installed. Being a QObject as well, this one can be noticed
    // when it is destroyed.
    strip.view->setDelegate(screen.get());
    QCOMPARE(strip.view->delegate(), screen.get());
    screen.reset();
    QCOMPARE(strip.view->delegate(), nullptr);
    // With no delegate left, the tap must still do the strip's own part: the index and the colour.
    QTest::mouseClick(strip.view->titleLabels().at(3), Qt::LeftButton);
    QCOMPARE(strip.view->currentIndex(), 3);
    QVERIFY(sameColor(strip.color(3), selected));
}

void TestPageTitleView::followContentScroll_movesIndicatorAndBlendsColours_data()
{
    QTest::addColumn<qreal>("progress");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<RGB>("sourceColor");
    QTest::addColumn<RGB>("targetColor");

    QTest::addRow("leaving") << 0.0 << 0 << 1 << selected << normal;
    // The source gives up a quarter of the way to grey: red 255 - 170 * 0.25 = 212.5, blue 85 *
    // 0.25 = 21.25. The target takes up the same share: red 85 + 42.5 = 127.5.
    QTest::addRow("a quarter on") << 0.25 << 0 << 1 << RGB { 212.5, 82.75, 21.25 }
                                  << RGB { 127.5, 84.25, 63.75 };
    QTest::addRow("halfway") << 0.5 << 1 << 2 << RGB { 170, 83.5, 42.5 } << RGB { 170, 83.5, 42.5 };
    QTest::addRow("arrived") << 1.0 << 1 << 2 << normal << selected;
    // Progress counts from source to target, so moving back from 3 to 2 at 0.75 leaves title 3
    // with a quarter of the selected colour.
    QTest::addRow("backwards") << 0.75 << 3 << 2 << RGB { 127.5, 84.25, 63.75 }
                               << RGB { 212.5, 82.75, 21.25 };
    QTest::addRow("across two titles")
        << 0.5 << 0 << 3 << RGB { 170, 83.5, 42.5 } << RGB { 170, 83.5, 42.5 };
    // Source and target are one title here, which can have only one colour. The empty list skips
    // the source check.
    QTest::addRow("resting on the last page") << 1.0 << 4 << 4 << RGB() << selected;
    QTest::addRow("resting on the first page") << 1.0 << 0 << 0 << RGB() << selected;
}

void TestPageTitleView::followContentScroll_movesIndicatorAndBlendsColours()
{
    QFETCH(qreal, progress);
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(RGB, sourceColor);
    QFETCH(RGB, targetColor);

    Strip strip(800);
    strip.view->followContentScroll(progress, source, target);

    const QRectF from = strip.view->titleFrame(source);
    const QRectF to = strip.view->titleFrame(target);
    // Position and width move in step. From a title at 0, 60 wide, to one at 60, 100 wide, halfway
    // gives x 0 + 10 + 30 = 40 and width 60 + 20 - 20 = 60.
    const QRectF expected(from.x() + 10 + (to.x() - from.x()) * progress, 38,
        from.width() + (to.width() - from.width()) * progress - 20, 2);
    QCOMPARE(strip.view->indicatorFrame(), expected);
    QCOMPARE(strip.view->scrollLine()->geometry(), rounded(expected));
    if (!sourceColor.isEmpty())
        QVERIFY2(
            sameColor(strip.color(source), sourceColor), qPrintable(describe(strip.color(source))));
    QVERIFY2(
        sameColor(strip.color(target), targetColor), qPrintable(describe(strip.color(target))));
    // The index is the target's from the first report on, even at progress 0.
    QCOMPARE(strip.view->currentIndex(), target);
    // Following the content is not a tap. A delegate that moves the content on a tap would
    // otherwise be called by the content's own scrolling.
    QVERIFY(strip.delegate.taps.isEmpty());
}

namespace {
// Where the strip should come to rest: with the title in the middle, or stopped by one of its
// ends.
enum class Rest { Centred, LeftEnd, RightEnd };
}
// Lets the enum be a test data column; the macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Rest)

void TestPageTitleView::followContentScroll_bringsTargetTowardsMiddle_data()
{
    QTest::addColumn<int>("stripWidth");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<Rest>("rest");

    QTest::addRow("middle title from the left end") << 250 << 0 << 2 << Rest::Centred;
    QTest::addRow("last title goes to the right end") << 250 << 0 << 4 << Rest::RightEnd;
    QTest::addRow("middle title from the right end") << 250 << 4 << 2 << Rest::Centred;
    // Here the title starts left of the middle: only the offset puts it past the middle.
    QTest::addRow("middle title from the right end, wider strip") << 360 << 4 << 2 << Rest::Centred;
    QTest::addRow("first title from the right end") << 250 << 4 << 0 << Rest::LeftEnd;
    QTest::addRow("first title from the middle") << 250 << 2 << 0 << Rest::LeftEnd;
    // The middle of the second title lies less than half a strip from the left end, so centring it
    // would need a negative offset and the strip stays at 0.
    QTest::addRow("second title near the left end") << 250 << 0 << 1 << Rest::LeftEnd;
    QTest::addRow("wide strip stays put") << 800 << 0 << 4 << Rest::LeftEnd;
}

void TestPageTitleView::followContentScroll_bringsTargetTowardsMiddle()
{
    QFETCH(int, stripWidth);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(Rest, rest);

    Strip strip(stripWidth);
    QScrollBar *bar = strip.view->scrollView()->horizontalScrollBar();
    // A resting report, with source and target the same, brings the strip to its starting place.
    strip.view->followContentScroll(1, from, from);
    QScroller *scroller = QScroller::scroller(strip.view->scrollView()->viewport());
    // The first scroll must have ended, or the second would start from somewhere on the way.
    QTRY_COMPARE(scroller->state(), QScroller::Inactive);
    strip.view->followContentScroll(1, from, to);

    const QRectF label = strip.view->titleFrame(to);
    switch (rest) {
    case Rest::Centred:
        // A title whose middle is at 300 in a 250 pixel strip needs an offset of 300 - 125 = 175.
        // One pixel of slack is left because the scroll bar holds whole numbers.
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(label.center().x() - strip.offset() - stripWidth / 2.0) <= 1,
            qPrintable(QString::number(strip.offset())), 1000);
        // Strictly between the ends, so the title is centred by its offset and not by a strip that
        // could go no further.
        QVERIFY(strip.offset() > 0 && strip.offset() < bar->maximum());
        break;
    case Rest::LeftEnd:
        QTRY_COMPARE_WITH_TIMEOUT(strip.offset(), 0, 1000);
        break;
    case Rest::RightEnd:
        QTRY_COMPARE_WITH_TIMEOUT(strip.offset(), bar->maximum(), 1000);
        // Rules out a strip with nothing to scroll, where the right end would be 0 as well.
        QVERIFY(bar->maximum() > 0);
        break;
    }
    // The waits above can be met while the strip is still moving, so the final look waits until it
    // has stopped.
    QTRY_COMPARE(scroller->state(), QScroller::Inactive);
    // The visible part in the coordinates of the title row, the same as the labels' geometry. The
    // target must be inside it completely, wherever the strip came to rest.
    const QRect visible(strip.offset(), 0, strip.view->scrollView()->width(), 40);
    QVERIFY(visible.contains(strip.view->titleLabels().at(to)->geometry()));
}

QTEST_MAIN(TestPageTitleView)
#include "tst_pagetitleview.moc"
