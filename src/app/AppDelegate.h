// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QPointer>
#include <QWidget>

/** The application's delegate: what runs once the application object exists. */
class AppDelegate
{
public:
    AppDelegate() = default;

    /** Styles every navigation bar and tab-bar item made from now on. Returns true. */
    bool applicationDidFinishLaunching();

    /** Kept for the delegate's shape; the scene owns the window. */
    QPointer<QWidget> window;
};
