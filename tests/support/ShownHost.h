// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"
#include "kit/Window.h"

#include <QtTest/QtTest>

/** A window with one plain screen in it, shown, for sheets and pages to be presented from. */
struct ShownHost
{
    kit::Window window;
    kit::ViewController *host = new kit::ViewController;

    explicit ShownHost(QSize size = { 800, 600 })
    {
        window.setRootViewController(host);
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};
