// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"

#include "Pixels.h"
#include "Recording.h"

#include <QAbstractButton>
#include <QtTest/QtTest>

using kit::NavigationController;
using kit::TabBarController;
using kit::ViewController;
using Appearance = kit::ViewController::Appearance;

namespace {

// Tabs: two navigation controllers (roots a0, a1) and a plain screen p2, in a shown window.
struct Tabs
{
    // Declared first for two reasons: the initializers below pass its address to the screens, and
    // it is destroyed last, so it outlives the window.
    QStringList log;
    kit::Window window;
    TabBarController *tabs = new TabBarController;
    NavigationController *first = new NavigationController(screen(QStringLiteral("a0")));
    NavigationController *second = new NavigationController(screen(QStringLiteral("a1")));
    // This screen gets no tab title of its own, which items_followScreens() relies on.
    ViewController *plain = screen(QStringLiteral("p2"));

    Tabs()
    {
        first->setTabBarItem(QStringLiteral("86版"));
        second->setTabBarItem(QStringLiteral("98版"));
        // The order fixes the indexes used in the tests: 0 is first, 1 is second, 2 is plain.
        tabs->setViewControllers({ first, second, plain });
        window.setRootViewController(tabs);
        window.resize(900, 640);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Waits until a0 has fully appeared before the log is cleared; otherwise the start-up
        // entries would mix with those of the test.
        QTRY_COMPARE(first->topViewController()->appearance(), Appearance::Appeared);
        log.clear();
    }

    // Makes a screen that records its life-cycle calls under the given name in the shared log. The
    // caller passes it on to a container.
    ViewController *screen(const QString &name) { return new Recording<>(name, &log); }
};

} // namespace

class TestTabBarController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void clickingTab_switchesScreens_data();
    void clickingTab_switchesScreens();
    void tabBar_hidesWhileTopScreenAsks_data();
    void tabBar_hidesWhileTopScreenAsks();
    void items_followScreens();
    void newControllers_replaceOld();
};

// The rows fix the order of a switch: the old screen is told first that it will go, then the new
// one loads and is told that it will appear, and only then come the two "did" calls, old before
// new. Loading happens at the first selection, not when the tabs are set.
void TestTabBarController::clickingTab_switchesScreens_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("expectedLog");

    QTest::addRow("navigation tab")
        << 1 << entries("a0:willDisappear a1:load a1:willAppear a0:didDisappear a1:didAppear");
    QTest::addRow("plain screen tab")
        << 2 << entries("a0:willDisappear p2:load p2:willAppear a0:didDisappear p2:didAppear");
    // Index 0 is selected from the start, so clicking it must cause neither log entries nor a
    // signal.
    QTest::addRow("selected tab again") << 0 << QStringList();
}

void TestTabBarController::clickingTab_switchesScreens()
{
    QFETCH(int, index);
    QFETCH(QStringList, expectedLog);

    Tabs fixture;
    // Created after the fixture is set up, so only changes caused by the click are counted.
    QSignalSpy changed(fixture.tabs, &TabBarController::selectedIndexChanged);
    QTest::mouseClick(fixture.tabs->tabBar()->button(index), Qt::LeftButton);

    // Compared without waiting: the whole switch, both "did" calls included, must be done when the
    // click returns.
    QCOMPARE(fixture.log, expectedLog);
    QCOMPARE(fixture.tabs->selectedIndex(), index);
    QCOMPARE(changed.count(), expectedLog.isEmpty() ? 0 : 1);
    if (!changed.isEmpty())
        QCOMPARE(changed.first().first().toInt(), index);
    const QList<ViewController *> children = fixture.tabs->viewControllers();
    // Exactly one screen is visible and exactly one button is checked, both at the selected index.
    for (int i = 0; i < children.size(); ++i) {
        QCOMPARE(children.at(i)->isVisible(), i == index);
        QCOMPARE(fixture.tabs->tabBar()->button(i)->isChecked(), i == index);
    }
}

void TestTabBarController::tabBar_hidesWhileTopScreenAsks_data()
{
    QTest::addColumn<bool>("animated");
    QTest::addRow("immediate") << false;
    QTest::addRow("animated") << true;
}

