// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The keyboard and the way back in the main window as the program builds it: its tabs, their
// stacks and the sheets over them, driven with keys and clicks as a user drives them.
#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "app/QuickActions.h"
#include "detail/KZORSearchDetailVC.h"
#include "kit/Contrast.h"
#include "kit/InAppBrowser.h"
#include "kit/NavigationController.h"
#include "kit/ShortcutOverview.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"
#include "rows/RVQuestionListView.h"
#include "search/KZORSearchViewController.h"
#include "services/IAppleServiceUtil.h"
#include "store/KZORUserDefaults.h"
#include "strokes/StrokeOrderPanel.h"

#include "support/ShortcutRows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Where a key typed now goes: the focused control, else the active window.
QWidget *keyTarget(QWidget *window)
{
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow() ? QApplication::activeWindow() : window;
}

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

// The list the user sees on `screen`: its largest visible scrolling area.
QAbstractScrollArea *shownList(QWidget *screen)
{
    QAbstractScrollArea *largest = nullptr;
    const auto areas = screen->findChildren<QAbstractScrollArea *>();
    for (QAbstractScrollArea *area : areas) {
        if (!area->isVisible())
            continue;
        if (!largest || area->width() * area->height() > largest->width() * largest->height())
            largest = area;
    }
    return largest;
}

// What shows at `point` of `list`'s viewport, and where: a row of an item view, else the
// innermost widget of the scrolled content.
QRect shownAt(QAbstractScrollArea *list, const QPoint &point)
{
    if (auto *view = qobject_cast<QAbstractItemView *>(list)) {
        const QModelIndex index = view->indexAt(point);
        return index.isValid() ? view->visualRect(index) : QRect();
    }
    const QWidget *inner = list->viewport()->childAt(point);
    return inner ? QRect(inner->mapTo(list->viewport(), QPoint(0, 0)), inner->size()) : QRect();
}

// A point on the lowest row (or widget) that shows whole in `list`'s viewport; null when none.
QPoint lowestWholeRow(QAbstractScrollArea *list)
{
    const QRect area = list->viewport()->rect();
    for (int y = area.bottom() - 1; y > 0; y -= 4) {
        const QPoint point(area.width() / 4, y);
        const QRect shown = shownAt(list, point);
        if (shown.isValid() && area.contains(shown))
            return shown.center();
    }
    return {};
}

} // namespace

class TestWindowKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tabCommands_answerWithoutAClick_data();
    void tabCommands_answerWithoutAClick();
    void keyboard_followsSelectedTab_data();
    void keyboard_followsSelectedTab();
    void list_keepsItsPlaceAcrossPushAndPop_data();
    void list_keepsItsPlaceAcrossPushAndPop();
    void tab_reachesListWithRingOnRowInSight_data();
    void tab_reachesListWithRingOnRowInSight();
    void shuffleButton_reachedWithTabAndPressed_data();
    void shuffleButton_reachedWithTabAndPressed();
    void strokeKeys_answerAsDetailOpens();
    void detail_opensAtItsTop();
    void search_secondRequestFocusesOpenOne_data();
    void search_secondRequestFocusesOpenOne();
    void webPage_closesWithEscape();
    void favorites_countFollowsTheStar();

private:
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    /** Opens the screen of a list named in the tests' tables and gives its list. */
    QAbstractItemView *openList(const QString &where);
    /** Presses Tab until Tab gives `target` the keyboard, as often as a user would try. */
    bool tabTo(const QWidget *target);
    kit::TabBarController *tabs() const;
    kit::NavigationController *selectedStack() const;
    QStringList overviewRowsAfterF1();

    std::unique_ptr<kit::Window> m_window;
};

void TestWindowKeys::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qunsetenv("QELVO_CLOUD_DIR");
#ifdef QELVO_PLUGIN_DIR
    qputenv("QELVO_PLUGIN_DIR", QELVO_PLUGIN_DIR);
