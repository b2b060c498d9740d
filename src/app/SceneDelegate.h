// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QPointer>

namespace kit {
class Window;
}

/** The delegate of the application's one window. */
class SceneDelegate
{
public:
    SceneDelegate() = default;

    /** The scene's window, made from the main interface. */
    QPointer<kit::Window> window;

    /** The window is about to connect; the main interface has already set everything up. */
    void sceneWillConnect() { }
};
