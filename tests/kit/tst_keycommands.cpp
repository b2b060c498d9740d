// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/NavigationController.h"
#include "kit/ShortcutOverview.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"

#include <QAbstractButton>
#include <QAction>
#include <QTreeWidget>
#include <QtTest/QtTest>

using kit::NavigationController;
using kit::ShortcutOverview;
using kit::TabBarController;
using kit::ViewController;
using Appearance = kit::ViewController::Appearance;

namespace {

// The screen is created without a parent, so the caller must hand it to a stack. The strong focus
// policy matters: the tests send keys to the focused widget, and setFocus() on a screen has to
// succeed for that.
ViewController *screen(const QString &title)
{
    auto *controller = new ViewController;
    controller->setTitle(title);
    controller->setFocusPolicy(Qt::StrongFocus);
    return controller;
}

// Four tabs, each a stack with one root screen, in a shown and active window. The third tab
// has neither a tab title nor a screen title.
struct Tabs
{
    kit::Window window;
    TabBarController *tabs = new TabBarController;
    QList<NavigationController *> stacks;

    Tabs()
    {
        // The third title is a null string, which makes its command fall back to a name built from
        // its position, "Tab 3".
        const QStringList titles { QStringLiteral("86版"), QStringLiteral("98版"), QString(),
            QStringLiteral("我的") };
        QList<ViewController *> controllers;
        for (const QString &title : titles) {
            auto *stack = new NavigationController(screen(title));
            stack->setTabBarItem(title);
            stacks.append(stack);
            controllers.append(stack);
        }
        tabs->setViewControllers(controllers);
        window.setRootViewController(tabs);
        window.resize(900, 640);
        window.show();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // fixture waits for activation before it focuses a screen and any key is pressed.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        focusTop();
    }

    // Works because stacks is kept in tab order. A tab added later by a test is not in this list,
    // so with such a tab selected the index would be out of range and neither top() nor focusTop()
    // may be called.
    ViewController *top() const { return stacks.at(tabs->selectedIndex())->topViewController(); }
    void focusTop() const { top()->setFocus(Qt::OtherFocusReason); }
    // Sends a key sequence one chord at a time and asks for the focus widget anew before each,
    // since a chord may move the focus. Some widget must have the focus, so tests call focusTop()
    // after clicking elsewhere.
    void press(const QKeySequence &keys) const
    {
        for (int i = 0; i < keys.count(); ++i)
            QTest::keyClick(
                QApplication::focusWidget(), keys[i].key(), keys[i].keyboardModifiers());
    }
    // Pushes without animation, so that the new screen is already the top one when focusTop()
    // runs.
    void push(const QString &title) const
    {
        stacks.at(tabs->selectedIndex())->pushViewController(screen(title), false);
        focusTop();
    }
};

// Flattens the groups into "title=keys" strings and drops the group titles. Group and command
// order are kept, so a comparison with the result also checks the order.
QStringList titlesIn(const QList<ShortcutOverview::Group> &groups)
{
    QStringList titles;
    for (const ShortcutOverview::Group &group : groups) {
        for (const ShortcutOverview::Command &command : group.commands)
            titles.append(command.title + QLatin1Char('=') + command.keys);
    }
    return titles;
}

// The texts of the overview's rows as shown, "title=keys".
QStringList rowsShown(const ShortcutOverview *overview)
{
    QStringList rows;
    const auto *list = overview->findChild<QTreeWidget *>();
    // If no tree is found the loop is skipped and the result is empty, which shows up as a failed
    // comparison in the test instead of a crash.
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        // Rows with nothing in the second column carry no keys and are left out, which makes the
        // result comparable with that of titlesIn().
        if (!row->text(1).isEmpty())
            rows.append(row->text(0) + QLatin1Char('=') + row->text(1));
    }
    return rows;
}

} // namespace

class TestKeyCommands : public QObject
{
    Q_OBJECT

private slots:
    // Points QStandardPaths at test locations, so a run does not touch the user's own settings and
    // data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void ctrlDigit_selectsTab_data();
    void ctrlDigit_selectsTab();
    void tabCommands_followTabs();
    void repeatedTabCommand_afterClickElsewhere_stillSwitches();
    void clickOnSelectedTab_popsToRoot();
    void escape_data();
    void escape();
    void overview_listsCommandsOfFocusedContext();
    void overview_followsPresentedScreen();
    void searchCommands_askForSearch();
};

