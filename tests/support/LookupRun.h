// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "search/LookupCommand.h"
#include "support/PrivateHome.h"

#include <QBuffer>
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

/** What `qelvo lookup` answered: its exit status and everything it wrote. */
struct LookupResult
{
    int exitCode = -1;
    QByteArray output;
    QByteArray error;
};

/** Runs `qelvo lookup` with `arguments` inside the test, reading `input` as standard input. */
inline LookupResult lookupInProcess(const QStringList &arguments, const QByteArray &input = {})
{
    QByteArray inputBytes = input;
    QBuffer in(&inputBytes);
    QBuffer out;
    QBuffer err;
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    LookupResult result;
    result.exitCode = search::runLookupCommand(arguments, &in, &out, &err);
    result.output = out.data();
    result.error = err.data();
    return result;
}

/** The built program, which answers `qelvo lookup` in a process of its own. */
inline QString qelvoProgram()
{
    return QStringLiteral(QELVO_BIN_DIR "/qelvo");
}

/**
 * The environment of a user's terminal without a display of any kind, for the program's
 * `qelvo lookup`: the command must not need one. The dataset comes from `bundleDir`, or from
 * the build's own resource folder where it is empty. The terminal speaks English, the language
 * the tests of these commands read.
 */
inline QProcessEnvironment lookupEnvironment(const QString &bundleDir = {})
{
    // Whatever the command might store lands in a folder of the test's own.
    static const PrivateHome home;
    QProcessEnvironment environment = home.environment();
    if (bundleDir.isEmpty())
        environment.remove(QStringLiteral("QELVO_BUNDLE_DIR"));
    else
        environment.insert(QStringLiteral("QELVO_BUNDLE_DIR"), bundleDir);
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    return environment;
}
