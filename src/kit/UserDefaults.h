// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

namespace kit {

/**
 * The application's preferences: one JSON object in its settings file.
 *
 * Values keep the type they were stored with (boolean, number, string, list, map), so a
 * reader can tell a boolean from a string "true". Keys are flat: "/" has no special meaning.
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

    /** A store over the settings file `fileName`; the file is created by the first write. */
    explicit UserDefaults(const QString &fileName);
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

    /** Writes pending changes to disk now, merged with what other processes wrote. */
    bool synchronize();

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace kit
