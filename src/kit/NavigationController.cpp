// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/NavigationController.h"

#include "kit/NavigationBar.h"
#include "kit/Translations.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kit {

namespace {

// In milliseconds, and used just for hiding or showing the bar; the slide between screens takes
// its length from duration().
constexpr int barSlideDuration = 200;

// The standard transition: the new screen slides in from the right over the old one, which
// drifts a little to the left; a pop plays it in reverse.
class SlideAnimator : public Animator
{
public:
    // Moves the two snapshots and leaves the live screens alone. With a container 400 wide, drift
    // is 120: a push takes the old snapshot from 0 to -120 and the new one from 400 to 0, and a
    // pop takes the old one from 0 to 400 and the new one from -120 to 0.
    void animateTransition(TransitionContext &context) override
    {
        const int width = context.containerView()->width();
        const int drift = width * 3 / 10;
        const bool push = context.operation() == NavigationOperation::Push;
        SnapshotView *from = context.fromView();
        SnapshotView *to = context.toView();
        // On a pop the arriving snapshot has to lie below the leaving one, or it would cover it
        // from the first frame.
        if (!push)
            to->stackUnder(from);
        // A finger-driven pop follows the finger; an easing curve would make it lag behind.
        const QEasingCurve curve
            = context.isInteractive() ? QEasingCurve::Linear : QEasingCurve::OutCubic;
        auto *group = new QParallelAnimationGroup;
        auto slide = [&](QWidget *view, int startX, int endX) {
            auto *animation = new QPropertyAnimation(view, "pos", group);
            animation->setStartValue(QPoint(startX, 0));
            animation->setEndValue(QPoint(endX, 0));
            animation->setDuration(duration());
            animation->setEasingCurve(curve);
            // The animation sets a position once it starts, so the snapshot is put at its starting
            // point now rather than showing elsewhere until then.
            view->move(startX, 0);
        };
        if (push) {
            slide(from, 0, -drift);
            slide(to, width, 0);
        } else {
            slide(from, 0, width);
            slide(to, -drift, 0);
        }
        // Whether the transition was cancelled is read when the group ends, not here. The context
        // is captured by reference and so has to live until then.
        context.run(
            group, [&context] { context.completeTransition(!context.transitionWasCancelled()); });
    }
};

} // namespace

NavigationController::NavigationController(ViewController *root, QWidget *parent)
    : ViewController(parent), m_bar(new NavigationBar(this)), m_content(new QWidget(this)),
      m_container(new QWidget(m_content))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_content, 1);
    // The screens and the container are in no layout, so eventFilter() has to pass the size of the
    // content on to them.
    m_content->installEventFilter(this);
    // Opaque, so that the live views under it stay out of sight while snapshots move.
    m_container->setAutoFillBackground(true);
    m_container->hide();
    connect(m_bar, &NavigationBar::backClicked, this, [this] { popViewController(true); });
    // Escape goes back, offered only while there is a screen to go back to; a root screen
    // leaves Escape to whatever holds it (a sheet closes).
    m_backCommand = new QAction(this);
    translations::keepTranslated(m_backCommand, [this] { m_backCommand->setText(tr("返回")); });
    m_backCommand->setShortcut(QKeySequence(Qt::Key_Escape));
    m_backCommand->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_backCommand->setEnabled(false);
    connect(m_backCommand, &QAction::triggered, this, [this] { popViewController(true); });
    addAction(m_backCommand);
    // Comes last because the push already uses the bar, the container and the back command.
    if (root)
        pushViewController(root, false);
}

NavigationController::~NavigationController()
{
    // Waiting operations are dropped without being run. The screens are deleted later, by the
    // QWidget destructor, so the connections are cut here to keep a late title change from
    // reaching a controller that is half destroyed.
    m_pending.clear();
    for (const auto &connection : std::as_const(m_itemConnections))
        disconnect(connection);
}

QList<ViewController *> NavigationController::viewControllers() const
{
    return m_stack;
}

ViewController *NavigationController::topViewController() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.last();
}

ViewController *NavigationController::rootViewController() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.first();
}

NavigationBar *NavigationController::navigationBar() const
{
    return m_bar;
}

