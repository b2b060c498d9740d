// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/SaveFailures.h"

#include <QMetaMethod>
#include <QtDebug>

namespace kit {

SaveFailures &SaveFailures::instance()
{
    static auto *failures = new SaveFailures;
    return *failures;
}

void SaveFailures::report(const QString &message)
{
    SaveFailures &failures = instance();
    ++failures.m_count;
    if (!failures.isSignalConnected(QMetaMethod::fromSignal(&SaveFailures::failed)))
        failures.m_unheard = message;
    qWarning().noquote() << message;
    emit failures.failed(message);
}

} // namespace kit
