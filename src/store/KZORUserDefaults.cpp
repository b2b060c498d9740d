// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "store/KZORUserDefaults.h"

#include "kit/CloudKeyValueStore.h"
#include "kit/Translations.h"
#include "kit/UserDefaults.h"

#include <QJsonObject>
#include <QMetaMethod>
#include <QVariantList>

#include <algorithm>
#include <atomic>

namespace {

// Routes the preferences through settingTable(): value() reads a row's key with the reader for its
// type, saveValue() writes, synchronises and then sends the signals, and the getters and setters
// turn stored strings into enums and back. Favourites take another path: favoritesItems() merges
// changes still waiting for the cloud before it reads the cloud list, and saveFavorites() writes
// the cloud first, since its result decides whether a waiting record stays in the user defaults.
// sharedOverride, when not null, is what shared() returns in place of its own static object.
std::atomic<KZORUserDefaults *> sharedOverride = nullptr;

} // namespace

// These strings are the storage format, and appAppearance() compares against them: after a change
// to one, a value stored earlier matches nothing and reads as followSystem. A value outside the
// enum also ends at the last return.
QString rawValue(KZORAppearance appearance)
{
    switch (appearance) {
    case KZORAppearance::lightStyle:
        return QStringLiteral("LightStyle");
    case KZORAppearance::darkStyle:
        return QStringLiteral("DarkStyle");
    case KZORAppearance::followSystem:
        break;
    }
    return QStringLiteral("FollowSystem");
}

// A new KZORSetting needs a row here and, for a signal of its own, a case in saveValue(). The
// default has the stored form, so the appearance's is a string and not the enum.
const QList<KZORSettingSpec> &settingTable()
{
    static const QList<KZORSettingSpec> table {
        { KZORSetting::wubiVersion, QStringLiteral("KZORWubiVersionKey"),
            QMetaType::fromType<bool>(), true },
        { KZORSetting::appAppearance, QStringLiteral("KZORAppAppearanceKey"),
            QMetaType::fromType<QString>(), rawValue(KZORAppearance::followSystem) },
        { KZORSetting::appLanguage, QStringLiteral("KZORAppLanguageKey"),
            QMetaType::fromType<QString>(),
            kit::translations::rawValue(kit::translations::Choice::followSystem) },
    };
    return table;
}

// Each KZORSetting must have a row, and Q_ASSERT checks this only in builds that keep assertions.
// The returned reference stays valid because the table is static and constant.
const KZORSettingSpec &settingSpec(KZORSetting setting)
{
    const QList<KZORSettingSpec> &table = settingTable();
    const auto row = std::find_if(table.cbegin(), table.cend(),
        [setting](const KZORSettingSpec &spec) { return spec.setting == setting; });
    Q_ASSERT(row != table.cend());
    return *row;
}

KZORUserDefaults &KZORUserDefaults::shared()
{
    // The override is read on each call, so a reference taken before setShared() still points to
    // the former store. While an override is set, the static store below is not created.
    if (KZORUserDefaults *store = sharedOverride.load())
        return *store;
    static KZORUserDefaults store(
        kit::UserDefaults::standard(), kit::CloudKeyValueStore::defaultStore());
    return store;
}

void KZORUserDefaults::setShared(KZORUserDefaults *store)
{
    sharedOverride.store(store);
}

KZORUserDefaults::KZORUserDefaults(kit::UserDefaults &df, kit::CloudKeyValueStore &keyValueStore)
    : m_df(df), m_keyValueStore(keyValueStore)
{ }

QString KZORUserDefaults::wubiVersionKey()
{
    return settingSpec(KZORSetting::wubiVersion).key;
}

QString KZORUserDefaults::appAppearanceKey()
{
    return settingSpec(KZORSetting::appAppearance).key;
}

QString KZORUserDefaults::appLanguageKey()
{
    return settingSpec(KZORSetting::appLanguage).key;
}

QString KZORUserDefaults::favoritesItemsKey()
{
    return QStringLiteral("KZORFavoritesItemsKey");
}

QString KZORUserDefaults::favoritesKey() const
{
    // The same on every device of the user, so that their favourites meet in the cloud.
    return QStringLiteral("app.qelvo.favorites");
}

kit::UserDefaults &KZORUserDefaults::df()
{
    return m_df;
}

kit::CloudKeyValueStore &KZORUserDefaults::keyValueStore()
{
    return m_keyValueStore;
}

void KZORUserDefaults::saveValue(const QVariant &value, const QString &key)
{
    // The value is stored before any signal goes out, so a slot that reads the setting back gets
    // the new one. The signals also go out when the value equals the old one.
    m_df.setObject(value, key);
    m_df.synchronize();
    for (const KZORSettingSpec &spec : settingTable()) {
        if (spec.key != key)
            continue;
        emit settingChanged(spec.setting);
        switch (spec.setting) {
        case KZORSetting::wubiVersion:
            emit wubiVersionChanged();
            break;
        case KZORSetting::appAppearance:
            emit appAppearanceChanged();
            break;
        case KZORSetting::appLanguage:
            // The screens follow the language through Qt's LanguageChange events.
            break;
        }
    }
}

