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
