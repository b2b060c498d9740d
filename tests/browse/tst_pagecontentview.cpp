// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "browse/RVPageContentView.h"

#include "kit/KineticScroller.h"
#include "kit/NavigationController.h"
#include "kit/Recording.h"
#include "kit/Window.h"

#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest/QtTest>

#include <cmath>

using kit::ViewController;
using Appearance = kit::ViewController::Appearance;

namespace {

// Positions throughout are reckoned in these sizes: drag() multiplies its path by the page width,
// and expectShown() looks for an offset of page * 400, so page 3 rests at 1200. Page indexes run
// from 0 to 4.
constexpr int pageWidth = 400;
constexpr int pageHeight = 300;
constexpr int pageCount = 5;

// A page as the word lists are: a scrolling list filling the screen.
class ListPage : public Recording<>
{
public:
    ListPage(const QString &name, QStringList *log) : Recording<>(name, log) { }
    // Stays null until viewDidLoad() runs, so a test may use it only on a page that has already
    // been shown.
    QListWidget *list = nullptr;

protected:
    void viewDidLoad() override
    {
        Recording<>::viewDidLoad();
        list = new QListWidget(this);
        // Two hundred rows are far more than 300 pixels can show, which gives the list a scroll
        // range for a plain wheel step to move.
        for (int i = 0; i < 200; ++i)
            list->addItem(title() + QString::number(i));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(list);
    }
};

// One call of pageContentViewDidScroll(), with the fields in the order its braces fill them. The
// offset is read from the pager during the call, so a test can check a progress value against the
// position it was reported for.
struct Report
{
    qreal progress;
    int source;
    int target;
    qreal offset;
};

// The parent screen, wired as the home screens are: it passes its appearance to the page shown
// and records every paging report.
class Host : public ViewController, public RVPageContentViewDelegate
{
public:
    explicit Host(int width = pageWidth)
    {
        QList<ViewController *> children;
        for (int i = 0; i < pageCount; ++i) {
            // All pages write to the one log, so the entries of different pages stand in the order
            // they happened.
            auto *page = new ListPage(QString("p%1").arg(i), &log);
            pages.append(page);
            children.append(page);
        }
        // The pager gets its size here and not from a layout, which is how a test can start it
        // with a width of 0.
        content = new RVPageContentView(QRect(0, 0, width, pageHeight), children, this, this);
        content->setDelegate(this);
    }

    void pageContentViewDidScroll(
        RVPageContentView *view, qreal progress, int sourceIndex, int targetIndex) override
    {
        QCOMPARE(view, content);
        reports.append({ progress, sourceIndex, targetIndex, view->contentOffsetX() });
    }

    RVPageContentView *content = nullptr;
    QList<ListPage *> pages;
    QList<Report> reports;
    QStringList log;

protected:
    // Ties the shown page's appearance to the host's. The pager is still null while the
    // constructor is building the pages, so a question asked that early gets no child.
    ViewController *childForAppearance() const override
    {
        return content ? content->currentViewController() : nullptr;
    }
};

// The host as the root of a navigation stack in a shown window.
// The pointer's time as the drags below tell it, so that a flick's speed does not depend on how
// quickly a loaded machine delivers the events.
qint64 pointerTime = 0;
// Time moves only when drag() adds to it. It is not set back between tests, so it never runs
// backwards.
qint64 pointerClock()
{
    return pointerTime;
}

// Members are initialised from top to bottom, so the host exists before the navigation controller
// takes it as root. The constructor sets the clock, shows the window and waits for page 0 to
// appear, which gives each test a settled first page to start from.
struct Screen
{
    kit::Window window;
    Host *host = new Host;
    kit::NavigationController *navigation = new kit::NavigationController(host);

