// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/MailComposer.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QtTest/QtTest>

// A stand-in for xdg-mime that answers `answer` (nothing: no line at all) with `exitCode`.
// With `held`, it first adds its process id to the file "pid" and answers only once the file
// "go" exists beside it.
class MailProgram
{
public:
    MailProgram(const QByteArray &answer, int exitCode = 0, bool held = false)
    {
        const QString path = m_dir.filePath(QStringLiteral("xdg-mime"));
        QFile script(path);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n");
        if (held) {
            const QByteArray dir = QFile::encodeName(m_dir.path());
            script.write("echo $$ >> '" + dir + "/pid'\n");
            script.write("while [ ! -e '" + dir + "/go' ]; do sleep 0.05; done\n");
        }
        if (!answer.isEmpty())
            script.write("echo '" + answer + "'\n");
        script.write("exit " + QByteArray::number(exitCode) + "\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        kit::MailComposer::setHandlerQuery(path);
    }
    ~MailProgram() { kit::MailComposer::setHandlerQuery({}); }

    /** The process ids of the held program's runs so far, first first. */
    QList<qint64> runs() const
    {
        QFile file(m_dir.filePath(QStringLiteral("pid")));
        QList<qint64> ids;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : file.readAll().split('\n')) {
                if (!line.trimmed().isEmpty())
                    ids.append(line.trimmed().toLongLong());
            }
        }
        return ids;
    }
    /** Lets a held program answer. */
    void release() const
    {
        QFile go(m_dir.filePath(QStringLiteral("go")));
        QVERIFY(go.open(QIODevice::WriteOnly));
    }

private:
    QTemporaryDir m_dir;
};
