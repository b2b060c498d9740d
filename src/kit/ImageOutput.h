// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class QImage;

namespace kit {

/**
 * Where a command-line tool writes the picture it draws: a file named by the user, or "-" for
 * the standard output.
 *
 * The name's suffix picks the format (PNG when it has none, and on the standard output); a
 * suffix that names no format Qt can write is refused. A file is replaced atomically, and only
 * a regular file is: a device, FIFO, socket or folder standing at the path is refused and left
 * as it is. A failed write says why in the system's own words ("No space left on device").
 */
class ImageOutput
{
    Q_DECLARE_TR_FUNCTIONS(ImageOutput)

public:
    enum class Status {
        Ready, ///< the picture can go there (or went there)
        UnknownFormat, ///< the name asks for a format that cannot be written: a usage fault
        Refused, ///< something other than a regular file stands at the path
        Failed, ///< encoding or writing failed
    };

    struct Result
    {
        Status status = Status::Ready;
        QString errorString; ///< one line, empty when the status is Ready
        bool ok() const { return status == Status::Ready; }
    };

    explicit ImageOutput(QString path);

    /** The format the name asks for, lower case ("png", "jpg"). */
    QByteArray format() const { return m_format; }

    /** Whether the picture may go to the path; checked before it is drawn. */
    Result check() const;
    /** Encodes `picture` and writes it, after checking the path again. */
    Result write(const QImage &picture) const;

private:
    Result writeToFile(const QByteArray &bytes) const;
    Result writeToStandardOutput(const QByteArray &bytes) const;

    QString m_path;
    QByteArray m_format;
};

} // namespace kit
