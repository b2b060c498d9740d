// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The cloud key-value file on arbitrary bytes (and, after two NUL bytes, a sync tool's conflict
// copy beside it), read through the favourites store as the program reads it, then changed by
// adding a favourite. Whatever the file held, the favourites read are its list of texts or the
// local copy, the save leaves a readable file holding the new favourite in both copies, and a
// file that could not be read is kept beside it byte for byte.
#include "FuzzSupport.h"

#include "kit/CloudKeyValueStore.h"
#include "kit/JsonObjectFile.h"
#include "kit/UserDefaults.h"
#include "store/KZORUserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void makeOld(const QString &path)
{
    // A file changed in the last seconds may still be being written by a sync tool, and the
    // store waits for it; these are meant as files at rest.
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(
            QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    const qsizetype split = input.indexOf(QByteArray("\0\0", 2));
    const QByteArray mainBytes = split < 0 ? input : input.left(split);
    const bool withCopy = split >= 0;

    const QString folder = fuzz::workFolder() + QStringLiteral("/cloud");
    const QString settings = fuzz::workFolder() + QStringLiteral("/settings.json");
    QDir(folder).removeRecursively();
    QFile::remove(settings);
    QDir().mkpath(folder);
    const QString mainPath = folder + u'/' + kit::CloudKeyValueStore::fileNameInFolder();
    fuzz::writeFile(mainPath, mainBytes);
    makeOld(mainPath);
    if (withCopy) {
        const QString copyPath
            = folder + QStringLiteral("/keyvalues.sync-conflict-20260101-120000-ABCDEFG.json");
        fuzz::writeFile(copyPath, input.mid(split + 2));
        makeOld(copyPath);
    }
    const QStringList local { QStringLiteral("local") };
    fuzz::writeFile(settings, QByteArrayLiteral("{\"KZORFavoritesItemsKey\":[\"local\"]}"));

    QStringList before;
    QString favoritesKey;
    {
        kit::UserDefaults defaults(settings);
        kit::CloudKeyValueStore cloud(folder);
        KZORUserDefaults store(defaults, cloud);
        favoritesKey = store.favoritesKey();
        (void)cloud.keys();
        (void)cloud.string(favoritesKey);
        before = store.favoritesItems();

        // Without a copy to merge, what is read is the file's list of texts, or the local copy.
        if (!withCopy) {
            const QJsonDocument document = QJsonDocument::fromJson(mainBytes);
            const QJsonValue stored = document.object().value(favoritesKey);
            bool allStrings = stored.isArray();
            QStringList texts;
            for (const QJsonValue item : stored.toArray()) {
                allStrings = allStrings && item.isString();
                texts.append(item.toString());
            }
            if (document.isObject() && allStrings)
                FUZZ_CHECK(before == texts);
            else
                FUZZ_CHECK(before == local);
        }

        store.addFavorite(QStringLiteral("\u65b0"));
        FUZZ_CHECK(store.favoritesItems().contains(QStringLiteral("\u65b0")));
    }

    // Both copies hold the new favourite, and the cloud file is whole again.
    const kit::JsonObjectFile written = kit::JsonObjectFile::read(mainPath);
    FUZZ_CHECK(written.state == kit::JsonObjectFile::State::object);
    {
        kit::UserDefaults defaults(settings);
        kit::CloudKeyValueStore cloud(folder);
        KZORUserDefaults store(defaults, cloud);
        const QStringList after = store.favoritesItems();
        FUZZ_CHECK(after.contains(QStringLiteral("\u65b0")));
        FUZZ_CHECK(defaults.stringArray(QStringLiteral("KZORFavoritesItemsKey")) == after);
        if (!withCopy) {
            QStringList expected = before;
            expected.removeDuplicates();
            if (!expected.contains(QStringLiteral("\u65b0")))
                expected.append(QStringLiteral("\u65b0"));
            FUZZ_CHECK(after == expected);
        }
    }

    // A main file that held something unreadable is still there, beside the new one.
    const kit::JsonObjectFile original = [&] {
        const QString probe = fuzz::workFolder() + QStringLiteral("/probe.json");
        fuzz::writeFile(probe, mainBytes);
        return kit::JsonObjectFile::read(probe);
    }();
    if (original.state == kit::JsonObjectFile::State::unusable) {
        const QStringList kept = QDir(folder).entryList(
            { kit::CloudKeyValueStore::fileNameInFolder() + QStringLiteral(".broken-*") },
            QDir::Files);
        FUZZ_CHECK(kept.size() == 1);
        FUZZ_CHECK(fuzz::readFile(folder + u'/' + kept.front()) == mainBytes);
    }
    return 0;
}
