// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/Bundle.h"

#include "kit/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kit {

QString Bundle::resourceDirectory()
{
    const QString overridden = qEnvironmentVariable("QELVO_BUNDLE_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    // applicationDirPath() needs an application object; a bare library caller falls back to
    // the working directory.
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                        : QDir::currentPath();
    return QDir::cleanPath(
        appDir + QLatin1Char('/') + QLatin1String(installLayout::resourcesFromProgram));
}

QString Bundle::pluginDirectory()
{
    const QString overridden = qEnvironmentVariable("QELVO_PLUGIN_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    // Before the application object exists, the executable is found the way Qt finds it on
    // Linux, through the process's own link.
    const QString appDir = QCoreApplication::instance()
        ? QCoreApplication::applicationDirPath()
        : QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
    return QDir::cleanPath(
        appDir + QLatin1Char('/') + QLatin1String(installLayout::pluginsFromProgram));
}

QString Bundle::pathForResource(const QString &name, const QString &extension)
{
    if (name.isEmpty())
        return {};
    QString fileName = name;
    if (!extension.isEmpty())
        fileName += QLatin1Char('.') + extension;
    // A name is a plain file name: nothing may step out of the resource folder.
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return {};
    // Anything present under the name counts as found, so that a resource that cannot be read
    // is reported by its reader rather than taken for a missing one.
    const QFileInfo info(QDir(resourceDirectory()), fileName);
    return info.exists() ? info.absoluteFilePath() : QString();
}

} // namespace kit