// Each row starts from the second tab, index 1. Digits without a tab, such as 5 and 0 here,
// therefore expect 1: the selection must stay where it was.
void TestKeyCommands::ctrlDigit_selectsTab_data()
{
    QTest::addColumn<int>("digit");
    QTest::addColumn<int>("expectedIndex");

    QTest::addRow("Ctrl+1 from the second tab") << 1 << 0;
    QTest::addRow("Ctrl+2") << 2 << 1;
    QTest::addRow("Ctrl+3, an untitled tab") << 3 << 2;
    QTest::addRow("Ctrl+4, the last tab") << 4 << 3;
    QTest::addRow("Ctrl+5, past the last tab") << 5 << 1;
    QTest::addRow("Ctrl+0") << 0 << 1;
}

void TestKeyCommands::ctrlDigit_selectsTab()
{
    QFETCH(int, digit);
    QFETCH(int, expectedIndex);

    Tabs fixture;
    // Starting on index 1 tells "went to the first tab" (0) apart from "nothing happened" (1),
    // which a start on the first tab could not.
    QTest::mouseClick(fixture.tabs->tabBar()->button(1), Qt::LeftButton);
    QCOMPARE(fixture.tabs->selectedIndex(), 1);
    fixture.focusTop();

    // The digit keys have consecutive values in Qt, so digit 3 gives Qt::Key_3 and the row becomes
    // Ctrl+3.
    fixture.press(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + digit)));
    QCOMPARE(fixture.tabs->selectedIndex(), expectedIndex);
    QVERIFY(fixture.stacks.at(expectedIndex)->isVisible());
    QTRY_COMPARE(fixture.top()->appearance(), Appearance::Appeared);
    QCOMPARE(fixture.tabs->tabBar()->button(expectedIndex)->isChecked(), true);
}

void TestKeyCommands::tabCommands_followTabs()
{
    Tabs fixture;
    QStringList offered;
    for (const QAction *command : fixture.tabs->tabCommands())
        offered.append(command->text() + QLatin1Char('=') + command->shortcut().toString());
    QCOMPARE(offered, QStringList({ "86版=Ctrl+1", "98版=Ctrl+2", "Tab 3=Ctrl+3", "我的=Ctrl+4" }));

    // A renamed tab renames its command; a fifth tab brings Ctrl+5.
    fixture.stacks.at(2)->setTabBarItem(QStringLiteral("学习"));
    auto *fifth = new NavigationController(screen(QStringLiteral("更多")));
    fifth->setTabBarItem(QStringLiteral("更多"));
    QList<ViewController *> controllers = fixture.tabs->viewControllers();
    controllers.append(fifth);
    // The four old stacks are passed in again together with the new one. They must survive this,
    // as the fixture keeps using its pointers to them.
    fixture.tabs->setViewControllers(controllers);
    offered.clear();
    for (const QAction *command : fixture.tabs->tabCommands())
        offered.append(command->text() + QLatin1Char('=') + command->shortcut().toString());
    QCOMPARE(offered,
        QStringList({ "86版=Ctrl+1", "98版=Ctrl+2", "学习=Ctrl+3", "我的=Ctrl+4", "更多=Ctrl+5" }));
    // The first tab is still selected here, so top() finds its stack. After Ctrl+5 the index is 4,
    // beyond the fixture's four stacks, and the checks use fifth directly.
    fixture.focusTop();
    fixture.press(QKeySequence(Qt::CTRL | Qt::Key_5));
    QCOMPARE(fixture.tabs->selectedIndex(), 4);
    QVERIFY(fifth->isVisible());
}

