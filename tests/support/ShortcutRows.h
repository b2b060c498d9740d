// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ShortcutOverview.h"

#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

/**
 * The rows of the shortcut overview open over `window`, each as "title=keys" the way the
 * overview writes them ("86版=Ctrl+1"); group headings are left out.
 */
inline QStringList shortcutOverviewRows(const QWidget *window)
{
    QStringList rows;
    const auto *overview = window->findChild<kit::ShortcutOverview *>();
    const auto *list = overview ? overview->findChild<QTreeWidget *>() : nullptr;
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        if (!item->text(1).isEmpty())
            rows.append(item->text(0) + QLatin1Char('=') + item->text(1));
    }
    return rows;
}
