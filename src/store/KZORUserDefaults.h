// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kit {
class UserDefaults;
class CloudKeyValueStore;
namespace translations {
enum class Choice;
} // namespace translations
} // namespace kit

/** The look the user chose for the program. */
enum class KZORAppearance { followSystem, lightStyle, darkStyle };

/** The stored form of an appearance: "FollowSystem", "LightStyle" or "DarkStyle". */
QString rawValue(KZORAppearance appearance);

/** The preferences the program keeps in its settings file. */
enum class KZORSetting { wubiVersion, appAppearance, appLanguage };

/** How one preference is stored: its key, the type of its value and the value when unset. */
struct KZORSettingSpec
{
    KZORSetting setting;
    QString key;
    QMetaType type;
    QVariant defaultValue;
};

/**
 * Every preference in one table: the version (a boolean, true for 86) under
 * "KZORWubiVersionKey", the appearance (a rawValue()) under "KZORAppAppearanceKey", the language
 * (a kit::translations::rawValue()) under "KZORAppLanguageKey".
 */
const QList<KZORSettingSpec> &settingTable();
/** The row of `setting` in settingTable(). */
const KZORSettingSpec &settingSpec(KZORSetting setting);

/**
 * The program's preferences and favourites, its only writer of persistent state.
 *
 * The version and the appearance live in the user defaults; the favourites list is kept in
 * the cloud key-value store (shared between the user's devices) with a copy in the user
 * defaults that is read only when the cloud holds no usable list. Nothing is cached: every
 * read asks the stores.
 *
 * favoritesChanged() tells the screens that show favourites when the list may have changed,
 * through this store or from another device.
 */
class KZORUserDefaults : public QObject
{
    Q_OBJECT

public:
    /**
     * The program-wide instance over kit::UserDefaults::standard() and
     * kit::CloudKeyValueStore::defaultStore(), created on first use and never released.
     */
    static KZORUserDefaults &shared();
    /**
     * Makes shared() return `store` from now on (tests give one over temporary files);
     * nullptr goes back to the program-wide instance. The caller keeps ownership.
     */
    static void setShared(KZORUserDefaults *store);

    /** A store over the given stores, which must outlive it. Reads and writes nothing. */
    KZORUserDefaults(kit::UserDefaults &df, kit::CloudKeyValueStore &keyValueStore);

    /** Key of the default Wubi version, a boolean: true for 86, false for 98. */
    static QString wubiVersionKey();
    /** Key of the stored appearance (a rawValue()). */
    static QString appAppearanceKey();
    /** Key of the language the user chose (a kit::translations::rawValue()). */
    static QString appLanguageKey();
    /** Key of the local copy of the favourites. */
    static QString favoritesItemsKey();
    /**
     * Key of the favourites' changes that could not be written to the cloud store (its
     * record, kit::CloudKeyValueStore::listRecord()), kept until a save reaches it.
     */
    static QString favoritesNotInCloudKey();
    /** Key of the favourites in the cloud store: "app.qelvo.favorites" on every device. */
    QString favoritesKey() const;

    kit::UserDefaults &df();
    kit::CloudKeyValueStore &keyValueStore();

    /**
     * Stores `value` under `key` and synchronises; an invalid QVariant removes the key. A key of
     * settingTable() tells its listeners (settingChanged() and the setting's own signal).
     */
    void saveValue(const QVariant &value, const QString &key);

    /**
     * The stored value of `setting` when it has the setting's type, else its default: never
     * a value of another type.
     */
    QVariant value(KZORSetting setting) const;
    /** Stores `value` for `setting` (invalid: back to the default) and tells the listeners. */
    void setValue(KZORSetting setting, const QVariant &value);

    /** Whether the 86 version is selected (the default when nothing valid is stored). */
    bool isWubi86() const;
    void setWubi86(bool is86);

    /** The stored appearance; followSystem when nothing or an unknown value is stored. */
    KZORAppearance appAppearance() const;
    /** Stores the raw value of `appearance`; KZORInterfaceStyle applies it to the widgets. */
    void setAppAppearance(KZORAppearance appearance);

    /** The stored language choice; followSystem when nothing or an unknown value is stored. */
    kit::translations::Choice appLanguage() const;
    /**
     * Makes the program speak the language of `choice` at once (every screen retranslates
     * itself), then stores the choice under appLanguageKey().
     */
    void applyLanguage(kit::translations::Choice choice);
    /**
     * Makes the program speak the language that shared() stores, or the desktop's; for every
     * entry of the program, once its application object exists.
     */
    static void installChosenLanguage();

    /**
     * The favourites in the order of adding: the cloud list when it is an array of strings
     * (also an empty one), with the changes merged in that could not be written there
     * (favoritesNotInCloudKey()); else the local copy when that is one, else an empty list.
     */
    QStringList favoritesItems() const;
    /**
     * Writes `items` to the cloud store (and synchronises it), then to the local copy. In the
     * cloud store the words merge one by one with what other devices changed meanwhile. When
     * the cloud store cannot be written, the local copy also keeps the change, which every
     * later read and save merges into the cloud store until it is written there.
     */
    void saveFavorites(const QStringList &items);
    /** Appends `word` and saves, unless it is already a favourite (then nothing is written). */
    void addFavorite(const QString &word);
    /** Saves the favourites without any occurrence of `word`, also when there was none. */
    void removeFavorite(const QString &word);

signals:
    /**
     * The favourites were saved here, or another process or device changed the cloud store;
     * favoritesItems() now gives the new list. The cloud store is watched from the first
     * connection on, so a store nobody listens to reads nothing.
     */
    void favoritesChanged();
    /** A preference of settingTable() was stored through this store. */
    void settingChanged(KZORSetting setting);
    void wubiVersionChanged();
    void appAppearanceChanged();

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    kit::UserDefaults &m_df;
    kit::CloudKeyValueStore &m_keyValueStore;
    bool m_followsCloud = false;
};
