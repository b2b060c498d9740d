// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "practice/Schedule.h"

#include <QString>

namespace practice {

/**
 * The practice schedule on disk: `practice.json` in the cloud folder, beside the favourites'
 * key-value file, so that a file-sync tool carries it to the user's other devices.
 *
 * The file is one JSON object:
 *
 *     { "format": 1,
 *       "cards": { "86": "好 <last review> <interval> <easiness> <repetitions> <lapses>;...",
 *                  "98": "..." },
 *       "days": { "<device>": { "86": { "2026-12-21": [<reviews>, <right>], ... }, "98": {...} } }
 * }
 *
 * Each version's cards are one text, each card ended by ";", sorted by character: the last
 * review in milliseconds since the epoch, the interval in days (the card is due that many
 * days after its last review), the easiness in hundredths, the repetitions and the lapses.
 * One text of nothing JSON must escape, rather than an array of values, keeps the file quick
 * to read at tens of thousands of cards. Two devices that merged the same schedules write the
 * same bytes.
 *
 * Saving reads the file as it is on disk, merges it in, and writes the result atomically
 * under a lock (kit::StoreLock, in a folder only the user can write), so two devices (or two
 * programs) that practised at the same time both keep their reviews, and programs of one
 * device add up their day counts. Sync tools' conflict copies of the file
 * (isConflictCopyName()) are merged on every load and save and removed once they are in the
 * file. A file that was read and does not parse is moved aside to
 * `practice.json.broken-<time>` with one warning, never overwritten; one that cannot be opened
 * or read just now (no file descriptors left, no permission, an I/O error) is left as it is,
 * and nothing is saved over it. A file of another format is read as far as it is valid; keys
 * that this program does not know stay in the file.
 */
class ScheduleFile
{
public:
    /** `practice.json` in kit::CloudKeyValueStore::defaultFolder(). */
    static QString defaultPath();
    static QString fileName() { return QStringLiteral("practice.json"); }
    /**
     * Whether `fileName` is a sync tool's conflict copy of the file: Syncthing's
     * `practice.sync-conflict-<date>-<time>-<device>.json`, Nextcloud's
     * `practice (conflicted copy <date> <time>).json`, Dropbox's
     * `practice (<device>'s conflicted copy <date>).json`.
     */
    static bool isConflictCopyName(const QString &fileName);

    /**
     * This device's id in the day counts: made once and kept in the user defaults, so that
     * each device raises only its own counts.
     */
    static QString localDeviceId();

    explicit ScheduleFile(const QString &path = defaultPath());

    QString path() const { return m_path; }

    /**
     * The schedule in the file merged with its conflict copies; empty when there is none.
     * Its device id is localDeviceId(). A file that does not parse is moved aside (one
     * warning); one that cannot be read now gives an empty schedule and is left as it is.
     */
    Schedule load() const;

    /**
     * Writes `schedule` merged with what the file and its conflict copies hold now, and takes
     * that merge into `schedule`. False, told through kit::SaveFailures, when the lock cannot
     * be taken, the file cannot be read now, or the folder or file cannot be written; the
     * schedule is then unchanged on disk, and its unsaved reviews wait for the next save.
     */
    bool save(Schedule &schedule) const;

private:
    QString m_path;
};

} // namespace practice