    Screen()
    {
        kit::KineticScroller::setClock(&pointerClock);
        window.setRootViewController(navigation);
        window.resize(pageWidth, pageHeight + 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(host->pages.first()->appearance(), Appearance::Appeared);
    }
    // The clock is set on the class and not on one scroller, so it has to be taken back when the
    // test that needed it ends.
    ~Screen() { kit::KineticScroller::setClock(nullptr); }
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    // Drags the pointer along `path` (page widths; positive moves towards later pages, the
    // pointer going left), through the window as a user's pointer would. A flick releases
    // while moving, otherwise the pointer rests first.
    void drag(const QList<qreal> &path, bool flick, const std::function<void()> &whileHeld = {})
    {
        QWindow *handle = window.windowHandle();
        QWidget *pager = host->content->collectionView();
        // The events go to the native window, so the pager's centre has to be given in window
        // coordinates.
        const QPoint start = pager->mapTo(&window, pager->rect().center());
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        qreal at = 0;
        for (qreal to : path) {
            // Each leg of the path takes eight moves of 10 ms on the pointer's clock, however long
            // it is. A leg of 0.2 is 80 pixels in 80 ms, or 1 pixel per ms; a leg of 0.45 is 180
            // pixels in the same time, and so a harder flick.
            const int steps = 8;
            for (int i = 1; i <= steps; ++i) {
                QTest::qWait(10);
                pointerTime += 10;
                const qreal x = at + (to - at) * i / steps;
                // The pointer runs against the path: 0.25 ends 100 pixels to the left of the
                // start, -0.25 ends 100 pixels to the right.
                QTest::mouseMove(handle, start - QPoint(qRound(x * pageWidth), 0));
            }
            at = to;
        }
        const QPoint end = start - QPoint(qRound(at * pageWidth), 0);
        // Resting 200 ms on the pointer's clock separates the release from the last move, so the
        // row tests where the drag stopped and not how fast it went. The held checks run only
        // here; a flick skips them.
        if (!flick) {
            QTest::qWait(200);
            pointerTime += 200;
            if (whileHeld)
                whileHeld();
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, end);
    }

    // Only the offset is waited for, up to three seconds. The rest is compared at once, so page
    // number, geometry and appearances must be settled by the time the offset arrives.
    void expectShown(int page)
    {
        QTRY_COMPARE_WITH_TIMEOUT(host->content->contentOffsetX(), qreal(page * pageWidth), 3000);
        QCOMPARE(host->content->currentPage(), page);
        ListPage *shown = host->pages.at(page);
        QVERIFY(host->content->isAncestorOf(shown));
        QVERIFY(shown->isVisible());
        // The shown page sits at x 0 whatever its index, because its geometry is relative to the
        // visible area and not to the whole row of pages.
        QCOMPARE(shown->geometry(), QRect(0, 0, pageWidth, pageHeight));
        for (int i = 0; i < pageCount; ++i)
            QCOMPARE(host->pages.at(i)->appearance(),
                i == page ? Appearance::Appeared : Appearance::Disappeared);
    }
};

// One wheel event to send. The defaults describe an ordinary mouse wheel, so a row names modifiers
// or a phase only where they matter.
struct WheelStep
{
    QPoint angle;
    QPoint pixels;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    Qt::ScrollPhase phase = Qt::NoScrollPhase;
};

// Builds a trackpad gesture: a begin step without movement, one update for each entry, then an end
// step without movement. An entry of -30 becomes a pixel delta of -30 and an angle delta of -60;
// negative values lead to later pages.
QList<WheelStep> swipe(const QList<int> &moves)
{
    QList<WheelStep> steps { { {}, {}, Qt::NoModifier, Qt::ScrollBegin } };
    for (int dx : moves)
        steps.append({ QPoint(dx * 2, 0), QPoint(dx, 0), Qt::NoModifier, Qt::ScrollUpdate });
    steps.append({ {}, {}, Qt::NoModifier, Qt::ScrollEnd });
    return steps;
}

} // namespace

// Makes the list usable as a test data column. The macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(QList<WheelStep>)

class TestPageContentView : public QObject
{
    Q_OBJECT

private slots:
    // Test mode points the standard paths at separate test locations, away from the user's own
    // files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void drag_reportsProgressAndRestsOnPage_data();
    void drag_reportsProgressAndRestsOnPage();
    void showPage_jumpsAndStaysSilentUntilNextDrag();
    void wheel_turnsOnePage_data();
    void wheel_turnsOnePage();
    void pages_areChildScreensOfParent();
    void resize_keepsShownPage_data();
    void resize_keepsShownPage();
};

void TestPageContentView::drag_reportsProgressAndRestsOnPage_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QList<qreal>>("path");
    QTest::addColumn<bool>("flick");
    // Last report while the pointer rests: progress, source, target (source -1: no report).
    QTest::addColumn<qreal>("progress");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("restPage");

