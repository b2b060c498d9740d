// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QPointer>
#include <QWidget>

namespace kit {
class Window;
}

/** The application's delegate: what runs once the application object exists. */
class AppDelegate
{
public:
    AppDelegate() = default;

    /** Styles every navigation bar and tab-bar item made from now on. Returns true. */
    bool applicationDidFinishLaunching();

    /**
     * Gives `window` its menu bar: 文件 with 搜索 (Ctrl+F) and 退出, 帮助 with the source
     * repository page and the keyboard shortcut overview (Ctrl+/, F1). No edit, format or
     * toolbar menus: the program has nothing for them to act on.
     */
    static void buildMenu(kit::Window *window);
    /**
     * Builds the menu bar as buildMenu() does, once the first frame is painted
     * (kit::FirstFrame): until then the launch picture covers the window.
     */
    static void buildMenuAfterFirstFrame(kit::Window *window);

    /**
     * Opens the source repository page in the in-app browser over the key window's root
     * screen; nothing without a key window.
     */
    static void showHelp();

    /** Opens the list of the keyboard commands offered where the focus is. */
    static void showShortcutOverview();

    /** Kept for the delegate's shape; the scene owns the window. */
    QPointer<QWidget> window;
};
