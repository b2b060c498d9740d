// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/PendingChanges.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace kit {

/**
 * The application's preferences: one JSON object in its settings file.
 *
 * Values keep the type they were stored with (boolean, number, string, list, map), so a
 * reader can tell a boolean from a string "true". Keys are flat: "/" has no special meaning.
 *
 * Reads come from memory: the file as first read, with the changes set since. synchronize()
 * merges those changes into the file as it is at that moment, under the lock file
 * `<file>.lock` (StoreLock), so programs writing one settings file at the same time keep each
 * other's keys. A file that does not parse gives the defaults; it is never overwritten, but
 * kept beside the new one (`<file>.broken-<time>`) at the first write, with one warning. A file
 * that cannot be opened or read just now (no file descriptors left, no permission) gives the
 * defaults until it can be read, and nothing is written over it meanwhile. A save that fails
 * is told through SaveFailures.
 */
class UserDefaults
{
public:
    /**
     * The program-wide store, created on first use, never released: the application's own
     * settings file in the platform's usual place (`<config>/<organization>/<application>.json`),
     * or in the test location when QStandardPaths' test mode is on.
     */
    static UserDefaults &standard();

    /**
     * A store over the settings file `fileName`; the file is read on first use and created by
     * the first write.
     */
    explicit UserDefaults(const QString &fileName);
    /** Writes changes that were set but not yet synchronised. */
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    QString fileName() const;

    /** The value under `key` with its stored type, or an invalid QVariant when there is none. */
    QVariant object(const QString &key) const;
    /** The value under `key` when it is a boolean; nothing otherwise. */
    std::optional<bool> boolean(const QString &key) const;
    /** The value under `key` when it is a string; nothing otherwise. */
    std::optional<QString> string(const QString &key) const;
    /** The value under `key` when it is a list whose every element is a string. */
    std::optional<QStringList> stringArray(const QString &key) const;

    /** Stores `value` under `key`; an invalid QVariant removes the key. */
    void setObject(const QVariant &value, const QString &key);
    void removeObject(const QString &key);

    /**
     * Writes pending changes to disk now, merged with what other processes wrote, or, without
     * pending changes, reads in what they wrote. False when the changes could not be written
     * (they stay pending) or the file could not be read.
     */
    bool synchronize();

private:
    void load() const;

    QString m_fileName;
    mutable bool m_loaded = false;
    mutable QVariantMap m_values; // the file as last read, with the pending changes
    PendingChanges<QVariantMap> m_pending; // keys set and removed since the last synchronize()
};

} // namespace kit