bool NavigationController::isNavigationBarHidden() const
{
    return m_barHidden;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    // Jumping to the end emits finished, whose handler reads m_barHidden. This must therefore
    // happen before the flag changes, so that the old slide settles in its own state.
    if (m_barAnimation && m_barAnimation->state() == QAbstractAnimation::Running)
        m_barAnimation->setCurrentTime(m_barAnimation->totalDuration());
    if (hidden == m_barHidden)
        return;
    m_barHidden = hidden;
    if (!animated || !isVisible()) {
        m_bar->setVisible(!hidden);
        return;
    }
    const int full = m_bar->sizeHint().height();
    if (!hidden) {
        // Squeezed to nothing before it is shown; otherwise the bar would appear at full height
        // for a moment and then start to grow.
        m_bar->setMaximumHeight(0);
        m_bar->show();
    }
    auto *slide = new QPropertyAnimation(m_bar, "maximumHeight", this);
    slide->setDuration(barSlideDuration);
    slide->setStartValue(hidden ? full : 0);
    slide->setEndValue(hidden ? 0 : full);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    // Lifts the height limit the slide left behind, so that a hidden bar can be shown again at its
    // natural height and a shown one is not held to the height it had when the slide began.
    connect(slide, &QPropertyAnimation::finished, this, [this] {
        m_bar->setMaximumHeight(QWIDGETSIZE_MAX);
        m_bar->setVisible(!m_barHidden);
    });
    m_barAnimation = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// The gate for every change of the stack. m_busy stays set until the end of finishTransition(), so
// a push made from a willShow or didShow handler waits as well.
void NavigationController::request(std::function<void()> operation)
{
    if (m_busy)
        m_pending.append(std::move(operation));
    else
        operation();
}

void NavigationController::pushViewController(ViewController *controller, bool animated)
{
    if (!controller || m_stack.contains(controller) || controller == this)
        return;
    // Owned from the moment it is asked for, even while it waits for a running transition.
    if (controller->parentWidget() != m_content) {
        controller->setParent(m_content);
        controller->hide();
    }
    // The screen may be deleted while the request waits. It may also have been asked for twice
    // during one transition, which is why the stack is checked again when the operation runs.
    QPointer<ViewController> pushed = controller;
    request([this, pushed, animated] {
        if (!pushed || m_stack.contains(pushed))
            return;
        transition(m_stack + QList<ViewController *> { pushed }, NavigationOperation::Push,
            animated && !m_stack.isEmpty());
    });
}

void NavigationController::popViewController(bool animated)
{
    // The depth is checked when the operation runs, not when it is asked for. Two quick pops on a
    // stack of two leave the root: the second one waits, finds a single screen and does nothing.
    request([this, animated] {
        if (m_stack.size() > 1)
            transition(m_stack.first(m_stack.size() - 1), NavigationOperation::Pop, animated);
    });
}

void NavigationController::popToRootViewController(bool animated)
{
    request([this, animated] {
        // One transition leads straight from the top to the root. With A, B, C, D it runs from D
        // to A, and B and C are removed without being shown.
        if (m_stack.size() > 1)
            transition(m_stack.first(1), NavigationOperation::Pop, animated);
    });
}

bool NavigationController::isTransitioning() const
{
    return m_busy;
}

NavigationControllerDelegate *NavigationController::delegate() const
{
    // A screen acting as delegate may be gone; then there is none.
    return m_delegate.get();
}

void NavigationController::setDelegate(NavigationControllerDelegate *delegate)
{
    m_delegate.set(delegate);
}

// Prepares the change to `stack`, which must not be empty, then either finishes at once or hands
// over to an animator that ends in completeTransition(). m_stack keeps its old value until
// finishTransition(), so a cancelled transition has no stack to rebuild.
void NavigationController::transition(
    const QList<ViewController *> &stack, NavigationOperation operation, bool animated)
{
    ViewController *from = topViewController();
    ViewController *to = stack.last();
    // True for a push, where the old top stays on the stack and will be seen again; a popped
    // screen needs no record.
    if (from && from != to && stack.contains(from))
        m_coveredScroll.insert(from, scrollPositions(from));
    const bool showing
        = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    m_busy = true;
    // Just the stack is filled in yet: updateBackCommand() needs its depth, while
    // childForAppearance() goes on naming the old top until `to` is set below.
    m_running.stack = stack;
    updateBackCommand();
    adoptChild(to);
    if (showing)
        to->loadViewIfNeeded();
    to->setGeometry(m_content->rect());
    to->show();
    to->raise();

    // The first screen, a controller that has not fully appeared and one that is not visible all
    // change without animation, whatever the caller asked for.
    m_running = { stack, from, to,
        animated && from && appearance() == Appearance::Appeared && isVisible(), false };
    showBarItems(to, stack.size() > 1 ? stack.at(stack.size() - 2) : nullptr);
    if (NavigationControllerDelegate *d = delegate())
        d->willShowViewController(this, to, m_running.animated);
    emit willShowViewController(to, m_running.animated);
    m_running.endAppearance = beginChildSwap(from, to, m_running.animated);
    // Before the snapshots: the screen slides in showing what it showed when it was covered.
    restoreScrollPositions(to, false);
    if (!m_running.animated) {
        finishTransition(true);
        return;
    }

    // The delegate is fetched anew for each call, as it may be gone after the one before. An
    // interaction is asked for only with the delegate's own animator; the standard slide gets none
    // from here.
    std::unique_ptr<Animator> animator;
    InteractiveTransition *interaction = nullptr;
    if (NavigationControllerDelegate *d = delegate())
        animator = d->animatorForOperation(this, operation, from, to);
    if (animator) {
        if (NavigationControllerDelegate *d = delegate())
            interaction = d->interactionControllerFor(this, animator.get());
    } else {
        animator = std::make_unique<SlideAnimator>();
    }
    m_container->setGeometry(m_content->rect());
    m_container->show();
    m_container->raise();
    // Kept because ownership of the animator moves into the context on the next statement.
    Animator *running = animator.get();
    m_transition = new TransitionContext(
        this, operation, from, to, m_container, std::move(animator), interaction);
    running->animateTransition(*m_transition);
    // An animator may complete during animateTransition(); finishTransition() has then cleared
    // m_transition and there is nothing left to start.
    if (m_transition)
        m_transition->start();
}

void NavigationController::completeTransition(TransitionContext *context, bool finished)
{
    // A context that has already been finished no longer matches, so a second or late completion
    // has no effect.
    if (context == m_transition)
        finishTransition(finished);
}

// The common end of animated, unanimated and cancelled transitions. `finished` false comes only
// from an animated one, which had a screen to leave, so running.from is not null on the cancelled
// path.
void NavigationController::finishTransition(bool finished)
{
    // Cleared early so that childForAppearance() falls back to the top of m_stack, while m_busy
    // still holds new requests back.
    const Running running = m_running;
    m_running = {};
    // Looked up before any screen is hidden, since hiding the focused widget makes Qt move the
    // focus. Focus held outside the content is left where it is.
    QWidget *focus = QApplication::focusWidget();
    const bool moveFocus = !focus || m_content->isAncestorOf(focus);

    QList<ViewController *> removed;
    if (finished) {
        for (ViewController *controller : std::as_const(m_stack)) {
            if (!running.stack.contains(controller))
                removed.append(controller);
        }
        m_stack = running.stack;
        if (running.from)
            running.from->hide();
    } else {
        // m_stack is still the old one. A cancelled push drops its new screen, whereas a cancelled
        // pop keeps the screen below, which is still on the stack.
        running.to->hide();
        if (!m_stack.contains(running.to))
            removed.append(running.to);
        showBarItems(
            topViewController(), m_stack.size() > 1 ? m_stack.at(m_stack.size() - 2) : nullptr);
    }
    for (ViewController *controller : std::as_const(removed))
        controller->hide();

    m_container->hide();
    const auto leftovers = m_container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *leftover : leftovers)
        leftover->deleteLater();
    // Deleted later because this can be running inside a call made by the context itself.
    if (m_transition) {
        m_transition->deleteLater();
        m_transition = nullptr;
    }

    if (running.endAppearance) {
        if (finished) {
            endChildSwap(running.from, running.to);
        } else {
            // The screen that was about to show goes away again and the old one comes back.
            running.to->beginAppearanceTransition(false, true);
            running.from->beginAppearanceTransition(true, true);
            endChildSwap(running.to, running.from);
        }
    }

    ViewController *shown = finished ? running.to : running.from;
    // Set once more now that the swap is over, and the record is dropped. After a cancelled pop
    // the screen below keeps its record, as it is still covered.
    restoreScrollPositions(shown, true);
    // The records are keyed by address, and these screens are about to be deleted.
    for (ViewController *controller : std::as_const(removed))
        m_coveredScroll.remove(controller);
    if (moveFocus && shown && isVisible()) {
        shown->takeKeyboardFocus();
    }
    if (NavigationControllerDelegate *d = delegate())
        d->didShowViewController(this, shown, running.animated);
    emit didShowViewController(shown, running.animated);

    // Done after the delegate and the signal, so the removed screens still exist while those are
    // told.
    for (ViewController *controller : std::as_const(removed)) {
        releaseChild(controller);
        controller->deleteLater();
    }
    m_busy = false;
    updateBackCommand();
    // Queued, so the next operation starts from the event loop and not inside the caller that
    // ended this one.
    if (!m_pending.isEmpty())
        QMetaObject::invokeMethod(this, &NavigationController::runPending, Qt::QueuedConnection);
}

