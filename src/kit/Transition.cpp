// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/Transition.h"

#include "kit/NavigationController.h"

#include <QPainter>
#include <QParallelAnimationGroup>

namespace kit {

namespace {

// Animates changes of screen with pictures of the screens instead of the live widgets. Animations
// given to TransitionContext::run() play together in one group, and completeTransition() reports
// the outcome to the NavigationController once. With an InteractiveTransition the group is paused
// as soon as it starts and is moved by fraction, until finish() or cancel() lets it run on or
// back. The context and the interaction point at each other, and ending either side clears the
// link.
constexpr int standardDuration = 300;

QRect rectInContainer(QWidget *container, QWidget *widget, const QRect &area)
{
    // Goes through global coordinates because the widget need not be a descendant of the
    // container. Only the corner is mapped; the size is kept.
    return { container->mapFromGlobal(widget->mapToGlobal(area.topLeft())), area.size() };
}

} // namespace

SnapshotView::SnapshotView(const QPixmap &picture, QWidget *parent)
    : QWidget(parent), m_picture(picture)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QPixmap SnapshotView::picture() const
{
    return m_picture;
}

qreal SnapshotView::opacity() const
{
    return m_opacity;
}

void SnapshotView::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void SnapshotView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched to the view's present size, so animating the geometry scales it.
    painter.drawPixmap(rect(), m_picture);
}

TransitionContext::TransitionContext(NavigationController *navigation,
    NavigationOperation operation, ViewController *from, ViewController *to, QWidget *container,
    std::unique_ptr<Animator> animator, InteractiveTransition *interaction)
    : QObject(navigation), m_navigation(navigation), m_operation(operation), m_from(from), m_to(to),
      m_container(container), m_animator(std::move(animator)),
      m_group(new QParallelAnimationGroup(this)), m_interaction(interaction)
{
    connect(m_group, &QAbstractAnimation::finished, this, [this] {
        // Copied first, because a completion may call back into this object and run() would then
        // change the list under the loop. The completions also follow a backward run;
        // transitionWasCancelled() tells the cases apart.
        const auto completions = m_completions;
        for (const auto &completion : completions)
            completion();
    });
}

TransitionContext::~TransitionContext() = default;

NavigationOperation TransitionContext::operation() const
{
    return m_operation;
}

NavigationController *TransitionContext::navigationController() const
{
    return m_navigation;
}

ViewController *TransitionContext::fromViewController() const
{
    return m_from;
}

ViewController *TransitionContext::toViewController() const
{
    return m_to;
}

QWidget *TransitionContext::containerView() const
{
    return m_container;
}

QRect TransitionContext::finalFrame() const
{
    return m_container ? m_container->rect() : QRect();
}

int TransitionContext::duration() const
{
    return m_animator->duration();
}

SnapshotView *TransitionContext::fromView()
{
    // Taken on the first call and reused, so it shows the screen as it was then. New children
    // stack on top, so the order of first calls to fromView() and toView() decides which picture
    // starts out above the other.
    if (!m_fromView && m_from)
        m_fromView = snapshot(m_from);
    return m_fromView;
}

SnapshotView *TransitionContext::toView()
{
    if (!m_toView && m_to)
        m_toView = snapshot(m_to);
    return m_toView;
}

SnapshotView *TransitionContext::snapshot(QWidget *widget, const QRect &area)
{
    if (!widget || !m_container)
        return nullptr;
    const QRect source = area.isEmpty() ? widget->rect() : area;
    auto *view = new SnapshotView(widget->grab(source), m_container);
    view->setGeometry(rectInContainer(m_container, widget, source));
    // A child made after its parent was shown stays hidden until shown explicitly.
    view->show();
    return view;
}

void TransitionContext::run(QAbstractAnimation *animation, std::function<void()> completion)
{
    // The group takes ownership of the animation. The completion waits for the whole group, not
    // for this animation alone.
    m_group->addAnimation(animation);
    if (completion)
        m_completions.push_back(std::move(completion));
}

bool TransitionContext::isInteractive() const
{
    return m_interaction != nullptr;
}

bool TransitionContext::transitionWasCancelled() const
{
    return m_cancelled;
}

void TransitionContext::completeTransition(bool finished)
{
    if (m_completed)
        return;
    // Set before anything else, so a nested or repeated call returns at the check above.
    m_completed = true;
    m_group->stop();
    if (m_interaction)
        m_interaction->m_context = nullptr;
    m_navigation->completeTransition(this, finished);
}

void TransitionContext::start()
{
    if (m_completed || m_group->animationCount() == 0)
        return;
    m_group->start();
    if (m_interaction) {
        m_interaction->m_context = this;
        // Only a running animation can be paused, hence the start first. The fraction then applied
        // may have been set before the start, as update() stores it without a context too.
        m_group->pause();
        setFraction(m_interaction->m_fraction);
    }
}

void TransitionContext::setFraction(qreal fraction)
{
    // One millisecond short of the end: reaching it would end the animation under the finger.
    const int total = m_group->totalDuration();
    // With 300 ms in total, 0.5 gives 150, 1.0 is held at 299 and a negative fraction gives 0; a
    // total of 0 also gives 0.
    m_group->setCurrentTime(qBound(0, qRound(fraction * total), qMax(0, total - 1)));
}

void TransitionContext::endInteraction(bool finish)
{
    m_interaction = nullptr;
    if (m_completed)
        return;
    if (!finish) {
        m_cancelled = true;
        // Runs back from where it stands: cancelled at 120 of 300 ms, it needs 120 ms to return to
        // the start.
        m_group->setDirection(QAbstractAnimation::Backward);
    }
    if (m_group->state() == QAbstractAnimation::Paused)
        m_group->resume();
}

Animator::~Animator() = default;

int Animator::duration() const
{
    return standardDuration;
}

InteractiveTransition::InteractiveTransition(QObject *parent) : QObject(parent) { }

InteractiveTransition::~InteractiveTransition()
{
    // A transition left half-way would freeze the stack.
    cancel();
}

qreal InteractiveTransition::percentComplete() const
{
    return m_fraction;
}

bool InteractiveTransition::isActive() const
{
    return m_context != nullptr;
}

void InteractiveTransition::update(qreal fraction)
{
    m_fraction = fraction;
    if (m_context)
        m_context->setFraction(fraction);
}

void InteractiveTransition::finish()
{
    if (TransitionContext *context = m_context) {
        // Cleared before the call, so isActive() is already false for whatever the context sets
        // off, and a second finish() or cancel() does nothing.
        m_context = nullptr;
        context->endInteraction(true);
    }
}

void InteractiveTransition::cancel()
{
    if (TransitionContext *context = m_context) {
        m_context = nullptr;
        context->endInteraction(false);
    }
}

NavigationControllerDelegate::~NavigationControllerDelegate() = default;

// The delegate's methods have default bodies, so a subclass overrides only those it needs.
void NavigationControllerDelegate::willShowViewController(
    NavigationController *, ViewController *, bool)
{ }

void NavigationControllerDelegate::didShowViewController(
    NavigationController *, ViewController *, bool)
{ }

std::unique_ptr<Animator> NavigationControllerDelegate::animatorForOperation(
    NavigationController *, NavigationOperation, ViewController *, ViewController *)
{
    return nullptr;
}

InteractiveTransition *NavigationControllerDelegate::interactionControllerFor(
    NavigationController *, Animator *)
{
    return nullptr;
}

} // namespace kit
