// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/Accessibility.h"
#include "kit/NavigationBar.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest/QtTest>

using kit::NavigationController;
using kit::TabBarController;
using kit::ViewController;

namespace {

// Qt keeps the interface in its own cache, so callers must not delete it. The same pointer reports
// the object's current state each time it is asked, which the tests use before and after a press.
QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// False for a null interface or one that offers no press action, so QVERIFY(press(...)) fails
// cleanly in both cases. True means only that the action was asked for; the effect is for the
// caller to check.
bool press(QAccessibleInterface *iface)
{
    QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// Made without a parent; callers hand it to a container.
ViewController *titled(const QString &title)
{
    auto *screen = new ViewController;
    screen->setTitle(title);
    return screen;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    // Points the standard writable locations at test folders before any test runs, so the user's
    // own settings are left alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void pressingTab_showsItsScreen_data();
    void pressingTab_showsItsScreen();
    void barButton_saysWhetherItsActionIsOn();
    void rows_areCellsThatOpenWhenPressed();
    void scrollArea_answersForAChildItNoLongerHas_data();
    void scrollArea_answersForAChildItNoLongerHas();
};

// Index 0 is left out: the first tab is selected from the start, and the test needs a tab that is
// not.
void TestAccessibility::pressingTab_showsItsScreen_data()
{
    QTest::addColumn<int>("index");
    QTest::addRow("second tab") << 1;
    QTest::addRow("last tab") << 2;
}

// A screen reader's press on a tab is a click: the tab's screen comes to the front and the
// tab alone says it is selected.
void TestAccessibility::pressingTab_showsItsScreen()
{
    QFETCH(int, index);
    kit::Window window;
    auto *tabs = new TabBarController;
    const QList<ViewController *> screens { titled(QStringLiteral("86版")),
        titled(QStringLiteral("98版")), titled(QStringLiteral("我的")) };
    tabs->setViewControllers(screens);
    window.setRootViewController(tabs);
    window.resize(700, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *bar = accessible(tabs->tabBar());
    QCOMPARE(bar->role(), QAccessible::PageTabList);
    QAccessibleInterface *tab = accessible(tabs->tabBar()->button(index));
    QCOMPARE(tab->role(), QAccessible::PageTab);
    QCOMPARE(tab->text(QAccessible::Name), screens.at(index)->title());
    QVERIFY(tab->state().selectable);
    // The starting state, without which the check after the press would prove nothing.
    QVERIFY(!tab->state().selected);

    QVERIFY(press(tab));
    QCOMPARE(tabs->selectedIndex(), index);
    // The first screen is checked only once the new one is visible, so the exchange has had time
    // to happen.
    QTRY_VERIFY(screens.at(index)->isVisible());
    QVERIFY(!screens.at(0)->isVisible());
    QVERIFY(tab->state().selected);
    QVERIFY(!accessible(tabs->tabBar()->button(0))->state().selected);
}

// The star and other switches in the bar: on and off as their action is, and a press
// triggers the action as a click does.
void TestAccessibility::barButton_saysWhetherItsActionIsOn()
{
    kit::Window window;
    ViewController *root = titled(QStringLiteral("上"));
    auto *star = new QAction(QStringLiteral("收藏"), root);
    // This is what makes the star a check box to a screen reader; share stays uncheckable and so
    // is a plain button.
    star->setCheckable(true);
    auto *share = new QAction(QStringLiteral("分享"), root);
    root->setRightBarActions({ share, star });
    auto *navigation = new NavigationController(root);
    window.setRootViewController(navigation);
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *starButton
        = accessible(navigation->navigationBar()->buttonForAction(star));
    QAccessibleInterface *shareButton
        = accessible(navigation->navigationBar()->buttonForAction(share));
    QVERIFY(starButton && shareButton);
    QCOMPARE(starButton->text(QAccessible::Name), QStringLiteral("收藏"));
    QCOMPARE(starButton->role(), QAccessible::CheckBox);
    QCOMPARE(shareButton->role(), QAccessible::Button);
    QVERIFY(starButton->state().checkable);
    QVERIFY(!starButton->state().checked);
    QVERIFY(!shareButton->state().checkable);

    // The spy listens to the action, not to the button, so a count of 1 shows that the press went
    // all the way through, and only once.
    QSignalSpy triggered(share, &QAction::triggered);
    QVERIFY(press(shareButton));
    QCOMPARE(triggered.size(), 1);
    QVERIFY(press(starButton));
    QVERIFY(star->isChecked());
    QVERIFY(starButton->state().checked);
}

// Painted rows reach a screen reader as cells named by the model; a press makes the row
// current and opens it as Return does; a row scrolled away is off screen.
void TestAccessibility::rows_areCellsThatOpenWhenPressed()
{
    QWidget window;
    auto *view = new QTableView(&window);
    view->setGeometry(0, 0, 300, 200);
    auto *model = new QStandardItemModel(view);
    // Forty rows do not fit into 200 pixels: row 3 is in view at first and row 39 is not, which
    // the off-screen checks rely on.
    for (int row = 0; row < 40; ++row) {
        auto *item = new QStandardItem(QStringLiteral("%1").arg(row));
        // The name differs from the displayed text, "word 3" against "3", so the test can tell
        // that the cell takes it from the accessible role.
        item->setData(QStringLiteral("word %1").arg(row), Qt::AccessibleTextRole);
        item->setData(QStringLiteral("keys %1").arg(row), Qt::AccessibleDescriptionRole);
        model->appendRow(item);
    }
    view->setModel(model);
    // Called before anything asks for the view's interface, since Qt caches an interface once it
    // has been made.
    kit::exposeRowsAsCells(view);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *table = accessible(view);
    QCOMPARE(table->role(), QAccessible::Table);
    // One child for each row; the table's headers add none.
    QCOMPARE(table->childCount(), 40);
    QAccessibleInterface *cell = table->child(3);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("word 3"));
    QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("keys 3"));
    QCOMPARE(table->indexOfChild(cell), 3);
    QVERIFY(!cell->state().offscreen);

    QAccessibleInterface *last = table->child(39);
    QVERIFY(last->state().offscreen);
    view->scrollToBottom();
    // The interface fetched before scrolling is asked again, so the state has to be worked out
    // anew and not stored with the cell.
    QTRY_VERIFY(!last->state().offscreen);

    QSignalSpy activated(view, &QAbstractItemView::activated);
    // Row 5 is pressed while the list is scrolled to its end, so a cell can be opened without
    // being brought into view first.
    QVERIFY(press(table->child(5)));
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.first().first().toModelIndex().row(), 5);
    QCOMPARE(view->currentIndex().row(), 5);

