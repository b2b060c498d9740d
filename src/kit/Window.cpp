// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/Window.h"

#include "kit/ViewController.h"

#include <QShowEvent>

namespace kit {

Window::Window(QWidget *parent) : QMainWindow(parent) { }

ViewController *Window::rootViewController() const
{
    return m_root;
}

void Window::setRootViewController(ViewController *controller)
{
    if (controller == m_root)
        return;
    QPointer<ViewController> old = m_root;
    const bool shown = isVisible();
    if (old && shown) {
        old->beginAppearanceTransition(false, false);
        old->endAppearanceTransition();
    }
    m_root = controller;
    if (controller) {
        setCentralWidget(controller); // deletes the old root
        if (shown) {
            controller->beginAppearanceTransition(true, false);
            controller->endAppearanceTransition();
        }
    } else {
        delete old.data();
    }
}

ViewController *Window::shownController() const
{
    ViewController *shown = m_root;
    while (shown && shown->presentedViewController())
        shown = shown->presentedViewController();
    return shown;
}

void Window::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    if (ViewController *controller = shownController()) {
        controller->beginAppearanceTransition(true, false);
        // "Did appear" once the window is on screen, after this event has been handled.
        QPointer<ViewController> guard = controller;
        QMetaObject::invokeMethod(
            this,
            [this, guard] {
                if (!guard)
                    return;
                guard->endAppearanceTransition();
                // The keyboard starts in the screen shown, so that its commands (and the
                // window's) answer from the first key, before anything has been clicked.
                QWidget *focus = focusWidget();
                if (!focus || focus == this)
                    guard->takeKeyboardFocus();
            },
            Qt::QueuedConnection);
    }
}

void Window::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    if (event->spontaneous())
        return;
    if (ViewController *controller = shownController()) {
        controller->beginAppearanceTransition(false, false);
        controller->endAppearanceTransition();
    }
}

} // namespace kit
