// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QString>

namespace kit {

/**
 * Reads the whole of a file that must be a regular file of bounded size.
 *
 * The data files the program reads (the dataset, the cloud file) may be replaced by an upgrade
 * or a sync tool at any moment, and anything may stand at their paths. A FIFO, a device or a
 * folder is refused without waiting on it, a file larger than the bound is refused without
 * reading it, and the bytes are copied into memory (never mapped), so a file truncated while it
 * is read gives short or mixed content, not a crash.
 */
class RegularFile
{
public:
    enum class Status {
        Read, ///< bytes holds the whole file
        Missing, ///< nothing stands at the path
        NotRegular, ///< a folder, FIFO, socket or device stands at the path
        TooLarge, ///< the file holds more than the bound
        Unreadable, ///< it could not be opened or read (permissions, I/O error)
    };

    struct Result
    {
        Status status = Status::Unreadable;
        QByteArray bytes; ///< the file's content when status is Read, else empty
        QString errorString; ///< what went wrong, one line, empty when status is Read

        bool ok() const { return status == Status::Read; }
    };

    /** Reads `path` when it is a regular file (symbolic links followed) of at most `maxSize` bytes.
     */
    static Result read(const QString &path, qint64 maxSize);
};

} // namespace kit
