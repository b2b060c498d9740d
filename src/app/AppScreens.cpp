// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/AppScreens.h"

#include "compare/KZORVersionDifferenceViewController.h"
#include "detail/KZORSearchDetailVC.h"
#include "detail/KZORWordDetailViewController.h"
#include "drill/KZORDrillViewController.h"
#include "drill/KZORPracticeStatsViewController.h"
#include "favorites/KZORFavoritesListVC.h"
#include "learn/RVAdvancelDetailViewController.h"
#include "model/WordRecord.h"
#include "search/KZORSearchViewController.h"

namespace {

template <typename Detail> Detail *filledDetail(const WordRecord &record, bool is86)
{
    auto *detail = new Detail;
    detail->setTitle(record.word());
    detail->setIs86Word(is86);
    detail->setQuestionModle(record);
    detail->setHidesBottomBarWhenPushed(true);
    return detail;
}

} // namespace

void AppScreens::install()
{
    static AppScreens screens;
    ScreenNavigator::install(&screens);
}

kit::ViewController *AppScreens::wordScreen(const WordRecord &record, bool is86)
{
    return filledDetail<KZORSearchDetailVC>(record, is86);
}

kit::ViewController *AppScreens::listWordScreen(const WordRecord &record, bool is86)
{
    return filledDetail<KZORWordDetailViewController>(record, is86);
}

kit::ViewController *AppScreens::favoritesScreen()
{
    return new KZORFavoritesListVC;
}

kit::ViewController *AppScreens::furtherReadingScreen(const QString &title)
{
    auto *screen = new RVAdvancelDetailViewController;
    screen->setTitle(title);
    return screen;
}

kit::ViewController *AppScreens::practiceScreen(bool is86, const QString &deckId)
{
    kit::ViewController *screen = nullptr;
    if (deckId.isEmpty())
        screen = new KZORPracticeStatsViewController(is86);
    else
        screen = new KZORDrillViewController(is86, deckId);
    screen->setHidesBottomBarWhenPushed(true);
    return screen;
}

kit::ViewController *AppScreens::versionDifferencesScreen()
{
    auto *differences = new KZORVersionDifferenceViewController;
    differences->setHidesBottomBarWhenPushed(true);
    return differences;
}

void AppScreens::openSearch(kit::ViewController *from, bool is86)
{
    KZORSearchViewController::presentFrom(from, is86);
}