QList<NavigationController::ScrollPosition> NavigationController::scrollPositions(QWidget *screen)
{
    QList<ScrollPosition> positions;
    const auto areas = screen->findChildren<QAbstractScrollArea *>();
    for (QAbstractScrollArea *area : areas) {
        for (QScrollBar *bar : { area->verticalScrollBar(), area->horizontalScrollBar() })
            positions.append({ bar, bar->value() });
    }
    return positions;
}

void NavigationController::restoreScrollPositions(ViewController *shown, bool forget)
{
    // A screen that was never covered, such as one just pushed, has no record and is left alone.
    const auto found = m_coveredScroll.constFind(shown);
    if (found == m_coveredScroll.cend())
        return;
    for (const ScrollPosition &position : *found) {
        if (position.bar)
            position.bar->setValue(position.value);
    }
    if (forget)
        m_coveredScroll.erase(found);
}

void NavigationController::runPending()
{
    // An unanimated operation is over when its call returns, so the loop goes on to the next. An
    // animated one leaves m_busy set and ends the loop; its own finish queues the rest.
    while (!m_busy && !m_pending.isEmpty())
        m_pending.takeFirst()();
}

void NavigationController::showBarItems(ViewController *top, ViewController *previous)
{
    // Without this, screens shown earlier would go on refreshing the bar with their outdated pair.
    for (const auto &connection : std::as_const(m_itemConnections))
        disconnect(connection);
    m_itemConnections.clear();
    m_bar->showItems(top, previous);
    QPointer<ViewController> shownTop = top;
    QPointer<ViewController> shownPrevious = previous;
    auto refresh = [this, shownTop, shownPrevious] { m_bar->showItems(shownTop, shownPrevious); };
    for (ViewController *controller : { top, previous }) {
        if (!controller)
            continue;
        m_itemConnections.append(connect(controller, &ViewController::titleChanged, this, refresh));
        m_itemConnections.append(
            connect(controller, &ViewController::navigationItemChanged, this, refresh));
    }
}

ViewController *NavigationController::childForAppearance() const
{
    // During a transition the arriving screen counts, although it is not yet the top of m_stack.
    return m_busy && m_running.to ? m_running.to : topViewController();
}

void NavigationController::takeKeyboardFocus()
{
    if (ViewController *top = topViewController())
        top->takeKeyboardFocus();
    else
        ViewController::takeKeyboardFocus();
}

QAction *NavigationController::backCommand() const
{
    return m_backCommand;
}

void NavigationController::updateBackCommand()
{
    // While a push runs the stack it leads to counts, so that Escape pressed during the slide
    // goes back once it has settled.
    const qsizetype depth = qMax(m_stack.size(), m_busy ? m_running.stack.size() : 0);
    m_backCommand->setEnabled(depth > 1);
}

bool NavigationController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::Resize) {
        const QRect area = m_content->rect();
        for (ViewController *controller : std::as_const(m_stack))
            controller->setGeometry(area);
        // A screen being pushed is not in m_stack yet, so it has to be resized separately.
        if (m_running.to)
            m_running.to->setGeometry(area);
        m_container->setGeometry(area);
    }
    return ViewController::eventFilter(watched, event);
}

} // namespace kit
