// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/NavigationBar.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"

#include "Recording.h"

#include <QAbstractButton>
#include <QAction>
#include <QPropertyAnimation>
#include <QtTest/QtTest>

#include <memory>

using kit::NavigationController;
using kit::ViewController;
using Appearance = kit::ViewController::Appearance;

namespace {

// A navigation controller with root "a" in a shown window; screens log into `log`.
struct Stack
{
    // Declared before the window so that it is destroyed after it: the screens hold a pointer to
    // this list and may still write to it while the window is torn down.
    QStringList log;
    kit::Window window;
    NavigationController *navigation = nullptr;

    // Builds the stack without animation, the first name as root and the others pushed in order:
    // "a b c" ends with c on top. The list must not be empty, since first() needs an element.
    explicit Stack(const QStringList &names)
    {
        navigation = new NavigationController(screen(names.first()));
        window.setRootViewController(navigation);
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The root has to finish appearing before the log is cleared, or its late entries would
        // turn up in the test's own log.
        QTRY_COMPARE(navigation->topViewController()->appearance(), Appearance::Appeared);
        for (const QString &name : names.mid(1))
            navigation->pushViewController(screen(name), false);
        // Drops what building the stack has logged, so tests compare only the events they cause
        // themselves.
        log.clear();
    }

    // Creates a screen that is not yet in any stack. The caller pushes it, and it logs into this
    // fixture's list, so it must not outlive the fixture.
    ViewController *screen(const QString &name) { return new Recording<>(name, &log); }

    // Lists the titles from the root to the top, the same order that stackOf() takes.
    QStringList titles() const
    {
        QStringList result;
        for (const ViewController *controller : navigation->viewControllers())
            result.append(controller->title());
        return result;
    }

    // Made to be polled with QTRY_VERIFY: true as soon as no transition is running, and also when
    // none was ever started.
    bool settled() const { return !navigation->isTransitioning(); }
};

// Splits a space-separated list just as the expected logs are split. The separate name tells the
// reader that "a b c" means screens, root first.
QStringList stackOf(const char *names)
{
    return entries(names);
}

// Fades the new screen's snapshot in over the old one's, through the context.
class FadeAnimator : public kit::Animator
{
public:
    // Takes the address of the test's pointer, so that the test can follow the snapshot while it
    // fades. The pointed-to variable must live until animateTransition() has stored the snapshot
    // in it.
    explicit FadeAnimator(QPointer<kit::SnapshotView> *fading) : m_fading(fading) { }

    void animateTransition(kit::TransitionContext &context) override
    {
        context.fromView();
        kit::SnapshotView *to = context.toView();
        // Set before the animation exists, so the new screen is not seen at full opacity before
        // the first step.
        to->setOpacity(0.0);
        *m_fading = to;
        auto *fade = new QPropertyAnimation(to, "opacity");
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setDuration(context.duration());
        // The end handler holds the context by reference, so the context must live until the
        // animation is over. It reports success only if nobody cancelled: a cancelled pop
        // completes with false, and the old screen stays on top.
        context.run(
            fade, [&context] { context.completeTransition(!context.transitionWasCancelled()); });
    }

private:
    QPointer<kit::SnapshotView> *m_fading;
};

// Writes each delegate call into one list, so tests can check the order across the different
// hooks, and lets them choose the animator and the interaction beforehand.
class TestDelegate : public QObject, public kit::NavigationControllerDelegate
{
public:
    // When false, no animator is returned and the controller falls back to its own slide.
    bool custom = true;
    // Null by default, in which case the transition runs by itself. A test that sets it keeps
    // ownership and must keep it alive during the transition.
    kit::InteractiveTransition *interaction = nullptr;
    QStringList calls;
    // Follows the snapshot of the running fade and becomes null when the snapshot is destroyed, so
    // it has to be tested before use.
    QPointer<kit::SnapshotView> fading;
    ViewController *from = nullptr;
    ViewController *to = nullptr;