#endif
    AppDelegate delegate;
    QVERIFY(delegate.applicationDidFinishLaunching());
}

void TestWindowKeys::init()
{
    m_window.reset(MainInterface::makeWindow());
    AppDelegate::buildMenu(m_window.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestWindowKeys::cleanup()
{
    m_window.reset();
}

void TestWindowKeys::press(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(keyTarget(m_window.get()), Qt::Key(key), modifiers);
}

bool TestWindowKeys::tabTo(const QWidget *target)
{
    // At least once: a screen may hand its list the keyboard as it appears, with no ring.
    for (int i = 0; i < 16; ++i) {
        press(Qt::Key_Tab);
        if (QApplication::focusWidget() == target)
            return true;
    }
    return false;
}

kit::TabBarController *TestWindowKeys::tabs() const
{
    return qobject_cast<kit::TabBarController *>(m_window->rootViewController());
}

kit::NavigationController *TestWindowKeys::selectedStack() const
{
    return qobject_cast<kit::NavigationController *>(tabs()->selectedViewController());
}

// Opens the shortcut overview with F1 where the keyboard is, reads it and closes it again
// with Escape, as a user glancing at it would.
QStringList TestWindowKeys::overviewRowsAfterF1()
{
    press(Qt::Key_F1);
    QPointer<kit::ShortcutOverview> overview;
    if (!QTest::qWaitFor([&] {
            overview = m_window->findChild<kit::ShortcutOverview *>();
            return overview && overview->isVisible();
        }))
        return { QStringLiteral("no overview opened") };
    QStringList rows = shortcutOverviewRows(m_window.get());
    // The offscreen platform may leave the new window behind its parent; a user would click it.
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == overview; }, 1000))
        overview->activateWindow();
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == overview; }))
        return { QStringLiteral("the overview never took the keyboard") };
    press(Qt::Key_Escape);
    if (!QTest::qWaitFor([&] { return !overview || !overview->isVisible(); }))
        return { QStringLiteral("the overview stayed open") };
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == m_window.get(); }))
        return { QStringLiteral("the keyboard did not come back to the window") };
    return rows;
}

void TestWindowKeys::tabCommands_answerWithoutAClick_data()
{
    QTest::addColumn<QString>("before");
    QTest::addRow("first frame") << QString();
    QTest::addRow("search closed") << QStringLiteral("search");
    QTest::addRow("shortcut overview closed") << QStringLiteral("overview");
}

void TestWindowKeys::tabCommands_answerWithoutAClick()
{
    QFETCH(QString, before);
    if (before == QLatin1String("search")) {
        press(Qt::Key_F, Qt::ControlModifier);
        QPointer<KZORSearchViewController> search;
        QTRY_VERIFY((search = m_window->findChild<KZORSearchViewController *>())
            && search->searchBar()->hasFocus());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!search);
    } else if (before == QLatin1String("overview")) {
        const QStringList rows = overviewRowsAfterF1();
        QVERIFY2(rows.contains(QStringLiteral("搜索=Ctrl+F")), qPrintable(rows.join(u' ')));
    }

    // Nothing has been clicked: the overview lists the tabs and their keys all the same.
    const QStringList rows = overviewRowsAfterF1();
    for (const char *row : { "86版=Ctrl+1", "98版=Ctrl+2", "学习=Ctrl+3", "我的=Ctrl+4" })
        QVERIFY2(rows.contains(QString::fromUtf8(row)), qPrintable(rows.join(u' ')));

    for (int tab : { 2, 3, 1, 0 }) {
        press(Qt::Key_1 + tab, Qt::ControlModifier);
        QTRY_COMPARE(tabs()->selectedIndex(), tab);
        // The keyboard is in the tab now shown, so that the next command answers too.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && selectedStack()->isAncestorOf(focus) && focus->isVisible(),
            qPrintable(describe(focus)));
    }
}

