// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/AppScreens.h"
#include "browse/AppLaunchScreen.h"
#include "browse/KZORVersionHomeViewController.h"
#include "browse/KZORWordListViewController.h"
#include "detail/KZORWordDetailModel.h"
#include "detail/KZORWordDetailViewController.h"
#include "kit/FirstFrame.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"
#include "rows/RVQuestionListView.h"
#include "rows/RVRefreshControl.h"
#include "store/KZORConstants.h"

#include "detail/FavoritesFixture.h"
#include "support/PopupMenu.h"

#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStyleHints>
#include <QTreeView>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Whether anything but the background is drawn in `area` of `widget`.
bool showsInk(QWidget *widget, const QRect &area)
{
    const QImage image = widget->grab(area).toImage();
    const QRgb background = widget->palette().base().color().rgb();
    int ink = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            ink += qGray(image.pixel(x, y)) < qGray(background) - 80;
    return ink > 20;
}

// Whether a band `width` pixels wide along the inside of `area` of `widget` shows nothing but
// the background: no focus ring, no tint. The rows keep their content well inside that band.
bool edgesPlain(QWidget *widget, const QRect &area, int width = 6)
{
    const QImage image = widget->grab(area).toImage();
    const QRgb background = image.pixel(image.width() / 2, 1);
    const auto plain = [&](int x, int y) {
        const QRgb pixel = image.pixel(x, y);
        return qAbs(qRed(pixel) - qRed(background)) + qAbs(qGreen(pixel) - qGreen(background))
            + qAbs(qBlue(pixel) - qBlue(background))
            < 12;
    };
    const qreal ratio = image.devicePixelRatio();
    const int band = qRound(width * ratio);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inBand
                = x < band || y < band || x >= image.width() - band || y >= image.height() - band;
            if (inBand && !plain(x, y))
                return false;
        }
    }
    return true;
}

// Which widgets are sent paint events, in order (the window's platform window passes them on
// and is left out).
class PaintLog : public QObject
{
public:
    QList<const QObject *> painted;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            painted.append(watched);
        return false;
    }
};

} // namespace

/** The two home screens in the window's tabs, over the build's real dataset. */
class TestHomeScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        AppScreens::install();
    }
    void init();
    void cleanup();
    void titleTap_showsPageAndRecordsIt();
    void contentDrag_movesStripAndRecordsTarget();
    void rowTap_opensDetailWithScaleTransition();
    void verticalDrag_scrollsAtOnceAndOpensNothing_data();
    void verticalDrag_scrollsAtOnceAndOpensNothing();
    void pullDown_showsControlAndMovesRows();
    void clickAndBack_leaveNoFocusRingUnlessKeyboard();
    void copyMenu_thenWheelScrollsAtOnce();
    void edgeDrag_popsPastThirtyPercentOnly_data();
    void edgeDrag_popsPastThirtyPercentOnly();
    void firstAppearance_tintsAndShowsLaunchPictureOnce();
    void firstFrames_paintTheLaunchPictureAlone_data();
    void firstFrames_paintTheLaunchPictureAlone();
    void defaultVersion98_switchesToSecondTab();
    void skippedLaunchPicture_stillSwitchesToSecondTab();

private:
    void build(bool waitForHome = true);
    /** Builds and waits for the launch picture to zoom away, so the screen shows. */
    void buildAndUncover();
    KZORWordListViewController *shownList() const;

    std::unique_ptr<FavoritesFixture> m_store;
    std::unique_ptr<kit::Window> m_window;
    kit::TabBarController *m_tabs = nullptr;
    kit::NavigationController *m_navigation = nullptr;
    KZOR86WordViewController *m_home = nullptr;
};

void TestHomeScreen::init()
{
    m_store = std::make_unique<FavoritesFixture>();
}

