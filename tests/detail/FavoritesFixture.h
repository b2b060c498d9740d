// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/CloudKeyValueStore.h"
#include "kit/UserDefaults.h"
#include "store/KZORUserDefaults.h"

#include <QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

/** Preferences and a cloud store in a temporary folder, standing in as KZORUserDefaults::shared().
 */
class FavoritesFixture
{
public:
    FavoritesFixture()
        : defaults(m_dir.filePath(QStringLiteral("defaults.json"))),
          cloud(m_dir.filePath(QStringLiteral("cloud"))), store(defaults, cloud)
    {
        QVERIFY(m_dir.isValid());
        KZORUserDefaults::setShared(&store);
    }
    ~FavoritesFixture() { KZORUserDefaults::setShared(nullptr); }

    /** The favourites as the local copy holds them. */
    QStringList local() const
    {
        return defaults.stringArray(KZORUserDefaults::favoritesItemsKey()).value_or(QStringList());
    }
    /** The favourites as the cloud store holds them. */
    QStringList inCloud() const
    {
        QStringList words;
        for (const QVariant &item : cloud.array(store.favoritesKey()).value_or(QVariantList()))
            words.append(item.toString());
        return words;
    }

private:
    QTemporaryDir m_dir;

public:
    kit::UserDefaults defaults;
    kit::CloudKeyValueStore cloud;
    KZORUserDefaults store;
};