    using Path = QList<qreal>;
    // From page 1 at offset 400 the drag adds 100, so the last report is 0.25 from 1 to 2 at
    // offset 500. Short of half, the release goes back to page 1.
    QTest::addRow("a quarter towards the next page")
        << 1 << Path { 0.25 } << false << 0.25 << 1 << 2 << 1;
    QTest::addRow("a quarter towards the previous page")
        << 1 << Path { -0.25 } << false << 0.25 << 1 << 0 << 1;
    QTest::addRow("past half towards the next page")
        << 0 << Path { 0.6 } << false << 0.6 << 0 << 1 << 1;
    QTest::addRow("past half towards the previous page")
        << 2 << Path { -0.6 } << false << 0.6 << 2 << 1 << 1;
    // At exactly a page boundary the report names the page reached as both source and target, with
    // progress 1.
    QTest::addRow("exactly one page on") << 0 << Path { 1.0 } << false << 1.0 << 1 << 1 << 1;
    QTest::addRow("exactly onto the last page") << 3 << Path { 1.0 } << false << 1.0 << 4 << 4 << 4;
    QTest::addRow("two pages onto the last page")
        << 2 << Path { 2.0 } << false << 1.0 << 4 << 4 << 4;
    QTest::addRow("out and back on the first page")
        << 0 << Path { 0.25, 0.0 } << false << 1.0 << 1 << 0 << 0;
    // The two ends differ: back at offset 0 the report still reads 1 to 0, while back at the last
    // offset it reads 4 to 4.
    QTest::addRow("out and back on the last page")
        << 4 << Path { -0.25, 0.0 } << false << 1.0 << 4 << 4 << 4;
    QTest::addRow("beyond the last page") << 4 << Path { 0.3 } << false << 0.0 << -1 << 0 << 4;
    // In the flick rows the three report columns are never compared, as nothing runs while the
    // pointer is held. The source must still not be negative, or the test would demand that there
    // were no reports.
    QTest::addRow("flick towards the next page") << 1 << Path { 0.2 } << true << 0.0 << 0 << 0 << 2;
    QTest::addRow("flick towards the previous page")
        << 1 << Path { -0.2 } << true << 0.0 << 0 << 0 << 0;
    // The drag covers 180 pixels, less than half a page, and its higher speed must still not carry
    // it past page 1.
    QTest::addRow("hard flick turns one page") << 0 << Path { 0.45 } << true << 0.0 << 0 << 0 << 1;
}

void TestPageContentView::drag_reportsProgressAndRestsOnPage()
{
    QFETCH(int, startPage);
    QFETCH(QList<qreal>, path);
    QFETCH(bool, flick);
    QFETCH(qreal, progress);
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(int, restPage);

    Screen screen;
    Host *host = screen.host;
    host->content->showPage(startPage);
    screen.expectShown(startPage);
    host->log.clear();

    screen.drag(path, flick, [&] {
        if (source < 0) {
            QVERIFY(host->reports.isEmpty());
            return;
        }
        QVERIFY(!host->reports.isEmpty());
        // Taken as a copy, so it stays valid whatever is appended to the list later.
        const Report last = host->reports.last();
        QCOMPARE(last.progress, progress);
        QCOMPARE(last.source, source);
        QCOMPARE(last.target, target);
        // The path's last entry is the position held. For a start on page 2 and a path of -0.6
        // that is 1.4 * 400 = 560.
        QCOMPARE(last.offset, (startPage + path.last()) * pageWidth);
        // The page being uncovered slides in beside the one being left.
        const int other = last.source == startPage ? last.target : last.source;
        QVERIFY(host->pages.at(other)->isVisible());
        // With page 1 left and offset 500, page 2 stands at 800 - 500 = 300, so its first 100
        // pixels are showing.
        QCOMPARE(host->pages.at(other)->x(), qRound(other * pageWidth - last.offset));
    });

    screen.expectShown(restPage);
    // Pulling beyond the last page must stay silent through the spring back as well, not just
    // while held.
    if (source < 0) {
        QVERIFY(host->reports.isEmpty());
        return;
    }
    // Coming to rest reports the page reached.
    QCOMPARE(host->reports.last().progress, 1.0);
    QCOMPARE(host->reports.last().target, restPage);
    // Holds for every report of the drag and the settling, including those between the held
    // position and the rest.
    for (const Report &report : std::as_const(host->reports)) {
        QVERIFY(report.progress >= 0 && report.progress <= 1);
        QVERIFY(report.source >= 0 && report.source < pageCount);
        QVERIFY(report.target >= 0 && report.target < pageCount);
    }
}