    void willShowViewController(NavigationController *, ViewController *controller, bool) override
    {
        calls.append(QStringLiteral("willShow:") + controller->title());
    }
    void didShowViewController(NavigationController *, ViewController *controller, bool) override
    {
        calls.append(QStringLiteral("didShow:") + controller->title());
    }
    std::unique_ptr<kit::Animator> animatorForOperation(NavigationController *,
        kit::NavigationOperation operation, ViewController *from, ViewController *to) override
    {
        // The parameters hide the members of the same name, hence the explicit this.
        this->from = from;
        this->to = to;
        calls.append(operation == kit::NavigationOperation::Push ? QStringLiteral("animate:push")
                                                                 : QStringLiteral("animate:pop"));
        // The animator is handed over to the controller, while the delegate keeps only the
        // snapshot pointer that the animator fills in.
        return custom ? std::make_unique<FadeAnimator>(&fading) : nullptr;
    }
    kit::InteractiveTransition *interactionControllerFor(
        NavigationController *, kit::Animator *) override
    {
        return interaction;
    }
};

} // namespace

class TestNavigationController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void operations_runLifeCycleAndSettle_data();
    void operations_runLifeCycleAndSettle();
    void backButtonAndEscape_pop_data();
    void backButtonAndEscape_pop();
    void backTitle_data();
    void backTitle();
    void barItems_followTopScreen();
    void requestsDuringAnimation_runInOrder();
    void delegateAnimator_drivesTransition_data();
    void delegateAnimator_drivesTransition();
    void interactivePop_data();
    void interactivePop();
    void destroyedDelegate_isDropped();
    void hiddenBar_givesContentTheSpace_data();
    void hiddenBar_givesContentTheSpace();
};

// Each operation runs once immediately and once animated with the same expected log, so animation
// may change when the hooks run but not which ones or in what order. The starting stack is "a b
// c", so c is the screen that leaves. Only the push has a load entry, as the other screens were
// loaded while the stack was built.
void TestNavigationController::operations_runLifeCycleAndSettle_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("animated");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<QStringList>("expectedStack");

    for (const bool animated : { false, true }) {
        const char *how = animated ? "animated" : "immediate";
        QTest::addRow("push, %s", how)
            << "push" << animated
            << entries("d:load c:willDisappear d:willAppear c:didDisappear d:didAppear")
            << stackOf("a b c d");
        QTest::addRow("pop, %s", how)
            << "pop" << animated
            << entries("c:willDisappear b:willAppear c:didDisappear b:didAppear") << stackOf("a b");
        // The screens in between never show, so they hear nothing.
        QTest::addRow("pop to root, %s", how)
            << "popToRoot" << animated
            << entries("c:willDisappear a:willAppear c:didDisappear a:didAppear") << stackOf("a");
    }
}

void TestNavigationController::operations_runLifeCycleAndSettle()
{
    QFETCH(QString, operation);
    QFETCH(bool, animated);
    QFETCH(QStringList, expectedLog);
    QFETCH(QStringList, expectedStack);

    Stack stack(stackOf("a b c"));
    // Keeps each title beside a guarded pointer, because a popped screen is destroyed and can no
    // longer be asked for its name.
    QList<std::pair<QString, QPointer<ViewController>>> before;
    for (ViewController *controller : stack.navigation->viewControllers())
        before.append({ controller->title(), controller });

    if (operation == QLatin1String("push"))
        stack.navigation->pushViewController(stack.screen(QStringLiteral("d")), animated);
    else if (operation == QLatin1String("pop"))
        stack.navigation->popViewController(animated);
    else
        stack.navigation->popToRootViewController(animated);

    if (animated) {
        // Half-way: only the "will" hooks have run and the stack is not yet changed.
        QVERIFY(stack.navigation->isTransitioning());
        QStringList started;
        // Derives the half-way log by leaving out the "did" entries. For the push that leaves
        // d:load, c:willDisappear and d:willAppear.
        for (const QString &entry : std::as_const(expectedLog)) {
            if (!entry.contains(QLatin1String(":did")))
                started.append(entry);
        }
        QCOMPARE(stack.log, started);
        // The list of screens changes only when the transition completes, so d is not in it yet,
        // or c still is.
        QCOMPARE(stack.titles(), stackOf("a b c"));
        QTRY_VERIFY(stack.settled());
    }
    QCOMPARE(stack.log, expectedLog);
    QCOMPARE(stack.titles(), expectedStack);

    // Only the top screen shows, filling the content area; popped screens are gone.
    ViewController *top = stack.navigation->topViewController();
    for (ViewController *controller : stack.navigation->viewControllers())
        QCOMPARE(controller->isVisible(), controller == top);
    // The top screen gets the height that the bar leaves over, with no gap or overlap.
    QCOMPARE(
        top->height(), stack.navigation->height() - stack.navigation->navigationBar()->height());
    QCOMPARE(stack.navigation->navigationBar()->title(), expectedStack.last());
    // Screens missing from the expected stack must be destroyed, not just hidden. After a pop to
    // root that means both b and c. Deletion may wait for the event loop, so the check polls.
    for (const auto &[name, controller] : std::as_const(before)) {
        if (!expectedStack.contains(name))
            QTRY_VERIFY(controller.isNull());
    }
    // Snapshots stand in for the screens during an animation, and one left behind would cover the
    // live screen.
    QTRY_VERIFY(stack.navigation->findChildren<kit::SnapshotView *>().isEmpty());
}

