// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

class QAction;
class QPropertyAnimation;

namespace kit {

class NavigationController;
class TabBarController;

/**
 * A screen: a widget with a title, bar items and a life cycle that its containers drive.
 *
 * The containers (NavigationController, TabBarController, Window, modal presentation) call
 * viewDidLoad() once before the first appearance, then viewWillAppear(), viewDidAppear(),
 * viewWillDisappear() and viewDidDisappear() on every showing and hiding. Subclasses that
 * override a hook call the base implementation first.
 */
class ViewController : public QWidget
{
    Q_OBJECT

public:
    /** Where a screen stands in its life cycle. */
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    explicit ViewController(QWidget *parent = nullptr);
    ~ViewController() override;

    /** The title shown in the navigation bar, and in the tab bar unless a tab title is set. */
    QString title() const;
    void setTitle(const QString &title);

    /** Items on the left of the navigation bar, after the back button. Not owned. */
    QList<QAction *> leftBarActions() const;
    void setLeftBarActions(const QList<QAction *> &actions);
    /** Items on the right of the navigation bar, right to left as listed. Not owned. */
    QList<QAction *> rightBarActions() const;
    void setRightBarActions(const QList<QAction *> &actions);
    /** The back button's title on the screen pushed above this one; empty: the title. */
    QString backButtonTitle() const;
    void setBackButtonTitle(const QString &title);

    /** The tab-bar item; an empty title falls back to title(). */
    QString tabBarTitle() const;
    QIcon tabBarIcon() const;
    void setTabBarItem(const QString &title, const QIcon &icon = {});

    /** Whether the tab bar hides while this screen is on top of its navigation stack. */
    bool hidesBottomBarWhenPushed() const;
    void setHidesBottomBarWhenPushed(bool hides);

    /** The container that holds this screen, if any. */
    ViewController *parentViewController() const;
    /** The nearest navigation controller holding this screen (or this screen's container). */
    NavigationController *navigationController() const;
    /** The nearest tab bar controller holding this screen. */
    TabBarController *tabBarController() const;

    /**
     * Shows `controller` modally as a sheet over this screen's window, which takes ownership;
     * to give it a navigation bar, present a NavigationController holding it.
     */
    void present(ViewController *controller, bool animated);
    /** Dismisses what this screen presents, or else the presented screen holding this one. */
    void dismiss(bool animated);
    /** The screen that presented this one (or its container); nullptr when not presented. */
    ViewController *presentingViewController() const;
    /** The screen presented over this one's window root; nullptr when there is none. */
    ViewController *presentedViewController() const;

    /**
     * Gives this screen the keyboard: to the control inside it (or the screen itself) that had
     * it last, else to its first control that Tab reaches, else to the screen itself. A
     * container hands it to the screen it shows.
     */
    virtual void takeKeyboardFocus();

    /**
     * Makes `child` a child screen of this one, as a container of pages does: the child then
     * finds this screen's navigation and tab bar controllers. Appearance still comes from the
     * container that shows the child.
     */
    void addChildViewController(ViewController *child) { adoptChild(child); }

    bool isViewLoaded() const;
    /** Runs viewDidLoad() unless it has run. */
    void loadViewIfNeeded();

    Appearance appearance() const;
    /**
     * Starts an appearance (or disappearance) and forwards it to the shown child. Containers
     * call this; repeated calls in the same direction are ignored.
     */
    void beginAppearanceTransition(bool appearing, bool animated);
    /** Ends the transition started by beginAppearanceTransition(); no-op when none runs. */
    void endAppearanceTransition();

signals:
    void titleChanged(const QString &title);
    /** The bar items or back-button title changed. */
    void navigationItemChanged();
    void tabBarItemChanged();

protected:
    virtual void viewDidLoad();
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);

    /** The child that shares this screen's appearance; containers return their shown child. */
    virtual ViewController *childForAppearance() const;

    /**
     * Sets the screen's texts again in the interface's language, after it changed; called only
     * once the screen is loaded. Screens whose texts are fixed when they load override it.
     */
    virtual void retranslate();
    void changeEvent(QEvent *event) override;

    /** Makes this screen the container of `child` (nullptr releases it). */
    void adoptChild(ViewController *child);
    void releaseChild(ViewController *child);

    /**
     * Moves the appearance from `from` to `to` when a container swaps its shown child. Returns
     * true when the caller must call endChildSwap() once the swap (and its animation) is done.
     */
    bool beginChildSwap(ViewController *from, ViewController *to, bool animated);
    void endChildSwap(ViewController *from, ViewController *to);

private:
    ViewController *windowRoot() const;
    void finishPresentationAnimation();
    void dismissPresented(bool animated);

    QString m_title;
    QList<QAction *> m_leftActions;
    QList<QAction *> m_rightActions;
    QString m_backButtonTitle;
    QString m_tabTitle;
    QIcon m_tabIcon;
    bool m_hidesBottomBar = false;
    bool m_loaded = false;
    bool m_transitionAnimated = false;
    Appearance m_appearance = Appearance::Disappeared;

    QPointer<ViewController> m_parentController;
    QPointer<ViewController> m_presenting;
    QPointer<ViewController> m_presented;
    QPointer<QWidget> m_sheet; // holds m_presented
    QPointer<QWidget> m_coveredFocus; // focus to give back on dismissal
    QPointer<QPropertyAnimation> m_sheetAnimation;
};

} // namespace kit
