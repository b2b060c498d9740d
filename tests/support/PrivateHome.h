// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest/QTest>

/**
 * Home, configuration, data and cache folders of a test's own, for a child process that runs
 * the program: whatever it stores lands in a fresh temporary folder, never in the user's.
 */
class PrivateHome
{
public:
    PrivateHome()
    {
        QVERIFY(m_dir.isValid());
        for (const char *folder :
            { "home", "config", "data", "cache", "state", "cloud", "runtime", "tmp" })
            QVERIFY(QDir(m_dir.path()).mkpath(QString::fromLatin1(folder)));
        // The runtime folder must be the user's alone, as the session's is.
        QVERIFY(QFile::setPermissions(
            runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    /** Where the program keeps its preferences file. */
    QString preferencesPath() const { return path(QStringLiteral("config/Qelvo/Qelvo.json")); }
    QString cloudFolder() const { return path(QStringLiteral("cloud")); }
    /** The runtime folder, where a running program is found by later starts. */
    QString runtimeFolder() const { return path(QStringLiteral("runtime")); }

    /** The system environment with every place the program writes moved into the folder. */
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), path(QStringLiteral("state")));
        env.insert(QStringLiteral("QELVO_CLOUD_DIR"), cloudFolder());
        // A program started here never meets one that the user (or another test) runs, not
        // even through Qt's fallback for an unfit runtime folder, which lives in the
        // temporary folder.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        env.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        return env;
    }

private:
    QTemporaryDir m_dir;
};