void TestNavigationController::backButtonAndEscape_pop_data()
{
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<bool>("useEscape");
    QTest::addColumn<QStringList>("expectedStack");

    QTest::addRow("back button") << stackOf("a b c") << false << stackOf("a b");
    QTest::addRow("escape") << stackOf("a b c") << true << stackOf("a b");
    QTest::addRow("escape on the root screen") << stackOf("a") << true << stackOf("a");
}

void TestNavigationController::backButtonAndEscape_pop()
{
    QFETCH(QStringList, start);
    QFETCH(bool, useEscape);
    QFETCH(QStringList, expectedStack);

    Stack stack(start);
    QAbstractButton *back = stack.navigation->navigationBar()->backButton();
    // The back button shows only when there is a screen to go back to, so a stack of one starts
    // without it.
    QCOMPARE(back->isVisible(), start.size() > 1);
    // Escape is sent to the top screen, where the focus would normally be, so it has to take
    // effect from there and not only on the controller itself.
    if (useEscape)
        QTest::keyClick(stack.navigation->topViewController(), Qt::Key_Escape);
    else
        QTest::mouseClick(back, Qt::LeftButton);
    QTRY_VERIFY(stack.settled());
    QCOMPARE(stack.titles(), expectedStack);
    QCOMPARE(back->isVisible(), expectedStack.size() > 1);
}

// The rows go through the choices in order: a back title of the previous screen's own wins over
// its title, and the general "返回" is used when there is neither or when the title does not fit.
void TestNavigationController::backTitle_data()
{
    QTest::addColumn<QString>("previousTitle");
    QTest::addColumn<QString>("previousBackTitle");
    QTest::addColumn<QString>("expected");

    QTest::addRow("previous title") << "单字"
                                    << ""
                                    << "单字";
    QTest::addRow("back title set on the previous screen") << "单字"
                                                           << "列表"
                                                           << "列表";
    QTest::addRow("untitled previous screen") << ""
                                              << ""
                                              << "返回";
    QTest::addRow("previous title too long for the bar") << QString(60, QChar(0x5B57)) << ""
                                                         << "返回";
}

void TestNavigationController::backTitle()
{
    QFETCH(QString, previousTitle);
    QFETCH(QString, previousBackTitle);
    QFETCH(QString, expected);

    Stack stack(stackOf("a"));
    ViewController *root = stack.navigation->topViewController();
    // Both titles are set on the root before b is pushed, since b's back button takes its text
    // from the screen below it and not from b.
    root->setTitle(previousTitle);
    root->setBackButtonTitle(previousBackTitle);
    stack.navigation->pushViewController(stack.screen(QStringLiteral("b")), false);

    kit::NavigationBar *bar = stack.navigation->navigationBar();
    QCOMPARE(bar->backButton()->text(), expected);
    QCOMPARE(bar->title(), QStringLiteral("b"));
    // The title stays centred on the bar when the items leave room.
    QVERIFY(qAbs(bar->titleRect().center().x() - bar->width() / 2) <= 2);
}