void TestWindowKeys::keyboard_followsSelectedTab_data()
{
    QTest::addColumn<bool>("fromTabBar");
    QTest::addRow("from the tab bar") << true;
    QTest::addRow("from the screen") << false;
}

void TestWindowKeys::keyboard_followsSelectedTab()
{
    QFETCH(bool, fromTabBar);
    QAbstractButton *first = tabs()->tabBar()->button(0);
    if (fromTabBar) {
        // Tab through the window until the ring is on the first tab, as a user would.
        for (int i = 0; i < 60 && QApplication::focusWidget() != first; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
    }

    press(Qt::Key_3, Qt::ControlModifier);
    QTRY_COMPARE(tabs()->selectedIndex(), 2);
    QWidget *focus = QApplication::focusWidget();
    if (fromTabBar) {
        QCOMPARE(focus, tabs()->tabBar()->button(2));
        QVERIFY(!first->hasFocus());
    } else {
        QVERIFY2(focus && selectedStack()->isAncestorOf(focus) && focus->isVisible(),
            qPrintable(describe(focus)));
    }
}

void TestWindowKeys::list_keepsItsPlaceAcrossPushAndPop_data()
{
    QTest::addColumn<int>("tab");
    QTest::addRow("86 word list") << 0;
    QTest::addRow("learning") << 2;
    QTest::addRow("me") << 3;
}

void TestWindowKeys::list_keepsItsPlaceAcrossPushAndPop()
{
    QFETCH(int, tab);
    tabs()->setSelectedIndex(tab);
    kit::NavigationController *stack = selectedStack();
    QTRY_VERIFY(stack->rootViewController()->isVisible());
    QAbstractScrollArea *list = shownList(stack->rootViewController());
    QVERIFY(list);
    // Scrolled to its end: the place where a taller screen would pull the rows down.
    QScrollBar *bar = list->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    const QPoint point = lowestWholeRow(list);
    QVERIFY(!point.isNull());
    const QRect row = shownAt(list, point);

    QWidget *target = list->viewport()->childAt(point);
    if (!target)
        target = list->viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(list->viewport(), point));
    QTRY_VERIFY(stack->viewControllers().size() == 2 && !stack->isTransitioning());
    // The screen on top hides the tab bar, so the stack grows under it.
    QVERIFY(stack->topViewController()->hidesBottomBarWhenPushed());
    press(Qt::Key_Escape);
    QTRY_VERIFY(stack->viewControllers().size() == 1 && !stack->isTransitioning());

    QCOMPARE(bar->value(), scrolled);
    QCOMPARE(shownAt(list, point), row);
}