void TestKeyCommands::repeatedTabCommand_afterClickElsewhere_stillSwitches()
{
    Tabs fixture;
    fixture.press(QKeySequence(Qt::CTRL | Qt::Key_2));
    QCOMPARE(fixture.tabs->selectedIndex(), 1);
    // The remembered command is static, so it belongs to no single tab bar. The steps below check
    // that remembering Ctrl+2 does not swallow a later Ctrl+2 once a click has changed the tab.
    QCOMPARE(TabBarController::lastTabKeyCommand(), QKeySequence(Qt::CTRL | Qt::Key_2));
    // Again at once: the tab is already shown and stays.
    fixture.focusTop();
    fixture.press(QKeySequence(Qt::CTRL | Qt::Key_2));
    QCOMPARE(fixture.tabs->selectedIndex(), 1);

    // A click moves away; the same keys must bring the user back.
    QTest::mouseClick(fixture.tabs->tabBar()->button(0), Qt::LeftButton);
    QCOMPARE(fixture.tabs->selectedIndex(), 0);
    fixture.focusTop();
    fixture.press(QKeySequence(Qt::CTRL | Qt::Key_2));
    QCOMPARE(fixture.tabs->selectedIndex(), 1);
}

void TestKeyCommands::clickOnSelectedTab_popsToRoot()
{
    Tabs fixture;
    fixture.push(QStringLiteral("详情"));
    fixture.push(QStringLiteral("更深"));
    NavigationController *stack = fixture.stacks.at(0);
    // The root screen plus the two pushed ones.
    QCOMPARE(stack->viewControllers().size(), 3);

    // Another tab's click leaves the first stack as it is.
    QTest::mouseClick(fixture.tabs->tabBar()->button(1), Qt::LeftButton);
    // At this moment the second tab is selected, so this click is a switch and not a click on the
    // selected tab. Only the next click on the same button finds its tab already selected and
    // pops.
    QTest::mouseClick(fixture.tabs->tabBar()->button(0), Qt::LeftButton);
    QCOMPARE(stack->viewControllers().size(), 3);

    QTest::mouseClick(fixture.tabs->tabBar()->button(0), Qt::LeftButton);
    // The pop may be animated, and a stack keeps its old screens until the transition ends, so the
    // size is read only after that.
    QTRY_VERIFY(!stack->isTransitioning());
    QCOMPARE(stack->viewControllers().size(), 1);
    QCOMPARE(stack->topViewController()->title(), QStringLiteral("86版"));
    QTRY_COMPARE(stack->topViewController()->appearance(), Appearance::Appeared);
    QCOMPARE(fixture.tabs->selectedIndex(), 0);
}

// The depth counts the screens in the stack under test, root included. Where the sheet is expected
// to close, expectedDepth is not read, because the test returns before comparing it.
void TestKeyCommands::escape_data()
{
    QTest::addColumn<bool>("inSheet");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("expectedDepth");
    QTest::addColumn<bool>("expectSheet");

    QTest::addRow("pushed screen in a tab") << false << 2 << 1 << false;
    QTest::addRow("root screen of a tab") << false << 1 << 1 << false;
    QTest::addRow("root screen of a sheet") << true << 1 << 1 << false;
    QTest::addRow("pushed screen in a sheet") << true << 2 << 1 << true;
}

void TestKeyCommands::escape()
{
    QFETCH(bool, inSheet);
    QFETCH(int, depth);
    QFETCH(int, expectedDepth);
    QFETCH(bool, expectSheet);

    Tabs fixture;
    NavigationController *stack = fixture.stacks.at(0);
    if (inSheet) {
        // From here on, stack means the one inside the sheet and no longer the first tab's.
        stack = new NavigationController(screen(QStringLiteral("搜索")));
        fixture.top()->present(stack, false);
        QTRY_COMPARE(stack->topViewController()->appearance(), Appearance::Appeared);
    }
    // Counting starts at 1 because the root is already there: depth 2 pushes one screen, depth 1
    // none.
    for (int i = 1; i < depth; ++i)
        stack->pushViewController(screen(QStringLiteral("详情")), false);
    stack->topViewController()->setFocus(Qt::OtherFocusReason);
    // Closing the sheet destroys its stack, so everything after the key press goes through this
    // guard, which turns null by itself.
    QPointer<NavigationController> guard = stack;

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Either outcome ends the wait: the stack is gone with its sheet, or it is still there and has
    // finished its pop.
    QTRY_VERIFY(!guard || !guard->isTransitioning());
    if (inSheet) {
        // The sheet was presented by the screen inside the tab, yet it is the tab controller that
        // is asked, so it must report a sheet presented from further down.
        QTRY_COMPARE(fixture.tabs->presentedViewController() != nullptr, expectSheet);
        if (!expectSheet) {
            QTRY_VERIFY(!guard);
            QTRY_COMPARE(fixture.top()->appearance(), Appearance::Appeared);
            return;
        }
        QVERIFY(guard->isVisible());
    }
    QCOMPARE(int(guard->viewControllers().size()), expectedDepth);
    QTRY_COMPARE(guard->topViewController()->appearance(), Appearance::Appeared);
    // Nothing else moved: the tab stays selected.
    QCOMPARE(fixture.tabs->selectedIndex(), 0);
}

