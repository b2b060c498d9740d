// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "support/PrivateHome.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

/** How a run of a program ended and everything it wrote. */
struct ProgramRun
{
    /** The exit status; -1 when it did not end by itself within a minute or ended by a signal. */
    int status = -1;
    QString output;
    QString error;
};

/**
 * The environment of a terminal with no display of any kind and no runtime folder (as over
 * ssh or under su), with every place the program writes in `home`: Qt's fallback runtime
 * folder, under the temporary folder, lands there too.
 */
inline QProcessEnvironment terminalEnvironment(const PrivateHome &home)
{
    QProcessEnvironment environment = home.environment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR" })
        environment.remove(QString::fromLatin1(name));
    return environment;
}

/** Runs `program` with `arguments` in `environment` to its end. */
inline ProgramRun runProgram(
    const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.error = QString::fromUtf8(process.readAllStandardError());
    return run;
}

/** The built program. */
inline QString builtProgram()
{
    return QStringLiteral(QELVO_BIN_DIR "/qelvo");
}