void TestNavigationController::barItems_followTopScreen()
{
    Stack stack(stackOf("a"));
    kit::NavigationBar *bar = stack.navigation->navigationBar();
    // Guarded, because the end of the test checks that popping has destroyed the screen.
    QPointer<ViewController> detail = stack.screen(QStringLiteral("b"));
    // The screen owns its actions, as screens do.
    auto *share = new QAction(QStringLiteral("分享"), detail);
    auto *star = new QAction(QStringLiteral("收藏"), detail);
    auto *edit = new QAction(QStringLiteral("编辑"), detail);
    // The first action in the list gets the outermost place: share ends up at the right edge and
    // star to its left, which the position checks below rely on.
    detail->setRightBarActions({ share, star });
    detail->setLeftBarActions({ edit });
    stack.navigation->pushViewController(detail, false);

    QAbstractButton *shareButton = bar->buttonForAction(share);
    QAbstractButton *starButton = bar->buttonForAction(star);
    QAbstractButton *editButton = bar->buttonForAction(edit);
    QVERIFY(shareButton && starButton && editButton);
    QCOMPARE(shareButton->text(), QStringLiteral("分享"));
    // Right items run right to left; left items follow the back button.
    QVERIFY(shareButton->x() > starButton->x());
    QVERIFY(editButton->x() > bar->backButton()->geometry().right());
    // Clicking the bar's button must trigger the action itself exactly once, so the spy watches
    // the action and not the button.
    QSignalSpy triggered(share, &QAction::triggered);
    QTest::mouseClick(shareButton, Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);

    // Changes of the top screen show at once.
    // A title too long for the bar stays between the items.
    detail->setTitle(QString(80, QChar(0x5B57)));
    // Eighty wide characters cannot fit, so the title must give way on both sides. Its neighbours
    // are edit on the left and star, the inner one of the two right items.
    QVERIFY(bar->titleRect().left() > editButton->geometry().right());
    QVERIFY(bar->titleRect().right() < starButton->geometry().left());
    detail->setTitle(QStringLiteral("新标题"));
    QCOMPARE(bar->title(), QStringLiteral("新标题"));
    // Hiding an action keeps its button and only makes it invisible, whereas taking the action out
    // of the list below removes the button, and the lookup then returns null.
    star->setVisible(false);
    QVERIFY(!bar->buttonForAction(star)->isVisible());
    QVERIFY(bar->buttonForAction(share)->isVisible());
    detail->setRightBarActions({});
    QCOMPARE(bar->buttonForAction(share), nullptr);

    // Popped, the screen goes with its actions; the bar shows the root's items.
    stack.navigation->popViewController(false);
    QCOMPARE(bar->title(), QStringLiteral("a"));
    // The action is a child of the screen and is destroyed with it, so this lookup stands before
    // the wait for the screen's deletion.
    QCOMPARE(bar->buttonForAction(edit), nullptr);
    QTRY_VERIFY(detail.isNull());
    QVERIFY(!bar->backButton()->isVisible());
}

// Requests made while a transition runs are queued and not dropped or merged. The stack goes from
// "a b" to "a b c", "a b", "a" and finally "a d".
void TestNavigationController::requestsDuringAnimation_runInOrder()
{
    Stack stack(stackOf("a b"));
    QPointer<ViewController> c = stack.screen(QStringLiteral("c"));
    stack.navigation->pushViewController(c, true);
    stack.navigation->popViewController(true);
    // Escape joins the same queue as the direct calls. By its turn c is gone, so it pops b.
    QTest::keyClick(stack.navigation, Qt::Key_Escape);
    // Even a push without animation has to wait for its turn. Run at once, it would put d on the
    // stack ahead of the queued pops.
    stack.navigation->pushViewController(stack.screen(QStringLiteral("d")), false);
    QCOMPARE(stack.titles(), stackOf("a b"));

    // Push c, pop c, pop b, push d: each waits for the one before.
    QTRY_COMPARE_WITH_TIMEOUT(stack.titles(), stackOf("a d"), 3000);
    QTRY_VERIFY(stack.settled());
    QTRY_VERIFY(c.isNull());
    QVERIFY(stack.navigation->topViewController()->isVisible());
    QCOMPARE(stack.navigation->topViewController()->appearance(), Appearance::Appeared);
}