void TestPageContentView::showPage_jumpsAndStaysSilentUntilNextDrag()
{
    Screen screen;
    Host *host = screen.host;
    // Showing the window has already logged page 0's appearance; only the jump is to be compared.
    host->log.clear();
    // A page's view is made when the page first comes into view.
    const auto loadedPages = [host] {
        QList<int> loaded;
        for (int i = 0; i < host->pages.size(); ++i) {
            if (host->pages.at(i)->isViewLoaded())
                loaded.append(i);
        }
        return loaded;
    };
    QCOMPARE(loadedPages(), QList<int>({ 0 }));

    host->content->showPage(3);
    // Compared without waiting: the jump has to be complete when showPage() returns.
    QCOMPARE(host->content->contentOffsetX(), 3.0 * pageWidth);
    screen.expectShown(3);
    // Pages 1 and 2 are passed over without being loaded, as the jump never brings them into view.
    QCOMPARE(loadedPages(), QList<int>({ 0, 3 }));
    // Load entries are dropped because the lines below are about the order of appearance calls:
    // both pages are told of the change before either is told it is done.
    host->log.removeIf([](const QString &entry) { return entry.endsWith(":load"); });
    QCOMPARE(host->log, entries("p0:willDisappear p3:willAppear p0:didDisappear p3:didAppear"));
    host->content->showPage(1);
    screen.expectShown(1);
    QVERIFY(host->reports.isEmpty());

    // The same pager that kept silent for two jumps reports again once the pointer moves it, and
    // counts from page 1, where the last jump left it.
    screen.drag({ 0.25 }, false, [&] {
        QVERIFY(!host->reports.isEmpty());
        QCOMPARE(host->reports.last().source, 1);
        QCOMPARE(host->reports.last().target, 2);
        QCOMPARE(host->reports.last().progress, 0.25);
        // The drag uncovers page 2 and so loads it. Page 4 has not been in view and stays
        // unloaded.
        QCOMPARE(loadedPages(), QList<int>({ 0, 1, 2, 3 }));
    });
    screen.expectShown(1);
}

void TestPageContentView::wheel_turnsOnePage_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QList<WheelStep>>("steps");
    QTest::addColumn<int>("restPage");
    QTest::addColumn<bool>("listScrolls");

    const QList<WheelStep> notch = { { QPoint(-120, 0), {} } };
    QTest::addRow("wheel to the right") << 1 << notch << 2 << false;
    QTest::addRow("wheel to the left")
        << 1 << QList<WheelStep> { { QPoint(120, 0), {} } } << 0 << false;
    // With Shift held, a vertical step has to turn the page as a horizontal one does; without it,
    // the same step belongs to the list.
    QTest::addRow("shift and wheel down")
        << 1 << QList<WheelStep> { { QPoint(0, -120), {}, Qt::ShiftModifier } } << 2 << false;
    QTest::addRow("shift and wheel up")
        << 1 << QList<WheelStep> { { QPoint(0, 120), {}, Qt::ShiftModifier } } << 0 << false;
    QTest::addRow("plain wheel scrolls the list")
        << 1 << QList<WheelStep> { { QPoint(0, -120), {} } } << 1 << true;
    // Ten steps of -40 add up to -400, more than three notches of 120, yet the pager may move on
    // by one page only.
    QTest::addRow("a burst of small steps turns one page")
        << 1 << QList<WheelStep>(10, { QPoint(-40, 0), {} }) << 2 << false;
    QTest::addRow("wheel beyond the last page") << 4 << notch << 4 << false;
    // Four updates of -30 are 120 pixels, 0.3 of a page, and turn it. The short swipe below covers
    // 40 pixels, 0.1 of a page, and does not.
    QTest::addRow("trackpad swipe") << 1 << swipe({ -30, -30, -30, -30 }) << 2 << false;
    QTest::addRow("trackpad swipe back") << 1 << swipe({ 40, 40, 40 }) << 0 << false;
    QTest::addRow("short trackpad swipe springs back") << 1 << swipe({ -20, -20 }) << 1 << false;
}

