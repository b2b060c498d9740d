// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/AppDelegate.h"

#include "browse/AppLaunchScreen.h"
#include "kit/BarAppearance.h"
#include "kit/FirstFrame.h"
#include "kit/ShortcutOverview.h"
#include "kit/TabBarController.h"
#include "kit/Translations.h"
#include "kit/Window.h"
#include "services/IAppleServiceUtil.h"
#include "store/KZORConstants.h"
#include "store/KZORLinks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyleFactory>

bool AppDelegate::applicationDidFinishLaunching()
{
    // Both appearances are palettes on Fusion. Choosing the style before any widget exists
    // spares the whole window a second polish when the stored appearance is applied.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // Nearly every text is Chinese: a CJK family first draws it, and the Latin letters of
        // the codes, from one font, instead of each font falling back to a second one.
        QFont text = QApplication::font();
        QStringList families = text.families();
        families.prepend(QStringLiteral("Noto Sans CJK SC"));
        text.setFamilies(families);
        QApplication::setFont(text);
    }

    // Orange bars with white buttons and back arrows, the brand colour of the whole program.
    kit::NavigationBarAppearance &bar = kit::BarAppearance::navigationBar();
    bar.tintColor = Qt::white;
    bar.barTintColor = QColor::fromRgbF(0.979f, 0.322f, 0.0f, 1.0f);
    bar.barStyle = kit::BarStyle::Black;

    // The touch toolkit's point is one logical pixel; a Qt point would be a third larger. The
    // titles are Chinese, so they take the program's font with its CJK family rather than the
    // platform's, which would reach a second font for every title.
    QFont tabTitle = QGuiApplication::font();
    tabTitle.setPixelSize(18);
    kit::BarAppearance::tabBarItem().titleFont = tabTitle;
    return true;
}

void AppDelegate::buildMenu(kit::Window *window)
{
    QMenuBar *bar = window->menuBar();

    QMenu *file = bar->addMenu(QString());
    QAction *search = file->addAction(QString());
    search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    QObject::connect(search, &QAction::triggered, window, [window] {
        if (auto *tabs = qobject_cast<kit::TabBarController *>(window->rootViewController()))
            tabs->showSearch();
    });
    file->addSeparator();
    QAction *quit = file->addAction(QString());
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    QObject::connect(quit, &QAction::triggered, window, &QWidget::close);

    QMenu *help = bar->addMenu(QString());
    QAction *source = help->addAction(QString());
    QObject::connect(source, &QAction::triggered, window, &AppDelegate::showHelp);
    QAction *keys = help->addAction(QString());
    keys->setShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_Slash), QKeySequence(Qt::Key_F1) });
    QObject::connect(keys, &QAction::triggered, window, &AppDelegate::showShortcutOverview);
    kit::translations::keepTranslated(bar, [file, search, quit, help, source, keys] {
        file->setTitle(QCoreApplication::translate("AppDelegate", "文件(&F)"));
        search->setText(QCoreApplication::translate("AppDelegate", "搜索"));
        quit->setText(QCoreApplication::translate("AppDelegate", "退出"));
        help->setTitle(QCoreApplication::translate("AppDelegate", "帮助(&H)"));
        source->setText(QCoreApplication::translate("AppDelegate", "Qelvo 源代码"));
        keys->setText(QCoreApplication::translate("AppDelegate", "键盘快捷键"));
    });
}

void AppDelegate::buildMenuAfterFirstFrame(kit::Window *window)
{
    kit::FirstFrame::whenPainted(window, [window] {
        buildMenu(window);
        // The new bar goes under the launch picture that still covers the window.
        for (AppLaunchScreen *launch : window->findChildren<AppLaunchScreen *>())
            launch->raise();
    });
}

void AppDelegate::showHelp()
{
    // The key window may be a window of the program's own over the main one (the shortcut
    // overview); the page goes over the main window that holds it.
    QWidget *key = currentKeyWindow();
    while (key && !qobject_cast<kit::Window *>(key))
        key = key->parentWidget() ? key->parentWidget()->window() : nullptr;
    auto *window = static_cast<kit::Window *>(key);
    kit::ViewController *host = window ? window->rootViewController() : nullptr;
    if (!host)
        return;
    IAppleServiceUtil::openWebPage(KZORLinks::shared().sourceRepositoryAddress, themeColor(), host);
}

void AppDelegate::showShortcutOverview()
{
    QWidget *window = QApplication::activeWindow();
    if (window && window->objectName() == QStringLiteral("kit.shortcutOverview"))
        window = window->parentWidget();
    if (!window)
        window = currentKeyWindow();
    kit::ShortcutOverview::showFor(window);
}