void TestHomeScreen::build(bool waitForHome)
{
    m_home = new KZOR86WordViewController;
    m_navigation = new kit::NavigationController(m_home);
    m_tabs = new kit::TabBarController;
    m_tabs->setViewControllers(
        { m_navigation, new kit::NavigationController(new KZOR98WordViewController) });
    m_window = std::make_unique<kit::Window>();
    m_window->setRootViewController(m_tabs);
    m_window->resize(1000, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    if (waitForHome)
        QTRY_COMPARE(m_home->appearance(), kit::ViewController::Appearance::Appeared);
}

void TestHomeScreen::buildAndUncover()
{
    build();
    QTRY_VERIFY_WITH_TIMEOUT(!m_home->launchScreen(), 3000);
}

void TestHomeScreen::cleanup()
{
    m_window.reset();
    m_store.reset();
}

KZORWordListViewController *TestHomeScreen::shownList() const
{
    return qobject_cast<KZORWordListViewController *>(
        m_home->pageContentView()->currentViewController());
}

void TestHomeScreen::titleTap_showsPageAndRecordsIt()
{
    build();
    QLabel *third = m_home->pageTitleView()->titleLabels().at(2);
    QTest::mouseClick(third, Qt::LeftButton, {}, third->rect().center());
    QCOMPARE(m_home->pageContentView()->currentPage(), 2);
    QCOMPARE(m_home->selectTitleIndex(), 2);
    QCOMPARE(shownList()->title(), QStringLiteral("86二级简码"));
    QTRY_COMPARE(shownList()->appearance(), kit::ViewController::Appearance::Appeared);
}

void TestHomeScreen::contentDrag_movesStripAndRecordsTarget()
{
    build();
    QLabel *third = m_home->pageTitleView()->titleLabels().at(2);
    QTest::mouseClick(third, Qt::LeftButton, {}, third->rect().center());
    // A drag of most of a page to the left, through the window as a pointer would.
    QWindow *handle = m_window->windowHandle();
    QWidget *pager = m_home->pageContentView()->collectionView();
    const QPoint start = pager->mapTo(m_window.get(), pager->rect().center());
    const int width = pager->width();
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    for (int i = 1; i <= 8; ++i) {
        QTest::qWait(10);
        QTest::mouseMove(handle, start - QPoint(width * 6 * i / 80, 0));
    }
    QTest::qWait(200);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start - QPoint(width * 6 / 10, 0));
    QTRY_COMPARE(m_home->pageContentView()->currentPage(), 3);
    QTRY_COMPARE(m_home->selectTitleIndex(), 3);
    QCOMPARE(m_home->pageTitleView()->currentIndex(), 3);
    // The drag began on a row, which it did not open.
    QCOMPARE(m_navigation->viewControllers().size(), 1);
}

void TestHomeScreen::rowTap_opensDetailWithScaleTransition()
{
    build();
    KZORWordListViewController *list = shownList();
    RVQuestionListView *table = list->tableView();
    const QModelIndex third = table->model()->index(2, 0);
    const QRect row = table->visualRect(third);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center());
    // While the detail fades in the row is a picture in flight, not drawn in the list.
    QTRY_VERIFY(m_navigation->isTransitioning());
    QVERIFY(!showsInk(table->viewport(), row));
    QTRY_VERIFY(!m_navigation->isTransitioning());
    auto *detail = qobject_cast<KZORWordDetailViewController *>(m_navigation->topViewController());
    QVERIFY(detail);
    const WordRecord *record = list->rows().at(2);
    QCOMPARE(detail->title(), record->word());
    QVERIFY(detail->is86Word());
    QCOMPARE(detail->questionModle()->codeList(), record->codeList());
    QVERIFY(showsInk(table->viewport(), row));
}

void TestHomeScreen::verticalDrag_scrollsAtOnceAndOpensNothing_data()
{
    QTest::addColumn<int>("stepTime");
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("touch");
    // A flick is over in a few frames; a slow drag takes its time from the first move.
    QTest::addRow("quick drag up") << 0 << -240 << false;
    QTest::addRow("slow drag up") << 25 << -240 << false;
    QTest::addRow("slow drag down after scrolling") << 25 << 160 << false;
    QTest::addRow("quick finger drag up") << 0 << -240 << true;
    QTest::addRow("slow finger drag up") << 25 << -240 << true;
}

