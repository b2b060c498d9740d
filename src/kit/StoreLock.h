// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QString>

namespace kit {

/**
 * The lock that the programs of one machine hold around reading, merging and writing a stored
 * file, so that each keeps what the others wrote.
 *
 * The lock is a file made anew by its holder and removed when it lets go; the holder also
 * holds the system's lock on it (flock), which ends with the holder's process. So a lock whose
 * owner is gone (killed, crashed, or killed before it wrote a byte) is taken at once, never
 * waited for. The file holds the process id, the program's name and the host, one a line, as
 * QLockFile writes them, and a lock file of that kind whose process still runs is waited for:
 * programs that take the same path through QLockFile keep out of each other's way with this
 * one.
 *
 * Lock files must live where only the user can write (privateFolder(), or beside a file of the
 * user's own): anyone who can make a file at the path can keep the lock from being taken.
 */
class StoreLock
{
public:
    explicit StoreLock(const QString &path);
    /** Lets go of the lock if it is held. */
    ~StoreLock();
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

    QString path() const { return m_path; }

    /**
     * Takes the lock, waiting up to `waitMilliseconds` for a live holder to let go. False when
     * it could not be taken; errorString() then says why.
     */
    bool lock(int waitMilliseconds);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    /** Why the last lock() failed, one line. */
    QString errorString() const { return m_error; }

    /**
     * A folder only the user can write, for lock files that guard files in a shared place (a
     * sync tool's folder, which would carry a lock file to other devices): the session's
     * runtime folder when it is the user's alone, else a folder of the user's cache made for
     * it. Empty, with a warning, when there is none.
     */
    static QString privateFolder();

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
};

} // namespace kit
