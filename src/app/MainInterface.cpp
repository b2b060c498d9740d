// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/MainInterface.h"

#include "app/AppScreens.h"
#include "app/QuickActions.h"
#include "browse/AppLaunchScreen.h"
#include "browse/KZORVersionHomeViewController.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"
#include "learn/KZORLearnViewController.h"
#include "me/KZORMeViewController.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

kit::NavigationController *tab(
    kit::ViewController *screen, const QString &title, const QString &tabTitle)
{
    screen->setTitle(title);
    auto *navigation = new kit::NavigationController(screen);
    navigation->setTabBarItem(tabTitle);
    return navigation;
}

} // namespace

kit::Window *MainInterface::makeWindow()
{
    AppScreens::install();
    auto *tabs = new kit::TabBarController;
    tabs->setViewControllers({
        tab(new KZOR86WordViewController, QStringLiteral("五笔86版"), QStringLiteral("86版")),
        tab(new KZOR98WordViewController, QStringLiteral("五笔98版"), QStringLiteral("98版")),
        tab(new KZORLearnViewController, QStringLiteral("学习"), QStringLiteral("学习")),
        tab(new KZORMeViewController, QStringLiteral("我的"), QStringLiteral("我的")),
    });

    // The menu's search item and the tab bar's search commands open a search over the window.
    QObject::connect(tabs, &kit::TabBarController::searchRequested, tabs, &presentSearchScreen);

    auto *window = new kit::Window;
    window->setWindowTitle(QStringLiteral("Qelvo"));
    window->setWindowIcon(appIcon());
    window->setRootViewController(tabs);
    window->setMinimumSize(480, 600);
    // A tablet-sized window, kept inside the screen it opens on.
    QSize size(1180, 820);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    window->resize(size);
    return window;
}
