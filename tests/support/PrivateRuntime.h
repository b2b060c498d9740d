// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QFile>
#include <QTemporaryDir>

/**
 * A runtime folder of the test's own, the user's alone as the session's is, for this process
 * and the children it starts while the object lives: the stores keep their lock files there,
 * so a test's locks never meet the user's or another test's, and its children take the same.
 */
class PrivateRuntime
{
public:
    PrivateRuntime()
        : m_saved(qgetenv("XDG_RUNTIME_DIR")),
          m_wasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    ~PrivateRuntime()
    {
        if (m_wasSet)
            qputenv("XDG_RUNTIME_DIR", m_saved);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    PrivateRuntime(const PrivateRuntime &) = delete;
    PrivateRuntime &operator=(const PrivateRuntime &) = delete;

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
    bool m_wasSet;
};
