// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/Device.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QSysInfo>
#include <QVariant>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <sys/utsname.h>
#endif

namespace kit {

namespace {

// Answers questions about the device from Qt and the operating system, with a stored override
// winning over the real value. The setters write to one program-wide record that the matching
// getters consult first, so an override holds for every later call until it is replaced or reset.
// Safe-area insets stand apart: they come from a property of the window passed in.
struct Overrides
{
    std::optional<InterfaceIdiom> idiom;
    std::optional<QString> systemVersion;
    std::optional<QString> machine;
    std::optional<QSizeF> screenSize;
    std::optional<InterfaceOrientation> orientation;
};

Overrides &overrides()
{
    static Overrides values;
    return values;
}

// The cast fails without an application object or with a plain QCoreApplication, so callers get
// null there and use their fallbacks.
QScreen *primaryScreen()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
}

} // namespace

InterfaceIdiom Device::interfaceIdiom()
{
    return overrides().idiom.value_or(InterfaceIdiom::pad);
}

void Device::setInterfaceIdiomOverride(std::optional<InterfaceIdiom> idiom)
{
    // Passing nullopt drops this override alone.
    overrides().idiom = idiom;
}

QString Device::systemVersion()
{
    // Tests the optional, not the text: an empty string set as override is returned as it is.
    if (overrides().systemVersion)
        return *overrides().systemVersion;
    const QString version = QSysInfo::productVersion();
    return version == QLatin1String("unknown") ? QString() : version;
}

void Device::setSystemVersionOverride(std::optional<QString> version)
{
    overrides().systemVersion = std::move(version);
}

QString Device::machineIdentifier()
{
    if (overrides().machine)
        return *overrides().machine;
#ifdef Q_OS_UNIX
    utsname names {};
    // If the call fails, control falls through to Qt's architecture name below.
    if (uname(&names) == 0)
        return QString::fromLocal8Bit(names.machine);
#endif
    return QSysInfo::currentCpuArchitecture();
}

void Device::setMachineIdentifierOverride(std::optional<QString> identifier)
{
    overrides().machine = std::move(identifier);
}

QSizeF Device::mainScreenSize()
{
    if (overrides().screenSize)
        return *overrides().screenSize;
    if (const QScreen *screen = primaryScreen())
        return screen->geometry().size().toSizeF();
    // A default QSizeF is -1 by -1, not 0 by 0; isEmpty() is true for it.
    return {};
}

void Device::setMainScreenSizeOverride(std::optional<QSizeF> size)
{
    overrides().screenSize = size;
}

InterfaceOrientation Device::statusBarOrientation()
{
    if (overrides().orientation)
        return *overrides().orientation;
    const QScreen *screen = primaryScreen();
    if (!screen)
        return InterfaceOrientation::portrait;
    // A screen in Qt::LandscapeOrientation gives landscapeLeft (4), its inverse landscapeRight
    // (3).
    switch (screen->orientation()) {
    case Qt::LandscapeOrientation:
        return InterfaceOrientation::landscapeLeft;
    case Qt::InvertedLandscapeOrientation:
        return InterfaceOrientation::landscapeRight;
    case Qt::InvertedPortraitOrientation:
        return InterfaceOrientation::portraitUpsideDown;
    default:
        return InterfaceOrientation::portrait;
    }
}

void Device::setStatusBarOrientationOverride(std::optional<InterfaceOrientation> orientation)
{
    overrides().orientation = orientation;
}

std::optional<QMarginsF> Device::safeAreaInsets(const QWidget *window)
{
    if (!window)
        return std::nullopt;
    const QVariant value = window->property("safeAreaInsets");
    // Types must match exactly. A missing property yields an invalid QVariant, matches neither
    // test and ends as nullopt, whereas zero margins are returned as a value.
    if (value.metaType() == QMetaType::fromType<QMarginsF>())
        return value.value<QMarginsF>();
    if (value.metaType() == QMetaType::fromType<QMargins>())
        return QMarginsF(value.value<QMargins>());
    return std::nullopt;
}

void Device::resetOverrides()
{
    overrides() = {};
}

} // namespace kit
