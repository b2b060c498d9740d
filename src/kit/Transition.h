// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractAnimation;
class QParallelAnimationGroup;

namespace kit {

class Animator;
class InteractiveTransition;
class NavigationController;
class ViewController;

/** What a navigation transition does to the stack. */
enum class NavigationOperation { Push, Pop };

/**
 * A still picture of a widget, placed in a transition's container. Its geometry and `opacity`
 * can be animated; the picture scales to the geometry.
 */
class SnapshotView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)

public:
    SnapshotView(const QPixmap &picture, QWidget *parent);

    QPixmap picture() const;
    qreal opacity() const;
    void setOpacity(qreal opacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    qreal m_opacity = 1.0;
};

/**
 * What an Animator gets for one push or pop: the two screens, a container laid over the
 * navigation controller's content, snapshots, and the means to run and complete the animation.
 *
 * The container is opaque and covers both screens' live views until the transition completes;
 * only what the animator puts in it is seen.
 */
class TransitionContext : public QObject
{
    Q_OBJECT

public:
    NavigationOperation operation() const;
    NavigationController *navigationController() const;
    ViewController *fromViewController() const;
    ViewController *toViewController() const;
    QWidget *containerView() const;
    /** Where the to-screen's view ends up, in container coordinates. */
    QRect finalFrame() const;
    /** The animator's duration in milliseconds. */
    int duration() const;

    /**
     * A snapshot of the from-screen's view at its place in the container, taken when first
     * asked (so the animator may hide parts of the screen first); later calls return it again.
     */
    SnapshotView *fromView();
    /** The same for the to-screen's view, laid out at finalFrame(). */
    SnapshotView *toView();
    /** A new snapshot of `area` of `widget` (all of it when empty), placed where it shows. */
    SnapshotView *snapshot(QWidget *widget, const QRect &area = {});

    /**
     * Runs `animation` (taking ownership) as part of the transition; `completion` runs once all
     * of them have ended. Animations run this way can be driven by an InteractiveTransition;
     * after a cancelled interactive transition they end at their start values.
     */
    void run(QAbstractAnimation *animation, std::function<void()> completion = {});

    bool isInteractive() const;
    bool transitionWasCancelled() const;
    /**
     * Ends the transition; the animator must call this once, normally from its completion,
     * with `finished` = !transitionWasCancelled(). Unfinished, the stack stays as it was.
     */
    void completeTransition(bool finished);

private:
    friend class NavigationController;
    friend class InteractiveTransition;

    TransitionContext(NavigationController *navigation, NavigationOperation operation,
        ViewController *from, ViewController *to, QWidget *container,
        std::unique_ptr<Animator> animator, InteractiveTransition *interaction);
    ~TransitionContext() override;
    void start();
    void setFraction(qreal fraction);
    void endInteraction(bool finish);

    NavigationController *m_navigation;
    NavigationOperation m_operation;
    QPointer<ViewController> m_from;
    QPointer<ViewController> m_to;
    QPointer<QWidget> m_container;
    std::unique_ptr<Animator> m_animator;
    QParallelAnimationGroup *m_group;
    std::vector<std::function<void()>> m_completions;
    QPointer<SnapshotView> m_fromView;
    QPointer<SnapshotView> m_toView;
    QPointer<InteractiveTransition> m_interaction;
    bool m_cancelled = false;
    bool m_completed = false;
};

/** Performs one push or pop animation. A new one is made for every transition. */
class Animator
{
public:
    virtual ~Animator();
    /** The animation's length in milliseconds. */
    virtual int duration() const;
    /** Builds the animation in `context` and, when it ends, calls completeTransition(). */
    virtual void animateTransition(TransitionContext &context) = 0;
};

/**
 * Drives a transition by hand, e.g. from a drag: update() sets how far it has gone, finish()
 * plays the rest forwards, cancel() plays it back and leaves the stack as it was.
 */
class InteractiveTransition : public QObject
{
    Q_OBJECT

public:
    explicit InteractiveTransition(QObject *parent = nullptr);
    ~InteractiveTransition() override;

    /** How far the transition is, 0 to 1. */
    qreal percentComplete() const;
    /** Whether a transition is attached and not yet finished or cancelled. */
    bool isActive() const;

    void update(qreal fraction);
    void finish();
    void cancel();

private:
    friend class TransitionContext;

    QPointer<TransitionContext> m_context;
    qreal m_fraction = 0.0;
};

/**
 * Hooks of a navigation controller's delegate. A delegate that is a QObject (for example a
 * screen) is dropped automatically when it is destroyed.
 */
class NavigationControllerDelegate
{
public:
    virtual ~NavigationControllerDelegate();

    virtual void willShowViewController(
        NavigationController *navigation, ViewController *controller, bool animated);
    virtual void didShowViewController(
        NavigationController *navigation, ViewController *controller, bool animated);
    /** A custom animator for an animated push or pop; nullptr keeps the standard slide. */
    virtual std::unique_ptr<Animator> animatorForOperation(NavigationController *navigation,
        NavigationOperation operation, ViewController *from, ViewController *to);
    /** Makes the transition of `animator` interactive; nullptr (the default) runs it freely. */
    virtual InteractiveTransition *interactionControllerFor(
        NavigationController *navigation, Animator *animator);
};

} // namespace kit
