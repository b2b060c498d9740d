// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace kit {

/**
 * One JSON object kept in a file of its own, as the user defaults and the cloud key-value store
 * keep theirs: read whole, written atomically, and never replaced while it holds something that
 * cannot be read.
 */
class JsonObjectFile
{
public:
    enum class State {
        missing, // nothing at the path
        empty, // a regular file of no bytes
        object, // a regular file holding one JSON object
        unusable, // a regular file that cannot be opened, is too large, or holds no JSON object
        notAFile, // a folder or a device at the path: nothing can be read or written there
    };

    /** Reads the file at `path`; only regular files are opened, and only up to a bound. */
    static JsonObjectFile read(const QString &path);

    State state = State::missing;
    /** The bytes read; null when nothing could be read. */
    QByteArray bytes;
    /** The object read, when state is object. */
    QJsonObject object;
    /** The file's last modification, when there is a file. */
    QDateTime modified;

    /**
     * Moves the file at `path` aside, to "<path>.broken-<local time>" in the same folder, so
     * that what it holds stays for the user. The new path, or an empty string on failure.
     */
    static QString keepAside(const QString &path);

    /**
     * Writes `object` to `path` atomically, in a fixed layout; the bytes written, or a null
     * byte array on failure.
     */
    static QByteArray write(const QString &path, const QJsonObject &object);
    /** The bytes write() writes for `object`. */
    static QByteArray layout(const QJsonObject &object);
};

} // namespace kit