    // New rows: the cells speak of them, not of the rows before.
    model->removeRows(0, 38);
    // Rows 0 to 37 are gone, which leaves the old rows 38 and 39. The child is fetched again by
    // its new index, so child 0 has to be named "word 38".
    QCOMPARE(table->childCount(), 2);
    QCOMPARE(table->child(0)->text(QAccessible::Name), QStringLiteral("word 38"));
}

void TestAccessibility::scrollArea_answersForAChildItNoLongerHas_data()
{
    QTest::addColumn<Qt::Orientation>("bar");
    QTest::newRow("the vertical scroll bar hides") << Qt::Vertical;
    QTest::newRow("the horizontal scroll bar hides") << Qt::Horizontal;
}

// A screen reader counts a scroll area's children, then asks for the last one; meanwhile the
// content shrank and a scroll bar hid. The question must find no child, not crash the program.
void TestAccessibility::scrollArea_answersForAChildItNoLongerHas()
{
    QFETCH(Qt::Orientation, bar);
    kit::installAccessibleInterfaces();
    QScrollArea area;
    auto *content = new QWidget;
    const QSize large = bar == Qt::Vertical ? QSize(100, 2000) : QSize(2000, 100);
    content->setFixedSize(large);
    area.setWidget(content);
    area.resize(300, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QScrollBar *scrollBar
        = bar == Qt::Vertical ? area.verticalScrollBar() : area.horizontalScrollBar();
    QTRY_VERIFY(scrollBar->isVisible());

    QAccessibleInterface *iface = accessible(&area);
    QVERIFY(iface);
    const int counted = iface->childCount();
    QCOMPARE(counted, 2); // the viewport and the scroll bar's holder
    QVERIFY(iface->child(counted - 1));
    QCOMPARE(iface->indexOfChild(iface->child(counted - 1)), counted - 1);

    content->setFixedSize(50, 50);
    QTRY_VERIFY(!scrollBar->isVisible());
    QCOMPARE(iface->childCount(), counted - 1);
    QCOMPARE(iface->child(counted - 1), nullptr);
    QCOMPARE(iface->child(-1), nullptr);
    QCOMPARE(iface->child(0)->object(), area.viewport());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
