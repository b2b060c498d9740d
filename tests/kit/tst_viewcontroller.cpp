// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"

#include "Recording.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest/QtTest>

using kit::NavigationController;
using kit::ViewController;
using Appearance = kit::ViewController::Appearance;

namespace {

// A window whose root is a navigation controller with root screen "a", holding a text field.
struct Screen
{
    // Members are destroyed in reverse order, so the log, whose address the recorders are given,
    // outlives the window. The initialisers below also depend on the order: the navigation
    // controller and the field both take root.
    QStringList log;
    kit::Window window;
    Recording<> *root = new Recording<>(QStringLiteral("a"), &log);
    NavigationController *navigation = new NavigationController(root);
    QLineEdit *field = new QLineEdit(root);

    Screen()
    {
        (new QVBoxLayout(root))->addWidget(field);
        window.setRootViewController(navigation);
        window.resize(800, 600);
        window.show();
        // A widget has the focus only in the active window, so the later hasFocus() checks need
        // this wait; exposure alone would not do.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(root->appearance(), Appearance::Appeared);
        field->setFocus();
        // Drops the events of the first showing, so a test's log holds only what its own calls
        // cause.
        log.clear();
    }

    // A screen in its own navigation controller, ready to be presented.
    NavigationController *sheet(const QString &name)
    {
        return new NavigationController(new Recording<>(name, &log));
    }
};

// True at either end state, so polling it waits out an animation, and an immediate change passes
// at once.
bool settled(ViewController *controller)
{
    return controller->appearance() == Appearance::Appeared
        || controller->appearance() == Appearance::Disappeared;
}

} // namespace

class TestViewController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void window_drivesLifeCycleParentFirst();
    void present_coversWindowUntilDismissed_data();
    void present_coversWindowUntilDismissed();
    void dismiss_takesStackedSheetsAlong();
};

void TestViewController::window_drivesLifeCycleParentFirst()
{
    QStringList log;
    kit::Window window;
    auto *tabs = new Recording<kit::TabBarController>(QStringLiteral("tabs"), &log);
    auto *root = new Recording<>(QStringLiteral("a"), &log);
    auto *navigation = new Recording<NavigationController>(QStringLiteral("nav"), &log, root);
    tabs->setViewControllers({ navigation });
    window.setRootViewController(tabs);
    // Setting the root controller must load nothing; loading waits until the window shows.
    QVERIFY(log.isEmpty());

    window.show();
    QTRY_COMPARE(root->appearance(), Appearance::Appeared);
    // Each level loads just before its own willAppear, and willAppear reaches the innermost screen
    // before the outermost gets didAppear.
    QCOMPARE(log,
        entries("tabs:load tabs:willAppear nav:load nav:willAppear a:load a:willAppear "
                "tabs:didAppear nav:didAppear a:didAppear"));

    log.clear();
    // The log is compared without waiting, so hide() has to deliver all six events before it
    // returns.
    window.hide();
    QCOMPARE(log,
        entries("tabs:willDisappear nav:willDisappear a:willDisappear "
                "tabs:didDisappear nav:didDisappear a:didDisappear"));

    // Loading happens once, however often the screen shows.
    log.clear();
    window.show();
    QTRY_COMPARE(root->appearance(), Appearance::Appeared);
    QCOMPARE(log,
        entries("tabs:willAppear nav:willAppear a:willAppear "
                "tabs:didAppear nav:didAppear a:didAppear"));
}

// Both rows share one set of expectations: animation may change when the events come, not which or
// in what order.
void TestViewController::present_coversWindowUntilDismissed_data()
{
    QTest::addColumn<bool>("animated");
    QTest::addRow("immediate") << false;
    QTest::addRow("animated") << true;
}

void TestViewController::present_coversWindowUntilDismissed()
{
    QFETCH(bool, animated);

    Screen screen;
    // The QPointer turns null when the sheet is deleted, which is how the test sees that dismissal
    // destroys it.
    QPointer<NavigationController> sheet = screen.sheet(QStringLiteral("m"));
    ViewController *presentedRoot = sheet->topViewController();
    screen.root->present(sheet, animated);

    QCOMPARE(screen.root->presentedViewController(), sheet.data());
    // Screen a makes the call, yet its navigation controller is the presenter, and a screen inside
    // the sheet reports the same presenter as the sheet would.
    QCOMPARE(presentedRoot->presentingViewController(), screen.navigation);
    QCOMPARE(presentedRoot->navigationController(), sheet.data());
    QTRY_VERIFY(settled(sheet));
    // Only Recording controllers write to the log, so the two plain navigation controllers leave
    // no entries here.
    QCOMPARE(screen.log,
        entries("a:willDisappear m:load m:willAppear a:didDisappear "
                "m:didAppear"));
    // The sheet covers the window's content; what it covers is out of reach.
    QWidget *content = screen.window.centralWidget();
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->window(), &screen.window);
    // mapTo() puts the sheet's top left corner into window coordinates, the same ones the central
    // widget's geometry uses.
    QCOMPARE(QRect(sheet->mapTo(&screen.window, QPoint()), sheet->size()), content->geometry());
    QVERIFY(!screen.field->isVisible());
    QVERIFY(!screen.field->hasFocus());

    screen.log.clear();
    // Dismissing from a screen inside the sheet closes the whole sheet, not just that screen.
    presentedRoot->dismiss(animated);
    // Polling runs the event loop, which lets an animation and a deferred deletion finish before
    // the log is read.
    QTRY_VERIFY(sheet.isNull());
    QCOMPARE(screen.log, entries("m:willDisappear a:willAppear m:didDisappear a:didAppear"));
    QCOMPARE(screen.root->presentedViewController(), nullptr);
    QVERIFY(screen.field->isVisible());
    // Nothing here sets the focus again, so the field gets it back through the dismissal itself.
    QVERIFY(screen.field->hasFocus());
}

void TestViewController::dismiss_takesStackedSheetsAlong()
{
    Screen screen;
    QPointer<NavigationController> first = screen.sheet(QStringLiteral("m"));
    QPointer<NavigationController> second = screen.sheet(QStringLiteral("n"));
    screen.root->present(first, false);
    // Presenting from inside the first sheet builds a chain: navigation, first, second. The
    // covered first sheet counts as disappeared although it is still alive.
    first->topViewController()->present(second, false);
    QCOMPARE(first->presentedViewController(), second.data());
    QCOMPARE(second->presentingViewController(), first.data());
    QCOMPARE(first->appearance(), Appearance::Disappeared);
    QVERIFY(second->isVisible());

    // The call goes to the bottom screen, so everything stacked above it must close and be
    // deleted, leaving that screen visible again.
    screen.root->dismiss(false);
    QTRY_VERIFY(first.isNull() && second.isNull());
    QCOMPARE(screen.navigation->appearance(), Appearance::Appeared);
    QCOMPARE(screen.root->appearance(), Appearance::Appeared);
    QVERIFY(screen.root->isVisible());
}

QTEST_MAIN(TestViewController)
#include "tst_viewcontroller.moc"
