// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/BarAppearance.h"
#include "kit/NavigationBar.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"

#include "Pixels.h"

#include <QAbstractButton>
#include <QAction>
#include <QtTest/QtTest>

using kit::BarAppearance;
using kit::NavigationController;
using kit::ViewController;

namespace {

// Checks that navigation and tab bars take the look held in BarAppearance when they are made, and
// follow the widget palette when none is set. The look is state shared by the whole process:
// applyAppLook() writes it and cleanup() clears it after each test row, so a test sets it before
// making the bars it wants styled. Colours are checked both through the bars' getters and in what
// they paint.
const QColor orange = QColor::fromRgbF(0.979f, 0.322f, 0.0f);

// The application's bar look.
void applyAppLook()
{
    BarAppearance::navigationBar().tintColor = Qt::white;
    BarAppearance::navigationBar().barTintColor = orange;
    BarAppearance::navigationBar().barStyle = kit::BarStyle::Black;
    QFont font;
    font.setPixelSize(18);
    BarAppearance::tabBarItem().titleFont = font;
}

// A navigation controller of two screens, the top one with a right item.
NavigationController *makeStack(QAction *item)
{
    // The plain root screen is there so that the pushed one has something to go back to, which
    // gives the bar a back button to check.
    auto *navigation = new NavigationController(new ViewController);
    auto *top = new ViewController;
    top->setTitle(QStringLiteral("详情"));
    top->setRightBarActions({ item });
    navigation->pushViewController(top, false);
    return navigation;
}

} // namespace

class TestBarAppearance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Without this the "no look set" row of tabBarFont, which runs after the styled row, would
    // still find the 18 pixel font.
    void cleanup() { BarAppearance::reset(); }

    void navigationBars_madeAfterwardsUseIt_data();
    void navigationBars_madeAfterwardsUseIt();
    void tabBarFont_data();
    void tabBarFont();
    void withoutAppearance_barsFollowPalette();
};

void TestBarAppearance::navigationBars_madeAfterwardsUseIt_data()
{
    QTest::addColumn<bool>("presented");
    QTest::addRow("bar in the window") << false;
    QTest::addRow("bar of a presented screen") << true;
}

void TestBarAppearance::navigationBars_madeAfterwardsUseIt()
{
    QFETCH(bool, presented);

    QAction earlyItem(QStringLiteral("早"));
    // Has to be made before applyAppLook(): it is the bar that must not change afterwards.
    NavigationController *early = makeStack(&earlyItem);
    applyAppLook();

    kit::Window window;
    QAction item(QStringLiteral("分享"));
    // In the presented row the window gets a plain stack, and the stack with the item is presented
    // from it further down.
    window.setRootViewController(
        presented ? new NavigationController(new ViewController) : makeStack(&item));
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *root = static_cast<NavigationController *>(window.rootViewController());
    NavigationController *checked = root;
    if (presented) {
        checked = makeStack(&item);
        root->topViewController()->present(checked, false);
    }

    kit::NavigationBar *bar = checked->navigationBar();
    QVERIFY(bar->isVisible());
    // Near the corner, clear of title and buttons, the pixel is plain background. Comparing rgb()
    // drops both sides to 8 bits a channel: orange stores its red as 64159 of 65535, while a
    // pixel's 250 of 255 widens to 64250, so the QColors themselves would differ.
    QCOMPARE(colorAt(bar, QPoint(2, 2)).rgb(), orange.rgb());
    QCOMPARE(bar->titleColor(), QColor(Qt::white));
    for (QAbstractButton *button : { bar->backButton(), bar->buttonForAction(&item) }) {
        QVERIFY(button->isVisible());
        QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(Qt::white));
        QVERIFY(drawsColor(button, Qt::white, 8));
    }
    // A bar made before the look was set keeps the palette look.
    QCOMPARE(early->navigationBar()->barTintColor(), early->palette().color(QPalette::Window));
    QVERIFY(early->navigationBar()->tintColor() != QColor(Qt::white));
    // It was never given a parent or put in a window, so nothing else deletes it.
    delete early;
}

void TestBarAppearance::tabBarFont_data()
{
    QTest::addColumn<bool>("styled");
    QTest::addRow("application look") << true;
    QTest::addRow("no look set") << false;
}

void TestBarAppearance::tabBarFont()
{
    QFETCH(bool, styled);

    if (styled)
        applyAppLook();
    kit::TabBarController tabs;
    tabs.setViewControllers({ new ViewController, new ViewController });
    const QFont font = tabs.tabBar()->button(1)->font();
    if (styled)
        QCOMPARE(font.pixelSize(), 18);
    else
        QCOMPARE(font, tabs.font());
    // The bar is tall enough for its titles.
    QVERIFY(tabs.tabBar()->sizeHint().height() > QFontMetrics(font).height());
}

void TestBarAppearance::withoutAppearance_barsFollowPalette()
{
    QWidget host;
    auto *tabs = new kit::TabBarController(&host);
    auto *navigation = new NavigationController(new ViewController);
    navigation->setTabBarItem(QStringLiteral("86版"));
    tabs->setViewControllers({ navigation });
    host.resize(600, 400);
    // No layout joins the tabs to the host, so they are sized by hand.
    tabs->resize(host.size());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // A dark palette, as the dark appearance sets, reaches both bars.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 32));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 240));
    dark.setColor(QPalette::Highlight, QColor(10, 132, 255));
    // Set after the host is shown, so the bars have to take up a palette change and not just the
    // palette they started with. It reaches them as children of the host.
    host.setPalette(dark);
    QCOMPARE(colorAt(navigation->navigationBar(), QPoint(2, 2)), QColor(30, 30, 32));
    QCOMPARE(colorAt(tabs->tabBar(), QPoint(2, 10)), QColor(30, 30, 32));
    QCOMPARE(navigation->navigationBar()->titleColor(), QColor(235, 235, 240));
    QVERIFY(drawsColor(tabs->tabBar()->button(0), QColor(10, 132, 255)));
}

QTEST_MAIN(TestBarAppearance)
#include "tst_barappearance.moc"