QAbstractItemView *TestWindowKeys::openList(const QString &where)
{
    // A row of the root screen of `tab` opened by its text, on the learning and me tabs.
    const auto openRow = [this](int tab, const QString &text) -> QAbstractItemView * {
        tabs()->setSelectedIndex(tab);
        kit::NavigationController *stack = selectedStack();
        if (!QTest::qWaitFor([&] { return stack->rootViewController()->isVisible(); }))
            return nullptr;
        QWidget *screen = stack->rootViewController();
        if (auto *rows = qobject_cast<QAbstractItemView *>(shownList(screen))) {
            const QModelIndexList found = rows->model()->match(rows->model()->index(0, 0),
                Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
            if (found.isEmpty())
                return nullptr;
            rows->scrollTo(found.first());
            QTest::mouseClick(
                rows->viewport(), Qt::LeftButton, {}, rows->visualRect(found.first()).center());
        } else {
            for (QAbstractButton *button : screen->findChildren<QAbstractButton *>()) {
                if (button->text() == text)
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        if (!QTest::qWaitFor(
                [&] { return stack->viewControllers().size() == 2 && !stack->isTransitioning(); }))
            return nullptr;
        return qobject_cast<QAbstractItemView *>(shownList(stack->topViewController()));
    };
    if (where == QLatin1String("86 word list"))
        tabs()->setSelectedIndex(0);
    else if (where == QLatin1String("learning"))
        tabs()->setSelectedIndex(2);
    else if (where == QLatin1String("version differences"))
        return openRow(2, QStringLiteral("86版与98版的差异"));
    else if (where == QLatin1String("further learning"))
        return openRow(3, QStringLiteral("更多学习"));
    else if (where == QLatin1String("favourites"))
        return openRow(3, QStringLiteral("收藏夹"));
    else if (where == QLatin1String("search results")) {
        press(Qt::Key_F, Qt::ControlModifier);
        KZORSearchViewController *search = nullptr;
        if (!QTest::qWaitFor([&] {
                search = m_window->findChild<KZORSearchViewController *>();
                return search && search->searchBar() && search->searchBar()->hasFocus();
            }))
            return nullptr;
        QTest::keyClicks(search->searchBar(), QStringLiteral("wq"));
        return search->tableView();
    }
    kit::NavigationController *stack = selectedStack();
    if (!QTest::qWaitFor([&] { return stack->rootViewController()->isVisible(); }))
        return nullptr;
    return qobject_cast<QAbstractItemView *>(shownList(stack->rootViewController()));
}

void TestWindowKeys::tab_reachesListWithRingOnRowInSight_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("scrolled");
    QTest::addRow("86 word list") << QStringLiteral("86 word list") << false;
    QTest::addRow("86 word list, scrolled down") << QStringLiteral("86 word list") << true;
    // Its first row is a section's header, which no ring may stand on.
    QTest::addRow("learning") << QStringLiteral("learning") << false;
    QTest::addRow("learning, scrolled down") << QStringLiteral("learning") << true;
    QTest::addRow("version differences") << QStringLiteral("version differences") << true;
    QTest::addRow("further learning") << QStringLiteral("further learning") << false;
    QTest::addRow("favourites") << QStringLiteral("favourites") << false;
    QTest::addRow("search results") << QStringLiteral("search results") << false;
}

// Reached with Tab, a list shows its ring at once, on a row the user sees, before any arrow.
void TestWindowKeys::tab_reachesListWithRingOnRowInSight()
{
    QFETCH(QString, where);
    QFETCH(bool, scrolled);
    KZORUserDefaults::shared().addFavorite(QStringLiteral("好"));
    QAbstractItemView *list = openList(where);
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    QTRY_VERIFY(list->model()->rowCount() > 0);
    if (scrolled) {
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    }
    QVERIFY2(tabTo(list), qPrintable(describe(QApplication::focusWidget())));
    const QModelIndex current = list->currentIndex();
    QVERIFY(current.isValid());
    QVERIFY2(!list->model()->hasChildren(current), qPrintable(current.data().toString()));
    const QRect row = list->visualRect(current);
    QVERIFY2(list->viewport()->rect().contains(row),
        qPrintable(QStringLiteral("row %1,%2 %3x%4")
                       .arg(row.x())
                       .arg(row.y())
                       .arg(row.width())
                       .arg(row.height())));
    // The ring: the row looks otherwise once the keyboard has moved on.
    const QImage ringed = list->viewport()->grab(row).toImage();
    press(Qt::Key_Tab);
    QTRY_VERIFY(!list->hasFocus());
    QVERIFY(list->viewport()->grab(row).toImage() != ringed);
}

void TestWindowKeys::shuffleButton_reachedWithTabAndPressed_data()
{
    QTest::addColumn<int>("key");
    QTest::addRow("space") << int(Qt::Key_Space);
    QTest::addRow("return") << int(Qt::Key_Return);
    QTest::addRow("enter") << int(Qt::Key_Enter);
}

// The round button over a word list: Tab reaches it after the rows, a ring that reads on the
// page shows around its disc, and Space, Return or Enter shuffles the list.
void TestWindowKeys::shuffleButton_reachedWithTabAndPressed()
{
    QFETCH(int, key);
    kit::NavigationController *stack = selectedStack();
    QTRY_VERIFY(stack->rootViewController()->isVisible());
    auto *list = qobject_cast<QAbstractItemView *>(shownList(stack->rootViewController()));
    QVERIFY(list);
    QTRY_VERIFY(list->model()->rowCount() > 10);
    QAbstractButton *shuffle = nullptr;
    for (auto *button : stack->rootViewController()->findChildren<QAbstractButton *>(
             QStringLiteral("shuffleButton"))) {
        if (button->isVisible())
            shuffle = button;
    }
    QVERIFY(shuffle);
    const auto ringContrast = [&] {
        // The band just outside the disc, against the list's own surface.
        const QImage picture = shuffle->grab().toImage();
        const qreal scale = picture.devicePixelRatio();
        const QColor ground = list->palette().color(QPalette::Base);
        const QPointF centre = QRectF(shuffle->rect()).center();
        double best = 1;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const qreal distance = QLineF(centre, QPointF(x, y) / scale).length();
                if (distance > 27.5 && distance < 31)
                    best = std::max(best, kit::contrastRatio(picture.pixelColor(x, y), ground));
            }
        }
        return best;
    };
    const double unfocused = ringContrast();
    QVERIFY(tabTo(list));
    QVERIFY2(tabTo(shuffle), qPrintable(describe(QApplication::focusWidget())));
    const double ring = ringContrast();
    QVERIFY2(ring >= 3 && unfocused < 3,
        qPrintable(QStringLiteral("%1:1 focused, %2:1 not").arg(ring).arg(unfocused)));

    QStringList before;
    for (int r = 0; r < 10; ++r)
        before << list->model()->index(r, 0).data().toString();
    press(key);
    const auto firstRows = [&] {
        QStringList rows;
        for (int r = 0; r < 10; ++r)
            rows << list->model()->index(r, 0).data().toString();
        return rows;
    };
    QTRY_VERIFY2(firstRows() != before, qPrintable(firstRows().join(u' ')));
}

