// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>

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
        unusable, // a regular file that was read and holds no JSON object, or is too large
        notAFile, // a folder or a device at the path: nothing can be read or written there
        // A file that could not be opened or read just now (out of file descriptors, an I/O
        // error, no permission): what it holds is unknown, so it is neither replaced nor moved.
        unreadable,
    };

    /** Reads the file at `path`; only regular files are opened, and only up to a bound. */
    static JsonObjectFile read(const QString &path);
    /**
     * The same, but the bytes of a file that holds some go to `takeAsIs` first: when it takes
     * them (returns true), a reader of its own has read them and they are not parsed here; the
     * state is then `object` with `object` left empty.
     */
    static JsonObjectFile read(
        const QString &path, const std::function<bool(QByteArrayView bytes)> &takeAsIs);

    State state = State::missing;
    /** The bytes read; null when nothing could be read. */
    QByteArray bytes;
    /** The object read, when state is object. */
    QJsonObject object;
    /** The file's last modification, when there is a file. */
    QDateTime modified;
    /** Why the file could not be used, one line; empty when it could. */
    QString error;

    /**
     * Moves the file at `path` aside, to "<path>.broken-<local time>" in the same folder, so
     * that what it holds stays for the user. The new path, or an empty string on failure.
     */
    static QString keepAside(const QString &path);

    /**
     * Writes `object` to `path` atomically, in a fixed layout; the bytes written, or a null
     * byte array on failure (with a warning). Called under the file's lock, it first removes
     * what writers killed mid-write left in the folder (removeStaleTemporaries()).
     */
    static QByteArray write(const QString &path, const QJsonObject &object);
    /**
     * Removes the temporary files that atomic writes of `path` left behind when their writer
     * was killed (`<name>.XXXXXX` beside it), once they are old enough that no live writer can
     * still be filling them. The number removed.
     */
    static int removeStaleTemporaries(const QString &path);
    /** The bytes write() writes for `object`. */
    static QByteArray layout(const QJsonObject &object);
};

} // namespace kit
