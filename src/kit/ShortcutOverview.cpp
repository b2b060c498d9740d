// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/ShortcutOverview.h"

#include "kit/Accessibility.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/ViewController.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kit {

namespace {

QString keysText(const QAction *action)
{
    QStringList keys;
    const auto shortcuts = action->shortcuts();
    for (const QKeySequence &shortcut : shortcuts)
        keys.append(shortcut.toString(QKeySequence::NativeText));
    return keys.join(QStringLiteral("  "));
}

// The heading of the commands a widget offers: the screen's title where it has one.
QString groupTitle(const QWidget *widget)
{
    if (qobject_cast<const TabBarController *>(widget))
        return ShortcutOverview::tr("标签页");
    if (const auto *navigation = qobject_cast<const NavigationController *>(widget)) {
        if (const ViewController *top = navigation->topViewController();
            top && !top->title().isEmpty())
            return top->title();
    }
    if (const auto *screen = qobject_cast<const ViewController *>(widget)) {
        if (!screen->title().isEmpty())
            return screen->title();
    }
    if (widget->isWindow() && !widget->windowTitle().isEmpty())
        return widget->windowTitle();
    return ShortcutOverview::tr("当前画面");
}

// Whether a shortcut of `action` on `owner` answers while `focus` has the keyboard.
bool reachable(const QAction *action, const QWidget *owner, const QWidget *focus)
{
    if (!action->isEnabled() || !action->isVisible() || action->shortcuts().isEmpty())
        return false;
    switch (action->shortcutContext()) {
    case Qt::WidgetShortcut:
        return owner == focus;
    case Qt::WidgetWithChildrenShortcut:
    case Qt::WindowShortcut:
    case Qt::ApplicationShortcut:
        return true;
    }
    return false;
}

void collectMenu(
    const QMenu *menu, QList<ShortcutOverview::Command> &commands, QList<const QAction *> &seen)
{
    const auto actions = menu->actions();
    for (QAction *action : actions) {
        if (QMenu *submenu = action->menu()) {
            collectMenu(submenu, commands, seen);
            continue;
        }
        if (seen.contains(action) || !reachable(action, menu, nullptr))
            continue;
        seen.append(action);
        commands.append({ action->text().remove(QLatin1Char('&')), keysText(action), action });
    }
}

} // namespace

QList<ShortcutOverview::Group> ShortcutOverview::commandsFor(QWidget *focus)
{
    QList<Group> groups;
    if (!focus)
        return groups;
    QList<const QAction *> seen;
    // A key taken by an inner widget's command does not reach an outer one: the stack's
    // "返回" on Escape keeps a sheet from closing.
    QList<QKeySequence> taken;
    for (QWidget *widget = focus; widget; widget = widget->parentWidget()) {
        Group group { groupTitle(widget), {} };
        const auto actions = widget->actions();
        for (QAction *action : actions) {
            // Menus of a menu bar are listed below, under their own titles.
            if (action->menu() || seen.contains(action) || !reachable(action, widget, focus))
                continue;
            seen.append(action);
            const auto shortcuts = action->shortcuts();
            const bool shadowed = std::all_of(shortcuts.begin(), shortcuts.end(),
                [&taken](const QKeySequence &keys) { return taken.contains(keys); });
            if (shadowed)
                continue;
            taken += shortcuts;
            group.commands.append(
                { action->text().remove(QLatin1Char('&')), keysText(action), action });
        }
        if (!group.commands.isEmpty()) {
            // A container and the screen it shows may share a heading; keep them together.
            if (!groups.isEmpty() && groups.last().title == group.title)
                groups.last().commands += group.commands;
            else
                groups.append(group);
        }
        if (widget->isWindow())
            break;
    }
    if (const auto *mainWindow = qobject_cast<const QMainWindow *>(focus->window())) {
        if (auto *bar = qobject_cast<QMenuBar *>(mainWindow->menuWidget())) {
            const auto menus = bar->actions();
            for (const QAction *entry : menus) {
                if (!entry->menu() || !entry->isVisible())
                    continue;
                Group group { entry->text().remove(QLatin1Char('&')), {} };
                collectMenu(entry->menu(), group.commands, seen);
                if (!group.commands.isEmpty())
                    groups.append(group);
            }
        }
    }
    return groups;
}

ShortcutOverview *ShortcutOverview::showFor(QWidget *window)
{
    if (!window)
        return nullptr;
    window = window->window();
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != window)
        focus = window->focusWidget() ? window->focusWidget() : window;
    auto *overview = window->findChild<ShortcutOverview *>(QString(), Qt::FindDirectChildrenOnly);
    if (!overview) {
        overview = new ShortcutOverview(window);
        // Over the middle of the window, where a window manager would put a dialog.
        QRect frame(QPoint(), overview->size());
        frame.moveCenter(window->geometry().center());
        overview->move(frame.topLeft());
    }
    overview->setGroups(commandsFor(focus));
    overview->show();
    overview->raise();
    overview->activateWindow();
    return overview;
}

ShortcutOverview::ShortcutOverview(QWidget *parent)
    : QWidget(parent, Qt::Dialog), m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("kit.shortcutOverview"));
    setWindowTitle(tr("键盘快捷键"));
    // A window of its own over the main one: announced as a dialog.
    AccessibleTraits traits;
    traits.role = QAccessible::Dialog;
    setAccessibleTraits(this, std::move(traits));
    setAttribute(Qt::WA_DeleteOnClose);
    m_list->setColumnCount(2);
    m_list->setAccessibleName(tr("键盘快捷键"));
    m_list->setHeaderLabels({ tr("命令"), tr("按键") });
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);

    auto *close = new QAction(tr("关闭"), this);
    close->setShortcuts({ QKeySequence(Qt::Key_Escape), QKeySequence::Close });
    connect(close, &QAction::triggered, this, [this] {
        // The keyboard goes back to the window below, to the control that had it; without a
        // window manager nothing else would hand it back.
        if (QWidget *owner = parentWidget())
            owner->window()->activateWindow();
        QWidget::close();
    });
    addAction(close);
    resize(420, 480);
}

void ShortcutOverview::setGroups(const QList<Group> &groups)
{
    m_groups = groups;
    m_list->clear();
    for (const Group &group : groups) {
        auto *heading = new QTreeWidgetItem(m_list, { group.title });
        QFont bold = heading->font(0);
        bold.setBold(true);
        heading->setFont(0, bold);
        heading->setFirstColumnSpanned(true);
        // The spanned-over key column is still a cell to a screen reader: it reads the title.
        heading->setData(1, Qt::AccessibleTextRole, group.title);
        heading->setFlags(Qt::ItemIsEnabled);
        for (const Command &command : group.commands) {
            auto *row = new QTreeWidgetItem(m_list, { command.title, command.keys });
            row->setFlags(Qt::ItemIsEnabled);
            row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    if (groups.isEmpty())
        new QTreeWidgetItem(m_list, { tr("这里没有键盘命令") });
}

QList<ShortcutOverview::Group> ShortcutOverview::groups() const
{
    return m_groups;
}

} // namespace kit