void TestTabBarController::tabBar_hidesWhileTopScreenAsks()
{
    QFETCH(bool, animated);

    Tabs fixture;
    kit::TabBar *bar = fixture.tabs->tabBar();
    ViewController *detail = fixture.screen(QStringLiteral("detail"));
    // Set before the push, because the bar must already be hidden when pushViewController()
    // returns.
    detail->setHidesBottomBarWhenPushed(true);
    fixture.first->pushViewController(detail, animated);
    // It goes as the push starts, not after the slide.
    QVERIFY(bar->isHidden());
    QTRY_VERIFY(!fixture.first->isTransitioning());
    // With the bar gone, the navigation controller has to grow to the full height of the tab
    // controller.
    QTRY_COMPARE(fixture.first->height(), fixture.tabs->height());

    // Another tab brings it back; returning hides it again.
    fixture.tabs->setSelectedIndex(1);
    QVERIFY(bar->isVisible());
    fixture.tabs->setSelectedIndex(0);
    QVERIFY(bar->isHidden());

    fixture.first->popViewController(animated);
    // The bar returns as the pop starts, before the transition has ended, just as it left at the
    // start of the push.
    QVERIFY(bar->isVisible());
    QTRY_VERIFY(!fixture.first->isTransitioning());
    // Once the pop has settled, the content gives up exactly the bar's height again.
    QTRY_COMPARE(fixture.first->height(), fixture.tabs->height() - bar->height());

    // A pushed screen that does not ask for it leaves the bar in place, so a push alone is no
    // reason to hide it.
    fixture.first->pushViewController(fixture.screen(QStringLiteral("list")), animated);
    QTRY_VERIFY(!fixture.first->isTransitioning());
    QVERIFY(bar->isVisible());
}

void TestTabBarController::items_followScreens()
{
    Tabs fixture;
    kit::TabBar *bar = fixture.tabs->tabBar();
    QCOMPARE(bar->count(), 3);
    QCOMPARE(bar->button(0)->text(), QStringLiteral("86版"));
    // Without a tab title the screen's title is used, and follows it.
    QCOMPARE(bar->button(2)->text(), QStringLiteral("p2"));
    fixture.plain->setTitle(QStringLiteral("我的"));
    QCOMPARE(bar->button(2)->text(), QStringLiteral("我的"));
    // The icon is plain black, so orange found in this button later must come from tinting and not
    // from the picture.
    QPixmap picture(16, 16);
    picture.fill(Qt::black);
    fixture.second->setTabBarItem(QStringLiteral("学习"), QIcon(picture));
    QCOMPARE(bar->button(1)->text(), QStringLiteral("学习"));
    QVERIFY(!bar->button(1)->icon().isNull());

    // The selected tab is drawn in the selected tint, icons included; the others are not.
    const QColor orange = QColor::fromRgbF(0.979f, 0.322f, 0.0f);
    fixture.tabs->setSelectedTintColor(orange);
    QCOMPARE(fixture.tabs->selectedTintColor(), orange);
    QVERIFY(drawsColor(bar->button(0), orange));
    QVERIFY(!drawsColor(bar->button(1), orange));
    // Moving the selection must move the tint with it: button 1 turns orange and button 0 loses
    // it, without setting the colour again.
    fixture.tabs->setSelectedIndex(1);
    QVERIFY(drawsColor(bar->button(1), orange));
    QVERIFY(!drawsColor(bar->button(0), orange));

    // Screens know their containers.
    ViewController *root = fixture.first->topViewController();
    // This root sits two levels deep and finds both containers. The plain screen sits directly in
    // the tabs, so its navigation controller is null.
    QCOMPARE(root->navigationController(), fixture.first);
    QCOMPARE(root->tabBarController(), fixture.tabs);
    QCOMPARE(fixture.plain->tabBarController(), fixture.tabs);
    QCOMPARE(fixture.plain->navigationController(), nullptr);
}

void TestTabBarController::newControllers_replaceOld()
{
    Tabs fixture;
    // Tracks the controller that is left out of the new list, to see that it gets deleted.
    QPointer<NavigationController> dropped = fixture.first;
    ViewController *added = fixture.screen(QStringLiteral("x"));
    // The selected controller is dropped here while second moves from index 1 to 0. It must take
    // over the selection through a regular switch, and the log shows that the added screen is not
    // loaded meanwhile.
    fixture.tabs->setViewControllers({ fixture.second, added });

    QCOMPARE(fixture.log,
        entries("a0:willDisappear a1:load a1:willAppear a0:didDisappear "
                "a1:didAppear"));
    QCOMPARE(fixture.tabs->selectedViewController(), fixture.second);
    QCOMPARE(fixture.tabs->tabBar()->count(), 2);
    QCOMPARE(fixture.tabs->tabBar()->button(1)->text(), QStringLiteral("x"));
    // Polled because the deletion may come only after control is back in the event loop.
    QTRY_VERIFY(dropped.isNull());
}

QTEST_MAIN(TestTabBarController)
#include "tst_tabbarcontroller.moc"
