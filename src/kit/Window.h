// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QMainWindow>
#include <QPointer>

namespace kit {

class ViewController;

/**
 * A main window whose content is a root screen. Showing the window makes the root screen (or
 * the screen presented over it) appear; hiding it makes it disappear. Presented screens cover
 * the content area and leave the menu bar reachable. A save that fails (SaveFailures) shows
 * its message in a bar at the foot of the window for a while.
 */
class Window : public QMainWindow
{
    Q_OBJECT

public:
    explicit Window(QWidget *parent = nullptr);

    ViewController *rootViewController() const;
    /** Takes ownership; a previous root is deleted. */
    void setRootViewController(ViewController *controller);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    ViewController *shownController() const;
    void showSaveFailure(const QString &message);

    QPointer<ViewController> m_root;
};

} // namespace kit