void TestHomeScreen::verticalDrag_scrollsAtOnceAndOpensNothing()
{
    QFETCH(int, stepTime);
    QFETCH(int, distance);
    QFETCH(bool, touch);
    buildAndUncover();
    KZORWordListViewController *list = shownList();
    RVQuestionListView *table = list->tableView();
    QScrollBar *bar = table->verticalScrollBar();
    if (distance > 0)
        bar->setValue(600);
    const int before = bar->value();

    // Through the window, as the pointer's events come, from the middle of a row.
    QWindow *handle = m_window->windowHandle();
    const QRect row = table->visualRect(table->indexAt(table->viewport()->rect().center()));
    const QPoint start = table->viewport()->mapTo(m_window.get(), row.center());
    QElapsedTimer clock;
    clock.start();
    static QPointingDevice *finger = QTest::createTouchDevice();
    if (touch)
        QTest::touchEvent(m_window.get(), finger).press(0, start);
    else
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        if (stepTime > 0)
            QTest::qWait(stepTime);
        const QPoint at = start + QPoint(0, distance * i / steps);
        if (touch)
            QTest::touchEvent(m_window.get(), finger).move(0, at);
        else
            QTest::mouseMove(handle, at);
        // The rows follow the pointer from the first moves on, not after a hold.
        if (i == 4 && clock.elapsed() < 200)
            QCOMPARE(bar->value(), before - distance * i / steps);
    }
    QCOMPARE(bar->value(), before - distance);
    if (touch)
        QTest::touchEvent(m_window.get(), finger).release(0, start + QPoint(0, distance));
    else
        QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(0, distance));

    // Nothing to wait for that would show: a word that opens starts its push within this time.
    QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    QCOMPARE(m_navigation->viewControllers().size(), 1);
    QVERIFY(!m_navigation->isTransitioning());
    QVERIFY(distance < 0 ? bar->value() >= before - distance : bar->value() <= before - distance);
    QCOMPARE(m_home->pageContentView()->currentPage(), 0);
}

void TestHomeScreen::pullDown_showsControlAndMovesRows()
{
    buildAndUncover();
    KZORWordListViewController *list = shownList();
    RVQuestionListView *table = list->tableView();
    RVRefreshControl *control = list->refreshControl();
    const QModelIndex first = table->model()->index(0, 0);
    const QPoint firstTop
        = table->viewport()->mapTo(m_window.get(), table->visualRect(first).topLeft());
    QWindow *handle = m_window->windowHandle();
    const QPoint start = table->viewport()->mapTo(m_window.get(), QPoint(300, 30));
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    for (int dy = 10; dy <= 200; dy += 10) {
        QTest::qWait(5);
        QTest::mouseMove(handle, start + QPoint(0, dy));
    }

    // The control fills the gap the pull opens at the top of the list, where it can be seen.
    const QRect shown = QRect(control->mapTo(table, QPoint(0, 0)), control->size());
    QVERIFY(control->isVisible());
    QVERIFY2(shown.height() >= RVRefreshControl::triggerDistance,
        qPrintable(QString::number(shown.height())));
    QVERIFY2(table->rect().contains(shown),
        qPrintable(QStringLiteral("control at %1,%2 %3x%4")
                       .arg(shown.x())
                       .arg(shown.y())
                       .arg(shown.width())
                       .arg(shown.height())));
    QVERIFY(showsInk(
        m_window.get(), QRect(control->mapTo(m_window.get(), QPoint(0, 0)), control->size())));
    // The rows moved down by the pull.
    const QPoint firstTopNow
        = table->viewport()->mapTo(m_window.get(), table->visualRect(first).topLeft());
    QCOMPARE(firstTopNow.y() - firstTop.y(), shown.height());

    QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(0, 200));
    QTRY_VERIFY(!control->isVisible());
    QTRY_COMPARE(
        table->viewport()->mapTo(m_window.get(), table->visualRect(first).topLeft()), firstTop);
    QCOMPARE(m_navigation->viewControllers().size(), 1);
}

void TestHomeScreen::clickAndBack_leaveNoFocusRingUnlessKeyboard()
{
    buildAndUncover();
    KZORWordListViewController *list = shownList();
    RVQuestionListView *table = list->tableView();
    const QModelIndex third = table->model()->index(2, 0);
    const QRect row = table->visualRect(third);
    QVERIFY(edgesPlain(table->viewport(), row));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center());
    QTRY_VERIFY(qobject_cast<KZORWordDetailViewController *>(m_navigation->topViewController()));
    QTRY_VERIFY(!m_navigation->isTransitioning());

    // Every header of the detail, clicked or not, shows no ring and no tint.
    auto *detail = qobject_cast<KZORWordDetailViewController *>(m_navigation->topViewController());
    QTreeView *tree = detail->tableView();
    const QRect header = tree->visualRect(detail->tableModel()->sectionIndex());
    QVERIFY(edgesPlain(tree->viewport(), header));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, header.center());
    QVERIFY(edgesPlain(tree->viewport(), header));

    m_navigation->popViewController(true);
    QTRY_COMPARE(list->appearance(), kit::ViewController::Appearance::Appeared);
    QTRY_VERIFY(!m_navigation->isTransitioning());
    QVERIFY(edgesPlain(table->viewport(), row));

    // Moving through the rows with the keyboard shows where the focus is.
    QVERIFY(table->hasFocus());
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Down);
    const QModelIndex fourth = table->model()->index(3, 0);
    QCOMPARE(table->currentIndex(), fourth);
    QTRY_VERIFY(!edgesPlain(table->viewport(), table->visualRect(fourth)));
    QVERIFY(edgesPlain(table->viewport(), row));
}