// The keyboard that moves onto an opening detail must not scroll it: in a window whose bottom
// cuts its first key row, the detail still opens with its character and codes at the top.
void TestWindowKeys::detail_opensAtItsTop()
{
    m_window->resize(810, 700);
    QVERIFY(openLaunchArgument(QStringLiteral("qelvo://word/虑")));
    kit::NavigationController *stack = selectedStack();
    QTRY_VERIFY(stack->viewControllers().size() == 2 && !stack->isTransitioning());
    auto *detail = qobject_cast<KZORSearchDetailVC *>(stack->topViewController());
    QVERIFY(detail);
    auto *table = detail->findChild<QAbstractItemView *>();
    QVERIFY(table);
    QTRY_VERIFY(table->isVisible() && detail->isAncestorOf(QApplication::focusWidget()));
    // Its first row is cut by the window's bottom, or the case shows nothing.
    QVERIFY(table->model()->rowCount() > 0);
    QModelIndex first = table->model()->index(0, 0);
    while (table->model()->hasChildren(first))
        first = table->model()->index(0, 0, first);
    QVERIFY2(!table->viewport()->rect().contains(table->visualRect(first)),
        "the window shows the whole first row; make it lower");
    QCOMPARE(table->verticalScrollBar()->value(), 0);
}