// With a declined animator the delegate still hears the other calls, so the last row expects the
// same list as the custom push, only without a fading snapshot.
void TestNavigationController::delegateAnimator_drivesTransition_data()
{
    QTest::addColumn<bool>("custom");
    QTest::addColumn<bool>("push");

    QTest::addRow("custom push") << true << true;
    QTest::addRow("custom pop") << true << false;
    QTest::addRow("declined push slides") << false << true;
}

void TestNavigationController::delegateAnimator_drivesTransition()
{
    QFETCH(bool, custom);
    QFETCH(bool, push);

    Stack stack(stackOf(push ? "a" : "a b"));
    TestDelegate delegate;
    delegate.custom = custom;
    // Set after the stack is built, so the pushes made while building it leave nothing in the
    // delegate's list.
    stack.navigation->setDelegate(&delegate);
    // Read before the operation starts, because afterwards the top screen is a different one.
    ViewController *from = stack.navigation->topViewController();
    if (push)
        stack.navigation->pushViewController(stack.screen(QStringLiteral("b")), true);
    else
        stack.navigation->popViewController(true);
    const QString to = push ? QStringLiteral("b") : QStringLiteral("a");

    QVERIFY(stack.navigation->isTransitioning());
    // Both calls come before the push or pop returns, and the delegate hears which screen will
    // show before it is asked for an animator.
    QCOMPARE(delegate.calls,
        QStringList({ QString(QStringLiteral("willShow:") + to),
            push ? QStringLiteral("animate:push") : QStringLiteral("animate:pop") }));
    QCOMPARE(delegate.from, from);
    QCOMPARE(delegate.to->title(), to);
    // Only the custom animator fills this pointer, so it tells whether the delegate's fade or the
    // built-in slide is running.
    QCOMPARE(delegate.fading.isNull(), !custom);
    if (custom) {
        // The snapshot of the new screen fades in over the content area.
        QCOMPARE(delegate.fading->size(), delegate.to->size());
        // The snapshot may vanish between two polls, so the pointer is tested before its opacity
        // is read. An opacity above 0.2 shows that the fade is moving away from its start value of
        // 0.
        QTRY_VERIFY(delegate.fading && delegate.fading->opacity() > 0.2);
    }
    QTRY_VERIFY(stack.settled());
    QCOMPARE(delegate.calls.last(), QString(QStringLiteral("didShow:") + to));
    QCOMPARE(stack.navigation->topViewController()->title(), to);
    QVERIFY(stack.navigation->topViewController()->isVisible());
}

// A cancelled pop first logs the same two "will" entries as a finished one, then the reverse pair,
// a:willDisappear and b:willAppear. The "did" entries follow only for the final state, so each
// screen gets one "did" that matches its last "will".
void TestNavigationController::interactivePop_data()
{
    QTest::addColumn<bool>("finish");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<QStringList>("expectedStack");

    QTest::addRow("finished") << true
                              << entries("b:willDisappear a:willAppear b:didDisappear a:didAppear")
                              << stackOf("a");
    // An abandoned pop leaves b on top and tells both screens so.
    QTest::addRow("cancelled")
        << false
        << entries("b:willDisappear a:willAppear a:willDisappear b:willAppear a:didDisappear "
                   "b:didAppear")
        << stackOf("a b");
}

