// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/MainInterface.h"

#include "app/AppScreens.h"
#include "app/QuickActions.h"
#include "browse/AppLaunchScreen.h"
#include "browse/KZORVersionHomeViewController.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/Translations.h"
#include "kit/Window.h"
#include "learn/KZORLearnViewController.h"
#include "me/KZORMeViewController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {

kit::NavigationController *tab(kit::ViewController *screen, const char *title, const char *tabTitle)
{
    auto *navigation = new kit::NavigationController(screen);
    kit::translations::keepTranslated(navigation, [screen, navigation, title, tabTitle] {
        screen->setTitle(QCoreApplication::translate("MainInterface", title));
        navigation->setTabBarItem(QCoreApplication::translate("MainInterface", tabTitle));
    });
    return navigation;
}

} // namespace

kit::Window *MainInterface::makeWindow()
{
    AppScreens::install();
    auto *tabs = new kit::TabBarController;
    tabs->setViewControllers({
        tab(new KZOR86WordViewController, QT_TRANSLATE_NOOP("MainInterface", "五笔86版"),
            QT_TRANSLATE_NOOP("MainInterface", "86版")),
        tab(new KZOR98WordViewController, QT_TRANSLATE_NOOP("MainInterface", "五笔98版"),
            QT_TRANSLATE_NOOP("MainInterface", "98版")),
        //: The learning tab's title and its name in the tab bar.
        tab(new KZORLearnViewController, QT_TRANSLATE_NOOP("MainInterface", "学习"),
            QT_TRANSLATE_NOOP("MainInterface", "学习")),
        //: The me tab (the user's own settings and favourites): its title and tab name.
        tab(new KZORMeViewController, QT_TRANSLATE_NOOP("MainInterface", "我的"),
            QT_TRANSLATE_NOOP("MainInterface", "我的")),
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