void TestWindowKeys::strokeKeys_answerAsDetailOpens()
{
    QVERIFY(openLaunchArgument(QStringLiteral("qelvo://word/好")));
    kit::NavigationController *stack = selectedStack();
    QTRY_VERIFY(stack->viewControllers().size() == 2 && !stack->isTransitioning());
    auto *detail = qobject_cast<KZORSearchDetailVC *>(stack->topViewController());
    QVERIFY(detail);
    strokes::StrokeOrderPanel *panel = detail->strokePanel();
    if (!panel)
        QSKIP("The build has no stroke package (scripts/dev fetches it), so 好 has no panel");
    QVERIFY(panel->isVisible());
    // The keyboard is on the detail, but not in the panel: nothing has been clicked.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus && detail->isAncestorOf(focus), qPrintable(describe(focus)));
    QVERIFY(!panel->isAncestorOf(focus) && focus != panel);

    const int total = panel->strokeCount();
    const auto shown = [&](int strokes) {
        return QStringLiteral("第 %1 笔 / 共 %2 笔").arg(strokes).arg(total);
    };
    const bool playing = panel->isPlaying();
    press(Qt::Key_Space);
    QCOMPARE(panel->isPlaying(), !playing);
    if (panel->isPlaying())
        press(Qt::Key_Space);
    QVERIFY(!panel->isPlaying());
    for (int i = 0; i <= total; ++i)
        press(Qt::Key_Left);
    QCOMPARE(panel->countLbl()->text(), shown(0));
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    QCOMPARE(panel->countLbl()->text(), shown(2));
    // Space on a focused button is that button's own.
    QAbstractButton *step = panel->forwardButton();
    step->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QCOMPARE(panel->countLbl()->text(), shown(3));
    QVERIFY(!panel->isPlaying());

    const QStringList rows = overviewRowsAfterF1();
    for (const char *row : { "上一笔=Left", "下一笔=Right", "返回=Esc" })
        QVERIFY2(rows.contains(QString::fromUtf8(row)), qPrintable(rows.join(u' ')));
    detail->tableView()->setFocus(Qt::TabFocusReason);
    const QStringList fromTable = overviewRowsAfterF1();
    QVERIFY2(
        fromTable.contains(QStringLiteral("播放或暂停=Space")), qPrintable(fromTable.join(u' ')));
}

void TestWindowKeys::search_secondRequestFocusesOpenOne_data()
{
    QTest::addColumn<bool>("openDetail");
    QTest::addRow("over the results") << false;
    QTest::addRow("over a detail opened from them") << true;
}

