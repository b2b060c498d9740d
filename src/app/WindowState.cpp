// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/WindowState.h"

#include "kit/TabBarController.h"
#include "kit/UserDefaults.h"
#include "kit/Window.h"

#include <QByteArray>

namespace {

kit::TabBarController *tabsOf(const kit::Window *window)
{
    return qobject_cast<kit::TabBarController *>(window->rootViewController());
}

} // namespace

void WindowState::restoreGeometry(kit::Window *window, const kit::UserDefaults &defaults)
{
    const std::optional<QString> stored = defaults.string(QLatin1String(geometryKey));
    if (!stored)
        return;
    const auto decoded = QByteArray::fromBase64Encoding(
        stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // restoreGeometry() refuses what it cannot read and keeps the window on a screen that
    // exists now, should the stored one have gone.
    if (decoded)
        window->restoreGeometry(*decoded);
}

void WindowState::selectStoredTab(kit::Window *window, const kit::UserDefaults &defaults)
{
    kit::TabBarController *tabs = tabsOf(window);
    const QVariant stored = defaults.object(QLatin1String(selectedTabKey));
    // A number only: a string "2" or a boolean is not a tab.
    const int type = stored.typeId();
    const bool number = type == QMetaType::Double || type == QMetaType::LongLong
        || type == QMetaType::Int || type == QMetaType::ULongLong || type == QMetaType::UInt;
    if (!tabs || !number)
        return;
    const double value = stored.toDouble();
    const int index = int(value);
    if (index != value || index <= 0 || index >= tabs->viewControllers().size())
        return;
    tabs->setSelectedIndex(index);
}

void WindowState::save(const kit::Window *window, kit::UserDefaults &defaults)
{
    defaults.setObject(
        QString::fromLatin1(window->saveGeometry().toBase64()), QLatin1String(geometryKey));
    if (const kit::TabBarController *tabs = tabsOf(window))
        defaults.setObject(double(tabs->selectedIndex()), QLatin1String(selectedTabKey));
    defaults.synchronize();
}
