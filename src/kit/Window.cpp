// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/Window.h"

#include "kit/SaveFailures.h"
#include "kit/ViewController.h"

#include <QShowEvent>
#include <QStatusBar>

namespace kit {

namespace {

// Long enough to be read; the message stays on the console too.
constexpr int noticeMilliseconds = 30000;

} // namespace

Window::Window(QWidget *parent) : QMainWindow(parent)
{
    connect(&SaveFailures::instance(), &SaveFailures::failed, this, &Window::showSaveFailure);
    // A save that failed while the program started, before there was a window to tell.
    const QString unheard = SaveFailures::instance().takeUnheard();
    if (!unheard.isEmpty())
        showSaveFailure(unheard);
}

void Window::showSaveFailure(const QString &message)
{
    // The bar below the screens, which a presented screen never covers; it goes with the
    // notice, so a window that never fails never shows it.
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("saveFailureNotice"));
    if (!bar->property("hidesWhenEmpty").toBool()) {
        bar->setProperty("hidesWhenEmpty", true);
        connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString &text) {
            if (text.isEmpty())
                bar->hide();
        });
    }
    bar->show();
    bar->showMessage(message, noticeMilliseconds);
}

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
    // A presented screen can present another, so the chain is followed to its end; without a root
    // the result is nullptr.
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
