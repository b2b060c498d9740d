// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "practice/Deck.h"
#include "practice/Schedule.h"
#include "practice/ScheduleFile.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

class QFileSystemWatcher;
class QTimer;

/**
 * The practice schedule the screens share: read from its file on first use, written back
 * shortly after each change and whenever a screen asks, read again when the file changes on
 * disk (another device's reviews arriving through the sync tool, or `qelvo drill`).
 */
class KZORPracticeStore : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    /** The program's store over practice::ScheduleFile::defaultPath(), made on first use. */
    static KZORPracticeStore &shared();
    /** Makes shared() return `store` (tests); nullptr goes back to the program's own. */
    static void setShared(KZORPracticeStore *store);

    explicit KZORPracticeStore(const QString &path, QObject *parent = nullptr);
    /** Writes what is not written yet. */
    ~KZORPracticeStore() override;

    QString path() const { return m_file.path(); }

    /** The schedule, read from the file on the first call. */
    practice::Schedule &schedule();

    /** The time the screens count with; the clock's time when one is set (tests). */
    QDateTime now() const;
    void setClock(Clock clock) { m_clock = std::move(clock); }

    /** The decks of a version, the favourites as the store of preferences has them now. */
    static QList<practice::Deck> decks(bool is86);

    /** Marks the schedule changed: it is written a moment later (or by save()). */
    void changedByDrill();
    /** Writes pending changes now; true when there were none or they were written. */
    bool save();

signals:
    /** The schedule changed: an answer was recorded or the file changed on disk. */
    void changed();

private:
    void watch();
    void reloadFromDisk();

    practice::ScheduleFile m_file;
    std::optional<practice::Schedule> m_schedule;
    Clock m_clock;
    bool m_dirty = false;
    QTimer *m_saveTimer = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
};
