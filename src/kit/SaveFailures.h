// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QObject>
#include <QString>

#include <utility>

namespace kit {

/**
 * Where the stores tell that something the user did could not be saved: each failure is one
 * warning line on the console and the failed() signal, which the window shows as a notice and
 * a command turns into its exit status.
 */
class SaveFailures : public QObject
{
    Q_OBJECT

public:
    /** The program-wide instance, made on first use, never released. */
    static SaveFailures &instance();

    /** The files whose saves are told. */
    enum class File { cloud, preferences, practice };

    /**
     * Tells that `file` at `path` was not saved and `why`: the reason goes to the console line;
     * the window's notice says in the interface's words what was not saved, and where.
     */
    static void reportNotSaved(File file, const QString &path, const QString &why);

    /**
     * Tells of a save that failed: `message`, one line, on the console, and `shown` (the
     * message itself when empty) to whoever shows the failures.
     */
    static void report(const QString &message, const QString &shown = {});

    /** The failures told since the program started. */
    int count() const { return m_count; }
    /**
     * The last failure told while nothing listened (before the window was made), which is
     * then forgotten; empty when there is none.
     */
    QString takeUnheard() { return std::exchange(m_unheard, QString()); }

signals:
    void failed(const QString &message);

private:
    using QObject::QObject;
    int m_count = 0;
    QString m_unheard;
};

} // namespace kit
