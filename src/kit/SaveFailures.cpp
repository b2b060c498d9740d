// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/SaveFailures.h"

#include <QDir>
#include <QMetaMethod>
#include <QtDebug>

namespace kit {

// Words each failed save twice, in English for the console and translated for the notice, then
// counts, logs and signals it through one shared object. reportNotSaved() picks the texts by kind
// of file and report() does the rest.
SaveFailures &SaveFailures::instance()
{
    static auto *failures = new SaveFailures;
    return *failures;
}

void SaveFailures::reportNotSaved(File file, const QString &path, const QString &why)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    QString console;
    QString shown;
    switch (file) {
    case File::cloud:
        console = QStringLiteral("The cloud file %1 is not saved: %2");
        shown = tr("收藏没能保存到云端文件 %1");
        break;
    case File::preferences:
        console = QStringLiteral("The preferences file %1 is not saved: %2");
        shown = tr("设置没能保存到 %1");
        break;
    case File::practice:
        console = QStringLiteral("The practice schedule %1 is not saved: %2");
        shown = tr("练习记录没能保存到 %1");
        break;
    }
    // The two-argument arg() fills both places in one pass, so a "%2" inside the path is not
    // replaced by the reason.
    report(console.arg(shownPath, why), shown.arg(shownPath));
}

void SaveFailures::report(const QString &message, const QString &shown)
{
    SaveFailures &failures = instance();
    ++failures.m_count;
    const QString told = shown.isEmpty() ? message : shown;
    // With no receiver connected the text is kept for takeUnheard(); a second unheard failure
    // overwrites the first, while m_count counts both.
    if (!failures.isSignalConnected(QMetaMethod::fromSignal(&SaveFailures::failed)))
        failures.m_unheard = told;
    qWarning().noquote() << message;
    emit failures.failed(told);
}

} // namespace kit
