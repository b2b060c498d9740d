// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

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

    /** Stores `value` under `key` and synchronises; an invalid QVariant removes the key. */
    void saveValue(const QVariant &value, const QString &key);

    /** Whether the 86 version is selected (the default when nothing valid is stored). */
    bool isWubi86() const;

    /** The stored appearance; followSystem when nothing or an unknown value is stored. */
    KZORAppearance appAppearance() const;
    /**
     * Gives the program the look of `appearance` when there is a key window (our light or dark
     * palette; for followSystem the desktop's scheme, followed while it changes), then stores
     * its raw value under appAppearanceKey(). Does nothing at all where the toolkit has no
     * dark appearance (kit::Device::toolkitVersion() below 13).
     *
     * Part of the widgets library qelvo_store, with the appearance it applies; the rest of
     * this class is in qelvo_store_core and needs Qt Core alone.
     */
    void applyAppearance(KZORAppearance appearance);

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

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    kit::UserDefaults &m_df;
    kit::CloudKeyValueStore &m_keyValueStore;
    bool m_followsCloud = false;
};