void TestNavigationController::interactivePop()
{
    QFETCH(bool, finish);
    QFETCH(QStringList, expectedLog);
    QFETCH(QStringList, expectedStack);

    Stack stack(stackOf("a b"));
    TestDelegate delegate;
    kit::InteractiveTransition interaction;
    delegate.interaction = &interaction;
    stack.navigation->setDelegate(&delegate);

    // Progress given before the transition exists must be kept and applied when it starts. That is
    // why the opacity is already 25 percent right after the pop.
    interaction.update(0.25);
    stack.navigation->popViewController(true);
    QVERIFY(interaction.isActive());
    QVERIFY(delegate.fading);
    // The fade runs linearly from 0 to 1, so the opacity equals the progress: 0.25 becomes 25 and
    // 0.6 becomes 60. Rounding to whole percent keeps floating-point noise out of the comparison.
    QCOMPARE(qRound(delegate.fading->opacity() * 100), 25);
    interaction.update(0.6);
    QCOMPARE(qRound(delegate.fading->opacity() * 100), 60);
    // Nothing moves on its own while the finger holds it.
    QTest::qWait(400);
    QVERIFY(stack.navigation->isTransitioning());
    // Still 60 after the wait, so the animation is driven by update() alone and its own clock
    // stands still.
    QCOMPARE(qRound(delegate.fading->opacity() * 100), 60);

    if (finish)
        interaction.finish();
    else
        interaction.cancel();
    // The interaction lets go at once, while the transition still needs time to run to its end or
    // back to its start, hence the wait that follows.
    QVERIFY(!interaction.isActive());
    QTRY_VERIFY(stack.settled());
    QCOMPARE(stack.log, expectedLog);
    QCOMPARE(stack.titles(), expectedStack);
    QVERIFY(stack.navigation->topViewController()->isVisible());
    QCOMPARE(stack.navigation->navigationBar()->title(), expectedStack.last());
    // The last call names the screen that is really on top: a after finishing, but b after
    // cancelling, although a was the one announced at the start.
    QCOMPARE(delegate.calls.last(), QString(QStringLiteral("didShow:") + expectedStack.last()));
}

void TestNavigationController::destroyedDelegate_isDropped()
{
    Stack stack(stackOf("a"));
    auto delegate = std::make_unique<TestDelegate>();
    stack.navigation->setDelegate(delegate.get());
    QCOMPARE(stack.navigation->delegate(), delegate.get());
    // The delegate is destroyed while still set. The controller does not own it and must forget
    // it, so that delegate() returns null and not a stale pointer.
    delegate.reset();
    QCOMPARE(stack.navigation->delegate(), nullptr);
    // An animated push is used because it would consult a delegate at several points, and it has
    // to complete without one.
    stack.navigation->pushViewController(stack.screen(QStringLiteral("b")), true);
    QTRY_VERIFY(stack.settled());
    QCOMPARE(stack.titles(), stackOf("a b"));
}

void TestNavigationController::hiddenBar_givesContentTheSpace_data()
{
    QTest::addColumn<bool>("animated");
    QTest::addRow("immediate") << false;
    QTest::addRow("animated") << true;
}

void TestNavigationController::hiddenBar_givesContentTheSpace()
{
    QFETCH(bool, animated);

    Stack stack(stackOf("a"));
    NavigationController *navigation = stack.navigation;
    ViewController *top = navigation->topViewController();
    // Remembered while the bar is shown, as the last check needs the same height again after the
    // bar has come back.
    const int barHeight = navigation->navigationBar()->height();
    QVERIFY(barHeight >= 44 && barHeight <= 50);

    navigation->setNavigationBarHidden(true, animated);
    // The flag changes at once even when animated, while the bar widget itself is hidden only at
    // the end. The two checks that follow therefore poll.
    QVERIFY(navigation->isNavigationBarHidden());
    QTRY_VERIFY(navigation->navigationBar()->isHidden());
    QTRY_COMPARE(top->height(), navigation->height());

    navigation->setNavigationBarHidden(false, animated);
    // The content must give back exactly the bar's height. It polls because the animated row gets
    // there step by step.
    QTRY_COMPARE(top->height(), navigation->height() - barHeight);
    QVERIFY(navigation->navigationBar()->isVisible());
}

QTEST_MAIN(TestNavigationController)
#include "tst_navigationcontroller.moc"