void TestPageContentView::wheel_turnsOnePage()
{
    QFETCH(int, startPage);
    QFETCH(QList<WheelStep>, steps);
    QFETCH(int, restPage);
    QFETCH(bool, listScrolls);

    Screen screen;
    Host *host = screen.host;
    host->content->showPage(startPage);
    screen.expectShown(startPage);

    // The events go to the list's viewport, the widget a pointer over the page would be on, so
    // paging is tested with the list in between.
    QWidget *list = host->pages.at(startPage)->list->viewport();
    const QPointF at = list->rect().center();
    for (const WheelStep &step : steps) {
        // The event takes the pixel delta before the angle delta, the reverse of the order in
        // WheelStep.
        QWheelEvent event(at, list->mapToGlobal(at), step.pixels, step.angle, Qt::NoButton,
            step.modifiers, step.phase, false);
        QApplication::sendEvent(list, &event);
        QTest::qWait(10);
    }

    // Where the page should not change, expectShown() could pass before a wrong move had begun.
    // The pause gives such a move time to show.
    QTest::qWait(50);
    screen.expectShown(restPage);
    // The list starts at the top, so a value above 0 means that it took the wheel. Rows that turn
    // the page also check that the list stayed still.
    QCOMPARE(host->pages.at(startPage)->list->verticalScrollBar()->value() > 0, listScrolls);
    if (restPage == startPage)
        return;
    // The move is the user's, so it is reported although showPage came before it.
    QVERIFY(!host->reports.isEmpty());
    QCOMPARE(host->reports.last().progress, 1.0);
    QCOMPARE(host->reports.last().target, restPage);
}

void TestPageContentView::pages_areChildScreensOfParent()
{
    Screen screen;
    Host *host = screen.host;
    for (ListPage *page : std::as_const(host->pages)) {
        QCOMPARE(page->parentViewController(), host);
        QCOMPARE(page->navigationController(), screen.navigation);
    }

    // Covering the parent covers its shown page, and uncovering shows it again.
    host->log.clear();
    screen.navigation->pushViewController(new ViewController, false);
    QCOMPARE(host->pages.at(0)->appearance(), Appearance::Disappeared);
    screen.navigation->popViewController(false);
    QCOMPARE(host->pages.at(0)->appearance(), Appearance::Appeared);
    // Only page 0 may appear in the log: the pages that were not showing hear nothing of the
    // parent being covered.
    QCOMPARE(host->log, entries("p0:willDisappear p0:didDisappear p0:willAppear p0:didAppear"));
}

void TestPageContentView::resize_keepsShownPage_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("newWidth");
    QTest::addColumn<int>("shown");

    QTest::addRow("wider") << 400 << 2 << 600 << 2;
    QTest::addRow("narrower") << 400 << 4 << 250 << 4;
    // With a width of 0 every page has offset 0, so the offset cannot tell which page was asked
    // for. The pager has to keep the number itself to reach 3 * 400 = 1200 after the resize.
    QTest::addRow("from no width") << 0 << 3 << 400 << 3;
    QTest::addRow("from no width, the last page") << 0 << pageCount - 1 << 400 << pageCount - 1;
    // A page past the end is the last page, with its appearance like any other.
    QTest::addRow("from no width, one past the last page")
        << 0 << pageCount << 400 << pageCount - 1;
    QTest::addRow("one past the last page") << 400 << pageCount << 600 << pageCount - 1;
    // A negative index ends on the first page, as one past the end ends on the last.
    QTest::addRow("before the first page") << 400 << -1 << 600 << 0;
}

void TestPageContentView::resize_keepsShownPage()
{
    QFETCH(int, width);
    QFETCH(int, page);
    QFETCH(int, newWidth);
    QFETCH(int, shown);

    // The host alone in a shown window, its pages still without their width when it shows.
    kit::Window window;
    auto *made = new Host(width);
    Host &host = *made;
    window.setRootViewController(made);
    // Wider than the largest new width, 600, so the window has room for the pager in every row.
    window.resize(800, pageHeight);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(host.appearance(), Appearance::Appeared);
    // Makes sure that showing the window has not changed the pager's width, or the rows starting
    // from 0 would test nothing.
    QCOMPARE(host.content->width(), width);
    host.content->showPage(page);
    host.content->resize(newWidth, pageHeight);

    QCOMPARE(host.content->currentPage(), shown);
    QCOMPARE(host.content->currentViewController(), host.pages.at(shown));
    // Checked straight after the resize. For the narrower row, page 4 moves from offset 1600 to 4
    // * 250 = 1000.
    QCOMPARE(host.content->contentOffsetX(), qreal(shown * newWidth));
    QCOMPARE(host.pages.at(shown)->geometry(), QRect(0, 0, newWidth, pageHeight));
    QVERIFY(host.pages.at(shown)->isVisible());
    for (int i = 0; i < pageCount; ++i)
        QCOMPARE(host.pages.at(i)->appearance(),
            i == shown ? Appearance::Appeared : Appearance::Disappeared);
    // Neither showPage() nor a resize is a move by the user, so neither is reported, even though
    // both change the offset.
    QVERIFY(host.reports.isEmpty());
}

QTEST_MAIN(TestPageContentView)
#include "tst_pagecontentview.moc"