QVariant KZORUserDefaults::value(KZORSetting setting) const
{
    // With the text "true" stored under the version's key, the boolean reader gives nothing and
    // the default, true for 86, is returned. A row of a third type would need its own branch here,
    // or it would read as its default.
    const KZORSettingSpec &spec = settingSpec(setting);
    // The typed readers, so that a string "true" is no boolean and a number no text.
    if (spec.type == QMetaType::fromType<bool>()) {
        if (const std::optional<bool> stored = m_df.boolean(spec.key))
            return *stored;
    } else if (spec.type == QMetaType::fromType<QString>()) {
        if (const std::optional<QString> stored = m_df.string(spec.key))
            return *stored;
    }
    return spec.defaultValue;
}

void KZORUserDefaults::setValue(KZORSetting setting, const QVariant &value)
{
    saveValue(value, settingSpec(setting).key);
}

bool KZORUserDefaults::isWubi86() const
{
    return value(KZORSetting::wubiVersion).toBool();
}

void KZORUserDefaults::setWubi86(bool is86)
{
    setValue(KZORSetting::wubiVersion, is86);
}

KZORAppearance KZORUserDefaults::appAppearance() const
{
    // The reverse of rawValue(), found by trying each appearance, so the strings stand in one
    // place. "DarkStyle" matches on the third try; "darkstyle" matches none, as the comparison
    // heeds case.
    const QString stored = value(KZORSetting::appAppearance).toString();
    for (const KZORAppearance appearance :
        { KZORAppearance::followSystem, KZORAppearance::lightStyle, KZORAppearance::darkStyle }) {
        if (stored == rawValue(appearance))
            return appearance;
    }
    return KZORAppearance::followSystem;
}

void KZORUserDefaults::setAppAppearance(KZORAppearance appearance)
{
    setValue(KZORSetting::appAppearance, rawValue(appearance));
}

kit::translations::Choice KZORUserDefaults::appLanguage() const
{
    return kit::translations::choiceFromRawValue(value(KZORSetting::appLanguage).toString());
}

void KZORUserDefaults::applyLanguage(kit::translations::Choice choice)
{
    // Installed before it is stored, so that listeners of settingChanged() already run with the
    // new translations.
    kit::translations::install(kit::translations::languageFor(choice));
    setValue(KZORSetting::appLanguage, kit::translations::rawValue(choice));
}

void KZORUserDefaults::installChosenLanguage()
{
    kit::translations::install(kit::translations::languageFor(shared().appLanguage()));
}

QString KZORUserDefaults::favoritesNotInCloudKey()
{
    return QStringLiteral("KZORFavoritesNotInCloudKey");
}

QStringList KZORUserDefaults::favoritesItems() const
{
    // Changes that could not reach the cloud file, kept in the preferences until they do: the
    // cloud's list, older, must not be taken for the whole truth and written over them.
    const QVariant notInCloud = m_df.object(favoritesNotInCloudKey());
    // The merge changes the cloud store although this method is const. The record stays in the
    // user defaults, to be merged again on the next read, until saveFavorites() reaches the cloud
    // and removes it.
    if (notInCloud.typeId() == QMetaType::QVariantMap)
        m_keyValueStore.mergeList(QJsonObject::fromVariantMap(notInCloud.toMap()));
    if (const std::optional<QVariantList> cloud = m_keyValueStore.array(favoritesKey())) {
        // True for an empty list too, so a user who removed the last favourite gets an empty list
        // and not the local copy. One item that is no string rejects the whole cloud list.
        const bool allStrings = std::all_of(cloud->begin(), cloud->end(),
            [](const QVariant &item) { return item.typeId() == QMetaType::QString; });
        if (allStrings) {
            QStringList items;
            items.reserve(cloud->size());
            for (const QVariant &item : *cloud)
                items.append(item.toString());
            return items;
        }
    }
    return m_df.stringArray(favoritesItemsKey()).value_or(QStringList());
}

void KZORUserDefaults::saveFavorites(const QStringList &items)
{
    // Still the plain array under its key, and beside it what lets two devices' changes merge.
    m_keyValueStore.setList(items, favoritesKey());
    const bool inCloud = m_keyValueStore.synchronize();
    m_df.setObject(items, favoritesItemsKey());
    // The list and the removal or renewal of the waiting record are both set before the one
    // synchronize() below, and the signal follows last, so its listeners read the finished state.
    if (inCloud)
        m_df.removeObject(favoritesNotInCloudKey());
    else
        m_df.setObject(
            m_keyValueStore.listRecord(favoritesKey()).toVariantMap(), favoritesNotInCloudKey());
    m_df.synchronize();
    emit favoritesChanged();
}

void KZORUserDefaults::connectNotify(const QMetaMethod &signal)
{
    // Watching the cloud folder starts with the first listener, not with the store: the
    // program makes the store at start-up and should not read the cloud file then.
    if (m_followsCloud || signal != QMetaMethod::fromSignal(&KZORUserDefaults::favoritesChanged))
        return;
    // Set once and not cleared: a second connection would emit favoritesChanged() twice for one
    // outside change.
    m_followsCloud = true;
    connect(&m_keyValueStore, &kit::CloudKeyValueStore::didChangeExternally, this,
        &KZORUserDefaults::favoritesChanged);
}

void KZORUserDefaults::addFavorite(const QString &word)
{
    QStringList items = favoritesItems();
    if (items.contains(word))
        return;
    items.append(word);
    saveFavorites(items);
}

void KZORUserDefaults::removeFavorite(const QString &word)
{
    // Starting from favoritesItems() brings waiting changes in before the list is written back.
    QStringList items = favoritesItems();
    items.removeAll(word);
    saveFavorites(items);
}
