// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/Transition.h"
#include "kit/ViewController.h"
#include "kit/WeakDelegate.h"

#include <QHash>
#include <QPointer>

#include <functional>

class QAction;
class QPropertyAnimation;
class QScrollBar;

namespace kit {

class NavigationBar;

/**
 * A stack of screens under a navigation bar. Only the top screen is shown; push and pop slide
 * (or run the delegate's animator) over snapshots, and the back button or Escape pops.
 *
 * The controller owns the screens on its stack; a popped screen is deleted once it has
 * disappeared. Requests made while a transition runs wait for it to end, in order.
 */
class NavigationController : public ViewController
{
    Q_OBJECT

public:
    explicit NavigationController(ViewController *root = nullptr, QWidget *parent = nullptr);
    ~NavigationController() override;

    /** The stack, root first, as of the last completed transition. */
    QList<ViewController *> viewControllers() const;
    ViewController *topViewController() const;
    ViewController *rootViewController() const;

    NavigationBar *navigationBar() const;
    bool isNavigationBarHidden() const;
    void setNavigationBarHidden(bool hidden, bool animated = false);

    void pushViewController(ViewController *controller, bool animated);
    /** Pops the top screen; the root stays. */
    void popViewController(bool animated);
    void popToRootViewController(bool animated);
    /** Whether a push or pop is under way. */
    bool isTransitioning() const;

    /** Hands the keyboard to the top screen. */
    void takeKeyboardFocus() override;

    /** Escape, "返回": pops the top screen; enabled only while the stack holds two or more. */
    QAction *backCommand() const;

    NavigationControllerDelegate *delegate() const;
    /** Not owned. A QObject delegate is dropped when it is destroyed. */
    void setDelegate(NavigationControllerDelegate *delegate);

signals:
    void willShowViewController(kit::ViewController *controller, bool animated);
    /** Also sent with the former top screen when an interactive pop is cancelled. */
    void didShowViewController(kit::ViewController *controller, bool animated);

protected:
    ViewController *childForAppearance() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TransitionContext;

    /** Where a scroll bar of a covered screen stood when the screen was covered. */
    struct ScrollPosition
    {
        QPointer<QScrollBar> bar;
        int value = 0;
    };

    struct Running
    {
        QList<ViewController *> stack;
        ViewController *from = nullptr;
        ViewController *to = nullptr;
        bool animated = false;
        bool endAppearance = false;
    };

    void request(std::function<void()> operation);
    void transition(
        const QList<ViewController *> &stack, NavigationOperation operation, bool animated);
    void completeTransition(TransitionContext *context, bool finished);
    void finishTransition(bool finished);
    void runPending();
    void showBarItems(ViewController *top, ViewController *previous);
    void updateBackCommand();
    static QList<ScrollPosition> scrollPositions(QWidget *screen);
    void restoreScrollPositions(ViewController *shown, bool forget);

    NavigationBar *m_bar;
    QWidget *m_content;
    QWidget *m_container;
    QList<ViewController *> m_stack;
    Running m_running;
    bool m_busy = false;
    QPointer<TransitionContext> m_transition;
    QList<std::function<void()>> m_pending;
    WeakDelegate<NavigationControllerDelegate> m_delegate;
    QList<QMetaObject::Connection> m_itemConnections;
    QPointer<QPropertyAnimation> m_barAnimation;
    bool m_barHidden = false;
    QAction *m_backCommand = nullptr;
    // A covered screen still follows the size of the stack (a tab bar hidden for the screen
    // on top makes it taller), and a list scrolled to its end would move by that much.
    QHash<const ViewController *, QList<ScrollPosition>> m_coveredScroll;
};

} // namespace kit
