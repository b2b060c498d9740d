// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>

namespace bench {

/**
 * Lets the benchmark read the build's own resource folder, unless QELVO_BUNDLE_DIR names
 * another. Call it before anything reads a resource.
 */
inline void useBuildResources()
{
    if (qEnvironmentVariableIsEmpty("QELVO_BUNDLE_DIR"))
        qputenv("QELVO_BUNDLE_DIR", QFile::encodeName(QStringLiteral(QELVO_RESOURCE_DIR)));
}

/**
 * Lets the benchmark draw on the offscreen platform, unless QT_QPA_PLATFORM names another, and
 * read the build's own resource folder. Call it before the application is made.
 */
inline void useOffscreenAndBuildResources()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    useBuildResources();
}

} // namespace bench
