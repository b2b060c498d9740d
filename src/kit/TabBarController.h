// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"

#include <QColor>
#include <QFont>
#include <QList>

class QAbstractButton;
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
    QButtonGroup *m_group;
    QList<QAbstractButton *> m_buttons;
    QColor m_selectedTint;
    QFont m_titleFont;
};

/**
 * Screens side by side under a bottom tab bar; the selected one is shown. The tab bar hides
 * while the selected navigation controller's top screen asks for it (hidesBottomBarWhenPushed).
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

signals:
    void selectedIndexChanged(int index);

protected:
    ViewController *childForAppearance() const override;

private:
    void refreshItem(ViewController *controller);
    void updateTabBarVisibility(ViewController *shownTop = nullptr);

    QStackedWidget *m_pages;
    TabBar *m_tabBar;
    QList<ViewController *> m_controllers;
    int m_selected = -1;
};

} // namespace kit
