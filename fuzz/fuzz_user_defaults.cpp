// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The preferences file on arbitrary bytes: it is read as Qt's JSON parser reads it (a JSON
// object or nothing), the typed reads give a value of their type or none, and a write keeps
// every other key as it was, or keeps the unreadable file beside the new one byte for byte.
#include "FuzzSupport.h"

#include "kit/CloudKeyValueStore.h"
#include "kit/JsonObjectFile.h"
#include "kit/UserDefaults.h"
#include "store/KZORUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString folder = fuzz::workFolder() + QStringLiteral("/config");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Qelvo.json");
    fuzz::writeFile(path, bytes);

    // The file reader and Qt agree on what is a JSON object.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const bool isObject = error.error == QJsonParseError::NoError && document.isObject();
    const kit::JsonObjectFile file = kit::JsonObjectFile::read(path);
    using State = kit::JsonObjectFile::State;
    FUZZ_CHECK((file.state == State::object) == isObject);
    FUZZ_CHECK(file.state != State::empty || bytes.isEmpty());
    if (isObject)
        FUZZ_CHECK(file.object == document.object());

    const QString versionKey = KZORUserDefaults::wubiVersionKey();
    const QString favoritesKey = KZORUserDefaults::favoritesItemsKey();
    {
        kit::UserDefaults defaults(path);
        kit::CloudKeyValueStore cloud(fuzz::workFolder() + QStringLiteral("/cloud-unused"));
        KZORUserDefaults store(defaults, cloud);
        const QJsonValue version = document.object().value(versionKey);
        FUZZ_CHECK(store.isWubi86() == (version.isBool() ? version.toBool() : true));
        (void)store.appAppearance();
        (void)defaults.string(KZORUserDefaults::appAppearanceKey());
        if (const std::optional<QStringList> list = defaults.stringArray(favoritesKey)) {
            const QJsonValue stored = document.object().value(favoritesKey);
            FUZZ_CHECK(stored.isArray() && stored.toArray().size() == list->size());
        }

        defaults.setObject(QStringList { QStringLiteral("\u5de5") }, favoritesKey);
        FUZZ_CHECK(defaults.synchronize());
    }

    const kit::JsonObjectFile written = kit::JsonObjectFile::read(path);
    FUZZ_CHECK(written.state == State::object);
    kit::UserDefaults reread(path);
    FUZZ_CHECK(reread.stringArray(favoritesKey) == QStringList { QStringLiteral("\u5de5") });
    if (isObject) {
        QJsonObject others = document.object();
        others.remove(favoritesKey);
        QJsonObject writtenOthers = written.object;
        writtenOthers.remove(favoritesKey);
        FUZZ_CHECK(others == writtenOthers);
    } else if (file.state == State::unusable) {
        const QStringList kept
            = QDir(folder).entryList({ QStringLiteral("Qelvo.json.broken-*") }, QDir::Files);
        FUZZ_CHECK(kept.size() == 1);
        FUZZ_CHECK(fuzz::readFile(folder + u'/' + kept.front()) == bytes);
    }
    return 0;
}
