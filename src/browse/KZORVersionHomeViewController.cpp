// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "browse/KZORVersionHomeViewController.h"

#include "browse/AppLaunchScreen.h"
#include "browse/KZORWordListViewController.h"
#include "kit/FirstFrame.h"
#include "kit/TabBarController.h"
#include "model/KZORModel.h"
#include "rows/RVBarIcons.h"
#include "services/ScreenNavigator.h"
#include "store/KZORConstants.h"
#include "store/KZORInterfaceStyle.h"
#include "store/KZORUserDefaults.h"

#include <QAction>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QTimer>

namespace {

// The touch layout puts the strip 20 points below the bars; ours starts under an opaque bar,
// which already takes the first of them.
constexpr int stripGap = 16;

} // namespace

KZORVersionHomeViewController::KZORVersionHomeViewController(
    const QStringList &titles, QWidget *parent)
    : RVBasePushTransitionVC(parent), m_titles(titles)
{
    // The gap above the strip belongs with the strip and the lists, not with the window.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

QRect KZORVersionHomeViewController::titleStripFrame() const
{
    return QRect(0, stripGap, width(), qRound(titleStripHeight()));
}

QRect KZORVersionHomeViewController::pageContentFrame() const
{
    const int top = stripGap + qRound(titleStripHeight());
    return QRect(0, top, width(), qMax(0, height() - top));
}

RVPageTitleView *KZORVersionHomeViewController::pageTitleView()
{
    if (!m_pageTitleView) {
        m_pageTitleView = new RVPageTitleView(titleStripFrame(), m_titles, this);
        m_pageTitleView->setShownTitles(shownTitles());
        m_pageTitleView->setDelegate(this);
    }
    return m_pageTitleView;
}

RVPageContentView *KZORVersionHomeViewController::pageContentView()
{
    if (!m_pageContentView) {
        QList<kit::ViewController *> lists;
        for (const QString &title : m_titles)
            lists.append(new KZORWordListViewController(title));
        m_pageContentView = new RVPageContentView(pageContentFrame(), lists, this, this);
        m_pageContentView->setDelegate(this);
    }
    return m_pageContentView;
}

QList<kit::ViewController *> KZORVersionHomeViewController::transitionChildScreens() const
{
    return m_pageContentView ? m_pageContentView->childVcs() : QList<kit::ViewController *>();
}

void KZORVersionHomeViewController::pageTitleViewDidSelectTitle(RVPageTitleView *, int index)
{
    pageContentView()->showPage(index);
    setSelectTitleIndex(index);
}

void KZORVersionHomeViewController::pageContentViewDidScroll(
    RVPageContentView *, qreal progress, int sourceIndex, int targetIndex)
{
    pageTitleView()->followContentScroll(progress, sourceIndex, targetIndex);
    setSelectTitleIndex(targetIndex);
}

void KZORVersionHomeViewController::clickedSearchItem()
{
    if (ScreenNavigator *navigator = ScreenNavigator::installed())
        navigator->openSearch(this, qobject_cast<KZOR98WordViewController *>(this) == nullptr);
}

void KZORVersionHomeViewController::viewDidLoad()
{
    RVBasePushTransitionVC::viewDidLoad();
    m_searchItem = new QAction(RVBarIcons::searchIcon(), tr("搜索"), this);
    m_searchItem->setObjectName(QStringLiteral("searchItem"));
    m_searchItem->setToolTip(tr("搜索"));
    connect(
        m_searchItem, &QAction::triggered, this, &KZORVersionHomeViewController::clickedSearchItem);
    setRightBarActions(QList<QAction *> { m_searchItem } + rightBarActions());
    prepareView();
    // While the launch picture is the whole first frame, the strip and the lists wait for
    // that frame: measuring their titles and building the lists would only hold it up.
    if (AppLaunchScreen::coversComingFirstFrame()) {
        kit::FirstFrame::whenPainted(this, [this] { showPages(); });
    } else {
        showPages();
    }
}

void KZORVersionHomeViewController::showPages()
{
    pageTitleView()->show();
    pageContentView()->show();
}

QStringList KZORVersionHomeViewController::shownTitles() const
{
    QStringList shown;
    for (const QString &title : m_titles)
        shown.append(KZORModel::shownCategoryTitle(title));
    return shown;
}

void KZORVersionHomeViewController::retranslate()
{
    RVBasePushTransitionVC::retranslate();
    m_searchItem->setText(tr("搜索"));
    m_searchItem->setToolTip(tr("搜索"));
    if (m_pageTitleView)
        m_pageTitleView->setShownTitles(shownTitles());
}

kit::ViewController *KZORVersionHomeViewController::childForAppearance() const
{
    return m_pageContentView ? m_pageContentView->currentViewController() : nullptr;
}

void KZORVersionHomeViewController::resizeEvent(QResizeEvent *event)
{
    RVBasePushTransitionVC::resizeEvent(event);
    if (m_pageTitleView)
        m_pageTitleView->setGeometry(titleStripFrame());
    if (m_pageContentView)
        m_pageContentView->setGeometry(pageContentFrame());
}

// Reading the titles creates the shared model, so the dataset is in memory before the window
// first shows.
KZOR86WordViewController::KZOR86WordViewController(QWidget *parent)
    : KZORVersionHomeViewController(KZORModel::categoryTitles(true), parent)
{ }

void KZOR86WordViewController::prepareView()
{
    // The 86 screen loads first at launch and gives the window the stored appearance.
    KZORUserDefaults &store = KZORUserDefaults::shared();
    KZORInterfaceStyle::applyAppearance(store, store.appAppearance());
}

void KZOR86WordViewController::viewWillAppear(bool animated)
{
    KZORVersionHomeViewController::viewWillAppear(animated);
    showFirstAppearanceOverlay();
    if (kit::TabBarController *tabs = tabBarController())
        tabs->setSelectedTintColor(themeColor());
}

void KZOR86WordViewController::showFirstAppearanceOverlay()
{
    if (m_isFirstLaunch)
        return;
    m_isFirstLaunch = true;
    if (AppLaunchScreen::isShownAtStart())
        showLaunchScreen();

    // The tab switch does not wait for the picture; it only waits for the tab bar to finish
    // showing this screen.
    if (!KZORUserDefaults::shared().isWubi86()) {
        if (kit::TabBarController *tabs = tabBarController())
            QTimer::singleShot(0, tabs, [tabs] { tabs->setSelectedIndex(1); });
    }
}

void KZOR86WordViewController::showLaunchScreen()
{
    // The launch picture covers the whole window, bars included, then zooms away.
    QWidget *window = this->window() != this ? this->window() : currentKeyWindow();
    auto *launch = new AppLaunchScreen(window);
    m_launchScreen = launch;
    if (window) {
        launch->setGeometry(window->rect());
        launch->show();
        launch->raise();
    }
    auto *zoomAway = new QParallelAnimationGroup(launch);
    for (const auto &[property, end] :
        { std::pair<QByteArray, qreal> { "zoom", 2.0 }, { "opacity", 0.0 } }) {
        auto *animation = new QPropertyAnimation(launch, property, zoomAway);
        animation->setDuration(250);
        animation->setEndValue(end);
        zoomAway->addAnimation(animation);
    }
    QObject::connect(zoomAway, &QAbstractAnimation::finished, launch, &QObject::deleteLater);
    QTimer::singleShot(800, zoomAway, [zoomAway] { zoomAway->start(); });
}

KZOR98WordViewController::KZOR98WordViewController(QWidget *parent)
    : KZORVersionHomeViewController(KZORModel::categoryTitles(false), parent)
{ }