void TestWindowKeys::search_secondRequestFocusesOpenOne()
{
    QFETCH(bool, openDetail);
    press(Qt::Key_F, Qt::ControlModifier);
    QPointer<KZORSearchViewController> search;
    QTRY_VERIFY((search = m_window->findChild<KZORSearchViewController *>())
        && search->searchBar()->hasFocus());
    QTest::keyClicks(search->searchBar(), QStringLiteral("rhfk"));
    QTRY_VERIFY(!search->searchArray().isEmpty());
    kit::NavigationController *stack = search->navigationController();
    QTRY_VERIFY(!stack->isTransitioning());
    // The keyboard leaves the field for the rows, or for a detail opened from them.
    press(Qt::Key_Return);
    QVERIFY(!search->searchBar()->hasFocus());
    if (openDetail) {
        press(Qt::Key_Return);
        QTRY_VERIFY(stack->viewControllers().size() == 2 && !stack->isTransitioning());
    }

    press(Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(stack->viewControllers().size() == 1 && !stack->isTransitioning());
    QTRY_VERIFY(search->searchBar()->hasFocus());
    QCOMPARE(search->searchBar()->selectedText(), QStringLiteral("rhfk"));
    QCOMPARE(m_window->findChildren<KZORSearchViewController *>().size(), 1);
    QCOMPARE(tabs()->presentedViewController(), stack);

    // One Escape, and the window is back to its tabs.
    press(Qt::Key_Escape);
    QTRY_VERIFY(!search);
    QVERIFY(!tabs()->presentedViewController());
}

void TestWindowKeys::webPage_closesWithEscape()
{
    if (!kit::InAppBrowser::plugin())
        QSKIP("The web view plugin is not built here, so web pages go to the browser");
    // Opened over the tabs as the help page opens; the address names no reachable host.
    QVERIFY(IAppleServiceUtil::openWebPage(
        QStringLiteral("https://qelvo.invalid/help"), QColor(250, 82, 0), tabs()));
    QPointer<kit::InAppBrowser> browser
        = qobject_cast<kit::InAppBrowser *>(tabs()->presentedViewController());
    QVERIFY(browser);
    QTRY_COMPARE(browser->appearance(), kit::ViewController::Appearance::Appeared);
    // The page has the keyboard, as after a click into it once it has shown.
    QWidget *page
        = browser->webView()->focusProxy() ? browser->webView()->focusProxy() : browser->webView();
    QTest::mouseClick(page, Qt::LeftButton, {}, page->rect().center());
    QTRY_VERIFY(page->hasFocus());

    press(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!browser, 15000);
    QVERIFY(!tabs()->presentedViewController());
    // The keyboard is back in the tab, whose commands answer.
    press(Qt::Key_2, Qt::ControlModifier);
    QTRY_COMPARE(tabs()->selectedIndex(), 1);
}

// Starred on a detail, the word shows in 我的 → 收藏夹 under its count; unstarred from there,
// the list comes back empty with no count, saying how to add one.
void TestWindowKeys::favorites_countFollowsTheStar()
{
    for (const QString &word : KZORUserDefaults::shared().favoritesItems())
        KZORUserDefaults::shared().removeFavorite(word);
    QVERIFY(openLaunchArgument(QStringLiteral("qelvo://word/好")));
    kit::NavigationController *home = selectedStack();
    QTRY_VERIFY(home->viewControllers().size() == 2 && !home->isTransitioning());
    auto *detail = qobject_cast<KZORSearchDetailVC *>(home->topViewController());
    QVERIFY(detail);
    QTest::mouseClick(detail->favoritesButton(), Qt::LeftButton);
    QTRY_VERIFY(detail->favoritesButton()->isChecked());

    press(Qt::Key_4, Qt::ControlModifier);
    QTRY_COMPARE(tabs()->selectedIndex(), 3);
    kit::NavigationController *me = selectedStack();
    QAbstractButton *row = nullptr;
    for (QAbstractButton *button : me->rootViewController()->findChildren<QAbstractButton *>()) {
        if (button->text() == QStringLiteral("收藏夹"))
            row = button;
    }
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton);
    QTRY_VERIFY(me->viewControllers().size() == 2 && !me->isTransitioning());
    kit::ViewController *favorites = me->topViewController();
    QCOMPARE(favorites->title(), QStringLiteral("收藏夹(1)"));
    auto *list = qobject_cast<QAbstractItemView *>(shownList(favorites));
    QVERIFY(list);
    QLabel *empty = favorites->findChild<QLabel *>(QStringLiteral("emptyLbl"));
    QVERIFY(empty && !empty->isVisible());

    const QModelIndex first = list->model()->index(0, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    QTRY_VERIFY(me->viewControllers().size() == 3 && !me->isTransitioning());
    auto *opened = qobject_cast<KZORSearchDetailVC *>(me->topViewController());
    QVERIFY(opened && opened->favoritesButton()->isChecked());
    QTest::mouseClick(opened->favoritesButton(), Qt::LeftButton);
    QTRY_VERIFY(!opened->favoritesButton()->isChecked());
    press(Qt::Key_Escape);
    QTRY_VERIFY(me->viewControllers().size() == 2 && !me->isTransitioning());

    QCOMPARE(favorites->title(), QStringLiteral("收藏夹"));
    QCOMPARE(list->model()->rowCount(), 0);
    QVERIFY(empty->isVisible());
    const QRect over(
        list->viewport()->mapFromGlobal(empty->mapToGlobal(QPoint(0, 0))), empty->size());
    QVERIFY(list->viewport()->rect().contains(over));
    QCOMPARE(favorites->childAt(empty->geometry().center()), empty);
}

// The program shares its OpenGL contexts before the application starts, as QtWebEngine needs.
int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWindowKeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowkeys.moc"
