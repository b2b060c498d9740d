// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "browse/AppLaunchScreen.h"
#include "browse/RVPageContentView.h"
#include "browse/RVPageTitleView.h"
#include "transitions/RVScaleTransitions.h"

#include <QPointer>
#include <QStringList>

class QAction;

/**
 * What the two version home screens share: the version's five category titles in a strip over
 * pages of word lists, one per category. A tapped title shows its page; paging moves the strip.
 */
class KZORVersionHomeViewController : public RVBasePushTransitionVC,
                                      public RVPageTitleViewDelegate,
                                      public RVPageContentViewDelegate
{
    Q_OBJECT

public:
    const QStringList &titles() const { return m_titles; }

    /** The title strip, made on first use. */
    RVPageTitleView *pageTitleView();
    /** The pages of word lists, made on first use. */
    RVPageContentView *pageContentView();

    QList<kit::ViewController *> transitionChildScreens() const override;

    /** The search button of the bar; made with the screen's view. */
    QAction *searchItem() const { return m_searchItem; }
    /** Opens the search over this screen, in this screen's version. */
    void clickedSearchItem();

    void pageTitleViewDidSelectTitle(RVPageTitleView *titleView, int index) override;
    void pageContentViewDidScroll(
        RVPageContentView *contentView, qreal progress, int sourceIndex, int targetIndex) override;

protected:
    KZORVersionHomeViewController(const QStringList &titles, QWidget *parent);
    void viewDidLoad() override;
    kit::ViewController *childForAppearance() const override;
    void retranslate() override;
    void resizeEvent(QResizeEvent *event) override;

    /** Runs in viewDidLoad after the base class and before the views are added. */
    virtual void prepareView() { }

private:
    /** The category titles in the interface's language. */
    QStringList shownTitles() const;
    void showPages();
    QRect titleStripFrame() const;
    QRect pageContentFrame() const;

    const QStringList m_titles;
    QAction *m_searchItem = nullptr;
    RVPageTitleView *m_pageTitleView = nullptr;
    RVPageContentView *m_pageContentView = nullptr;
};

/** The home screen of the 86 version, the first tab. */
class KZOR86WordViewController : public KZORVersionHomeViewController
{
    Q_OBJECT

public:
    explicit KZOR86WordViewController(QWidget *parent = nullptr);

    /** Whether the launch picture has been shown (once per process). */
    bool isFirstLaunch() const { return m_isFirstLaunch; }
    /** The launch picture while it zooms away; nullptr before and after. */
    AppLaunchScreen *launchScreen() const { return m_launchScreen; }

protected:
    void prepareView() override;
    void viewWillAppear(bool animated) override;

private:
    void showFirstAppearanceOverlay();
    void showLaunchScreen();

    bool m_isFirstLaunch = false;
    QPointer<AppLaunchScreen> m_launchScreen;
};

/** The home screen of the 98 version, the second tab. */
class KZOR98WordViewController : public KZORVersionHomeViewController
{
    Q_OBJECT

public:
    explicit KZOR98WordViewController(QWidget *parent = nullptr);
};
