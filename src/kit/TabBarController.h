// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"

#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QList>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QStackedWidget;

namespace kit {

/**
 * The bar of tabs at the bottom of a TabBarController: one button per tab with its title and
 * optional icon, the selected one in the selected tint. It draws with the window palette; the
 * title font comes from BarAppearance as it was when the bar was made.
 */
class TabBar : public QWidget
{
    Q_OBJECT

public:
    explicit TabBar(QWidget *parent = nullptr);

    int count() const;
    QAbstractButton *button(int index) const;
    int currentIndex() const;
    void setCurrentIndex(int index);

    /** Colour of the selected tab; invalid: the palette's highlight. */
    QColor selectedTintColor() const;
    void setSelectedTintColor(const QColor &color);
    /** Colour of the other tabs. */
    QColor unselectedColor() const;
    QFont titleFont() const;

    /** Replaces the tabs; `icons` may be shorter than `titles`. */
    void setItems(const QStringList &titles, const QList<QIcon> &icons);
    void setItem(int index, const QString &title, const QIcon &icon);

    QSize sizeHint() const override;

signals:
    void tabClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void equalizeWidths();
    QButtonGroup *m_group;
    QList<QAbstractButton *> m_buttons;
    QColor m_selectedTint;
    QFont m_titleFont;
};

/**
 * Screens side by side under a bottom tab bar; the selected one is shown. The tab bar hides
 * while the selected navigation controller's top screen asks for it (hidesBottomBarWhenPushed).
 *
 * Ctrl and a tab's position select it (Command on macOS), one command per tab titled with the
 * tab's title; clicking the selected tab again takes its stack back to the root screen. The
 * keyboard follows the selection: from a tab of the bar to the selected tab, from the screen
 * left behind into the screen shown.
 */
class TabBarController : public ViewController
{
    Q_OBJECT

public:
    explicit TabBarController(QWidget *parent = nullptr);

    QList<ViewController *> viewControllers() const;
    /** Takes ownership; screens left out of a new list are deleted. */
    void setViewControllers(const QList<ViewController *> &controllers);

    int selectedIndex() const;
    void setSelectedIndex(int index);
    ViewController *selectedViewController() const;

    TabBar *tabBar() const;
    QColor selectedTintColor() const;
    void setSelectedTintColor(const QColor &color);

    /** Hands the keyboard to the selected tab's screen. */
    void takeKeyboardFocus() override;

    /** The tab commands, in tab order: Ctrl+1 for the first tab and so on. */
    QList<QAction *> tabCommands() const;

    /**
     * The last tab command handed to selectTab() in this process, empty before the first. A
     * command equal to it is refused while the tab it names is selected.
     */
    static QKeySequence lastTabKeyCommand();

public slots:
    /** Selects the tab named by `command`'s shortcut: Ctrl+n selects tab n. */
    void selectTab(QAction *command);
    /** Whether `command` may run now; other actions than tab commands always may. */
    bool canPerform(QAction *command) const;
    /** Asks for the search screen (searchRequested()). */
    void showSearch();
    void searchCommandWithSender(QObject *sender);

signals:
    void selectedIndexChanged(int index);
    /** The search screen should be shown over this tab bar's window. */
    void searchRequested();

protected:
    ViewController *childForAppearance() const override;

private:
    void refreshItem(ViewController *controller);
    void rebuildTabCommands();
    void tabClicked(int index);
    void updateTabBarVisibility(ViewController *shownTop = nullptr);

    QStackedWidget *m_pages;
    TabBar *m_tabBar;
    QList<ViewController *> m_controllers;
    QList<QAction *> m_tabCommands;
    int m_selected = -1;
};

} // namespace kit