void TestHomeScreen::copyMenu_thenWheelScrollsAtOnce()
{
    buildAndUncover();
    KZORWordListViewController *list = shownList();
    RVQuestionListView *table = list->tableView();
    QWindow *handle = m_window->windowHandle();
    const QRect row = table->visualRect(table->model()->index(1, 0));
    const QPoint at = table->viewport()->mapTo(m_window.get(), row.center());
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    QMenu *menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Copy"));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    // The release that ends the long press leaves the menu up; the user then chooses Copy.
    if (QPointer<QMenu> stillOpen = menu; stillOpen && stillOpen->isVisible()) {
        stillOpen->actions().first()->trigger();
        stillOpen->close();
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(QGuiApplication::clipboard()->text(), list->rows().at(1)->word());

    // The wheel turned over the list, through the window as the pointer's wheel comes.
    QScrollBar *bar = table->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    QWheelEvent wheel(at, handle->mapToGlobal(at), QPoint(), QPoint(0, -120 * 3), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(handle, &wheel);
    QTRY_VERIFY(bar->value() > 0);
    QCOMPARE(m_navigation->viewControllers().size(), 1);
}

void TestHomeScreen::edgeDrag_popsPastThirtyPercentOnly_data()
{
    QTest::addColumn<qreal>("fraction");
    QTest::addColumn<bool>("pops");
    QTest::addRow("30 %%") << 0.30 << false;
    QTest::addRow("31 %%") << 0.31 << true;
}

void TestHomeScreen::edgeDrag_popsPastThirtyPercentOnly()
{
    QFETCH(qreal, fraction);
    QFETCH(bool, pops);
    build();
    KZORWordListViewController *list = shownList();
    list->didSelectRow(1);
    QTRY_VERIFY(qobject_cast<KZORWordDetailViewController *>(m_navigation->topViewController()));
    QTRY_VERIFY(!m_navigation->isTransitioning());
    auto *detail = qobject_cast<KZORWordDetailViewController *>(m_navigation->topViewController());
    QTRY_COMPARE(detail->appearance(), kit::ViewController::Appearance::Appeared);

    QWidget *target = detail->tableView()->viewport();
    const QPoint start = target->mapFrom(detail, QPoint(3, detail->height() - 60));
    const int width = detail->width();
    QTest::mousePress(target, Qt::LeftButton, {}, start);
    QTest::mouseMove(target, start + QPoint(10, 0));
    QTest::mouseMove(target, start + QPoint(qRound(fraction * width / 2), 0));
    const QPoint end = start + QPoint(qRound(fraction * width), 0);
    QTest::mouseMove(target, end);
    QTest::mouseRelease(target, Qt::LeftButton, {}, end);
    QTRY_VERIFY(!m_navigation->isTransitioning());

    QCOMPARE(m_navigation->viewControllers().size(), pops ? 1 : 2);
    // Both the list's row and the detail's header are drawn again.
    QVERIFY(showsInk(list->tableView()->viewport(), list->selectedCellRect()));
    if (!pops) {
        QCOMPARE(m_navigation->topViewController(), detail);
        QVERIFY(showsInk(detail->tableView()->viewport(), detail->selectedCellRect()));
    }
}

/**
 * Sets or, given a null value, unsets the variable that makes the window start without its
 * launch picture, for one test; the test runs set it for everything else.
 */
class LaunchPictureSkipped
{
public:
    explicit LaunchPictureSkipped(bool skipped) : m_before(qgetenv(variable))
    {
        if (skipped)
            qputenv(variable, "1");
        else
            qunsetenv(variable);
    }
    ~LaunchPictureSkipped()
    {
        if (m_before.isNull())
            qunsetenv(variable);
        else
            qputenv(variable, m_before);
    }
    LaunchPictureSkipped(const LaunchPictureSkipped &) = delete;
    LaunchPictureSkipped &operator=(const LaunchPictureSkipped &) = delete;

private:
    static constexpr const char *variable = "QELVO_SKIP_LAUNCH_SCREEN";
    QByteArray m_before;
};

void TestHomeScreen::firstAppearance_tintsAndShowsLaunchPictureOnce()
{
    const LaunchPictureSkipped shown(false);
    build();
    QCOMPARE(m_tabs->selectedTintColor(), themeColor());
    QVERIFY(m_home->isFirstLaunch());
    QPointer<AppLaunchScreen> launch = m_home->launchScreen();
    QVERIFY(launch);
    QCOMPARE(launch->parentWidget(), m_window.get());
    QTRY_VERIFY_WITH_TIMEOUT(launch.isNull(), 3000); // zoomed away and gone
    QCOMPARE(m_tabs->selectedIndex(), 0);

    // Back on the 86 tab: the tint again, the picture not.
    m_tabs->setSelectedTintColor(Qt::blue);
    m_tabs->setSelectedIndex(1);
    m_tabs->setSelectedIndex(0);
    QTRY_COMPARE(m_tabs->selectedTintColor(), themeColor());
    QVERIFY(!m_home->launchScreen());
}

void TestHomeScreen::firstFrames_paintTheLaunchPictureAlone_data()
{
    QTest::addColumn<bool>("programStart");
    QTest::addRow("window of a running program") << false;
    // As the program starts, the screen beneath is built once the first frame is painted.
    QTest::addRow("first frame of the program") << true;
}

void TestHomeScreen::firstFrames_paintTheLaunchPictureAlone()
{
    QFETCH(bool, programStart);
    const LaunchPictureSkipped shown(false);
    PaintLog log;
    qApp->installEventFilter(&log);
    if (programStart)
        kit::FirstFrame::watch();
    build();
    QPointer<AppLaunchScreen> launch = m_home->launchScreen();
    QVERIFY(launch);
    QTRY_VERIFY(log.painted.contains(launch.data()));
    // While the picture covers the window, nothing beneath it is painted.
    for (const QObject *widget : std::as_const(log.painted))
        QVERIFY2(widget == launch.data(), widget->metaObject()->className());

    // As it zooms away the screen beneath shows through, titles, rows and all.
    QTRY_VERIFY_WITH_TIMEOUT(launch.isNull(), 3000);
    QTRY_VERIFY(log.painted.contains(shownList()->tableView()->viewport()));
    QVERIFY(log.painted.contains(m_home->pageTitleView()));
    const QRect strip = m_home->pageTitleView()->geometry();
    QVERIFY2(m_home->rect().contains(strip) && strip.height() > 20,
        qPrintable(QStringLiteral("title strip at %1,%2 %3x%4")
                       .arg(strip.x())
                       .arg(strip.y())
                       .arg(strip.width())
                       .arg(strip.height())));
    QVERIFY(showsInk(m_home->pageTitleView(), m_home->pageTitleView()->rect()));
    QVERIFY(shownList()->tableView()->model()->rowCount() > 0);
    qApp->removeEventFilter(&log);
}

void TestHomeScreen::defaultVersion98_switchesToSecondTab()
{
    const LaunchPictureSkipped shown(false);
    m_store->store.saveValue(false, KZORUserDefaults::wubiVersionKey());
    build(false);
    QTRY_COMPARE(m_tabs->selectedIndex(), 1);
    // The switch does not wait for the picture, which is still over the window.
    QVERIFY(m_home->launchScreen());
}

void TestHomeScreen::skippedLaunchPicture_stillSwitchesToSecondTab()
{
    // Scripted starts go without the picture, and the default version still holds.
    const LaunchPictureSkipped skipped(true);
    m_store->store.saveValue(false, KZORUserDefaults::wubiVersionKey());
    build(false);
    QVERIFY(!m_home->launchScreen());
    QTRY_COMPARE(m_tabs->selectedIndex(), 1);
    QVERIFY(m_tabs->selectedViewController()->isVisible());
}

QTEST_MAIN(TestHomeScreen)
#include "tst_homescreen.moc"
