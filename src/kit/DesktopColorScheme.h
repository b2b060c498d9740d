// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QObject>

#include <optional>

namespace kit {

/**
 * The desktop's colour scheme as the freedesktop desktop portal tells it: the setting
 * `color-scheme` of `org.freedesktop.appearance`, read over the session bus and followed while
 * it changes. GNOME keeps its dark setting there, and Qt 6.4 does not report it.
 *
 * Without a session bus or a portal the scheme stays unknown; nothing waits on it for long.
 */
class DesktopColorScheme : public QObject
{
    Q_OBJECT

public:
    /** The portal's values: 0 no preference, 1 prefers dark, 2 prefers light. */
    enum class Scheme { NoPreference = 0, PrefersDark = 1, PrefersLight = 2 };

    /** The program-wide watcher, made (and the portal asked) on first use. */
    static DesktopColorScheme &shared();

    /** The scheme last heard from the portal; nothing while unknown. */
    std::optional<Scheme> scheme() const;

    /**
     * Whether the desktop asks for dark or light; nothing when it states no preference or
     * is not heard.
     */
    std::optional<bool> prefersDark() const;

signals:
    /** The portal's scheme became known or changed. */
    void changed();

private:
    friend class PortalSignals;
    DesktopColorScheme();
    void take(const QVariant &value);

    std::optional<Scheme> m_scheme;
};

} // namespace kit
