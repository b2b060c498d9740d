// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/CloudKeyValueStore.h"
#include "kit/UserDefaults.h"
#include "store/KZORUserDefaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

/**
 * One device's stores over files of a temporary folder: the settings file and the cloud
 * folder. Write the files first, then call open() to read them as the program would.
 */
class StoreFixture
{
public:
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("config/Qelvo.json")); }
    QString cloudFolder() const { return m_dir.filePath(QStringLiteral("cloud")); }
    QString cloudPath() const
    {
        return cloudFolder() + u'/' + kit::CloudKeyValueStore::fileNameInFolder();
    }

    static bool write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes) == bytes.size();
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QJsonObject readObject(const QString &path)
    {
        return QJsonDocument::fromJson(read(path)).object();
    }

    KZORUserDefaults &open()
    {
        m_defaults = std::make_unique<kit::UserDefaults>(settingsPath());
        m_cloud = std::make_unique<kit::CloudKeyValueStore>(cloudFolder());
        m_store = std::make_unique<KZORUserDefaults>(*m_defaults, *m_cloud);
        return *m_store;
    }
    KZORUserDefaults &store() { return *m_store; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<kit::UserDefaults> m_defaults;
    std::unique_ptr<kit::CloudKeyValueStore> m_cloud;
    std::unique_ptr<KZORUserDefaults> m_store;
};
