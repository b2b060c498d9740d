// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "StrokePacker.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QTest>

/** The made-up stroke package of tests/fixtures/strokes, as the tarball npm would fetch. */
inline QByteArray fixtureTarball()
{
    QTemporaryDir dir;
    const QString tarball = dir.filePath(QStringLiteral("fixture.tgz"));
    QProcess tar;
    tar.start(QStringLiteral("tar"),
        { QStringLiteral("czf"), tarball, QStringLiteral("-C"),
            QStringLiteral(QELVO_FIXTURE_DIR "/strokes"), QStringLiteral("package") });
    if (!tar.waitForFinished() || tar.exitCode() != 0)
        return {};
    QFile file(tarball);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** The fixture package packed; empty when packing failed. */
inline QByteArray fixturePack()
{
    const QByteArray tarball = fixtureTarball();
    return strokes::packStrokePackage(
        tarball, strokes::tarballIntegrity(tarball), QStringLiteral("made-up strokes"))
        .pack;
}
