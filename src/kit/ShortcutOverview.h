// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QTreeWidget;

namespace kit {

/**
 * A window that lists the keyboard commands offered where the keyboard focus is: every enabled
 * action with a shortcut on the focused widget, on each widget that holds it up to its window,
 * and in the window's menus, grouped by the screen (or menu) that offers it.
 */
class ShortcutOverview : public QWidget
{
    Q_OBJECT

public:
    struct Command
    {
        QString title;
        /** The shortcuts as the platform writes them, e.g. "Ctrl+1". */
        QString keys;
        QAction *action = nullptr;
    };
    struct Group
    {
        QString title;
        QList<Command> commands;
    };

    /**
     * The commands reachable from `focus` (the focused widget, or a window), innermost group
     * first, each action once.
     */
    static QList<Group> commandsFor(QWidget *focus);

    /**
     * Opens the overview for `window`'s focus, over `window`; one overview per window, brought
     * to the front and filled anew when asked again.
     */
    static ShortcutOverview *showFor(QWidget *window);

    explicit ShortcutOverview(QWidget *parent = nullptr);

    /** Lists `groups`. */
    void setGroups(const QList<Group> &groups);
    QList<Group> groups() const;

private:
    QTreeWidget *m_list;
    QList<Group> m_groups;
};

} // namespace kit
