// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QApplication>
#include <QMenu>
#include <QtTest/QTest>

/** The popup menu that has just opened, waiting for it to show; nullptr when none does. */
inline QMenu *openMenu()
{
    QMenu *menu = nullptr;
    [&] { QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))); }();
    return menu;
}

/** Checks that the menu just opened offers the single item "Copy", then chooses it. */
inline void chooseTheOnlyCopyItem()
{
    QMenu *menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Copy"));
    menu->actions().first()->trigger();
    menu->close();
}