void TestKeyCommands::overview_listsCommandsOfFocusedContext()
{
    Tabs fixture;
    auto *save = new QAction(QStringLiteral("收藏"), fixture.top());
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    save->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    fixture.top()->addAction(save);
    auto *hidden = new QAction(QStringLiteral("不可用"), fixture.top());
    hidden->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    // A disabled command must not be listed, and so Ctrl+K is absent from the expected texts
    // below.
    hidden->setEnabled(false);
    fixture.top()->addAction(hidden);

    const QStringList tabs { "86版=Ctrl+1", "98版=Ctrl+2", "Tab 3=Ctrl+3", "我的=Ctrl+4" };
    // The focused screen's own commands come first, followed by those of the tabs around it.
    QCOMPARE(titlesIn(ShortcutOverview::commandsFor(QApplication::focusWidget())),
        QStringList { "收藏=Ctrl+D" } + tabs);

    // A pushed screen brings "返回"; the first screen's own command is out of reach.
    fixture.push(QStringLiteral("详情"));
    ShortcutOverview *overview = ShortcutOverview::showFor(&fixture.window);
    QVERIFY(overview);
    QVERIFY(overview->isVisible());
    QCOMPARE(rowsShown(overview), QStringList { "返回=Esc" } + tabs);
    // The headings name the screens.
    QCOMPARE(overview->groups().first().title, QStringLiteral("详情"));

    // Asked again, the same window is filled anew.
    fixture.stacks.at(0)->popViewController(false);
    fixture.focusTop();
    // Equal pointers show that the window is reused. The rows must then be replaced, not appended:
    // "返回=Esc" is gone again because the root screen is back on top.
    QCOMPARE(ShortcutOverview::showFor(&fixture.window), overview);
    QCOMPARE(rowsShown(overview), QStringList { "收藏=Ctrl+D" } + tabs);
    overview->close();
}

void TestKeyCommands::overview_followsPresentedScreen()
{
    Tabs fixture;
    ViewController *search = screen(QStringLiteral("搜索"));
    auto *version = new QAction(QStringLiteral("切换版本"), search);
    version->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    version->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    search->addAction(version);
    auto *sheet = new NavigationController(search);
    fixture.top()->present(sheet, false);
    // The commands are collected starting from the focused widget, so the focus has to be inside
    // the sheet before they are asked for.
    search->setFocus(Qt::OtherFocusReason);

    // While the sheet covers the tabs, only its own commands answer.
    const QStringList shown = titlesIn(ShortcutOverview::commandsFor(QApplication::focusWidget()));
    QCOMPARE(shown, QStringList({ "切换版本=Ctrl+T", "关闭=Esc" }));
    fixture.press(QKeySequence(Qt::CTRL | Qt::Key_2));
    // Ctrl+2 would have given index 1, so 0 shows that the tabs did not hear it through the sheet.
    QCOMPARE(fixture.tabs->selectedIndex(), 0);

    sheet->dismiss(false);
    // The focus goes back to the tab's screen first, otherwise the lookup would not start below
    // the tab controller.
    fixture.focusTop();
    QVERIFY(titlesIn(ShortcutOverview::commandsFor(QApplication::focusWidget()))
                .contains(QStringLiteral("Tab 3=Ctrl+3")));
}

void TestKeyCommands::searchCommands_askForSearch()
{
    Tabs fixture;
    QSignalSpy asked(fixture.tabs, &TabBarController::searchRequested);
    fixture.tabs->showSearch();
    QCOMPARE(asked.size(), 1);
    // The spy keeps counting across both calls. Passing a tab command as the sender still asks for
    // search, and raises the count from 1 to 2.
    fixture.tabs->searchCommandWithSender(fixture.tabs->tabCommands().first());
    QCOMPARE(asked.size(), 2);
}

QTEST_MAIN(TestKeyCommands)
#include "tst_keycommands.moc"
