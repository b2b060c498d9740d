// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <optional>

class QWidget;

namespace kit {

/** The kind of device the screens lay themselves out for. */
enum class InterfaceIdiom { phone = 0, pad = 1 };

/** Orientation of the status bar, in the touch toolkit's numbering. */
enum class InterfaceOrientation {
    portrait = 1,
    portraitUpsideDown = 2,
    landscapeRight = 3,
    landscapeLeft = 4
};

/**
 * Facts about the device the program runs on. Each has an override so that tests can stand in
 * for a phone, another system version or a screen size; an override lasts until reset.
 */
class Device
{
public:
    /** The desktop reports the tablet idiom, as the touch toolkit does there. */
    static InterfaceIdiom interfaceIdiom();
    static void setInterfaceIdiomOverride(std::optional<InterfaceIdiom> idiom);

    /** The operating system's version text, e.g. "12" or "13.4.1"; empty when unknown. */
    static QString systemVersion();
    static void setSystemVersionOverride(std::optional<QString> version);

    /** The machine identifier of `uname` (e.g. "x86_64"). */
    static QString machineIdentifier();
    static void setMachineIdentifierOverride(std::optional<QString> identifier);

    /** Size of the primary screen in logical pixels; empty without a screen. */
    static QSizeF mainScreenSize();
    static void setMainScreenSizeOverride(std::optional<QSizeF> size);

    /** Orientation of the status bar: that of the primary screen on the desktop. */
    static InterfaceOrientation statusBarOrientation();
    static void setStatusBarOrientationOverride(std::optional<InterfaceOrientation> orientation);

    /**
     * The safe-area insets of `window`: its "safeAreaInsets" property as QMarginsF (QMargins is
     * converted), nothing when there is no window or the property is missing or of another type.
     * Desktop windows have none.
     */
    static std::optional<QMarginsF> safeAreaInsets(const QWidget *window);

    /** Drops every override. */
    static void resetOverrides();
};

} // namespace kit
