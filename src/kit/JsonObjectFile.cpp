// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/JsonObjectFile.h"

#include "kit/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtDebug>

namespace kit {

namespace {

// Far more than any preferences or key-value file holds; a larger file is not ours.
constexpr qint64 largestFile = qint64(16) * 1024 * 1024;

// Writers take a few milliseconds to fill and rename their temporary file; one untouched for
// this long was left by a writer that died. The files are written under a lock, so a live
// writer of this program never has one open meanwhile; the margin is for any other.
constexpr qint64 staleTemporaryMilliseconds = 10000;

} // namespace

JsonObjectFile JsonObjectFile::read(const QString &path)
{
    return read(path, {});
}

JsonObjectFile JsonObjectFile::read(
    const QString &path, const std::function<bool(QByteArrayView bytes)> &takeAsIs)
{
    JsonObjectFile content;
    const QFileInfo info(path);
    if (!info.exists()) {
        // A dangling link is nothing to read, but something to keep.
        if (info.isSymLink())
            content.state = State::unusable;
        return content;
    }
    content.modified = info.lastModified();
    // Opened without waiting and checked on the open descriptor, so a FIFO or a device put at
    // the path between the look above and the read is refused, never waited on.
    const RegularFile::Result file = RegularFile::read(path, largestFile);
    switch (file.status) {
    case RegularFile::Status::Missing:
        content.modified = {};
        return content;
    case RegularFile::Status::NotRegular:
        content.state = State::notAFile;
        content.error = file.errorString;
        return content;
    case RegularFile::Status::TooLarge:
        content.state = State::unusable;
        content.error = file.errorString;
        return content;
    case RegularFile::Status::Unreadable:
        content.state = State::unreadable;
        content.error = file.errorString;
        return content;
    case RegularFile::Status::Read:
        break;
    }
    content.bytes = file.bytes.isNull() ? QByteArray("") : file.bytes;
    if (content.bytes.isEmpty()) {
        content.state = State::empty;
        return content;
    }
    if (takeAsIs && takeAsIs(content.bytes)) {
        content.state = State::object;
        return content;
    }
    content.state = State::unusable;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content.bytes, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        content.state = State::object;
        content.object = document.object();
    } else {
        content.error = error.error != QJsonParseError::NoError
            ? error.errorString()
            : QStringLiteral("not a JSON object");
    }
    return content;
}

QString JsonObjectFile::keepAside(const QString &path)
{
    const QString stem = path + QStringLiteral(".broken-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    for (int n = 2; QFileInfo(target).exists() || QFileInfo(target).isSymLink(); ++n)
        target = stem + u'-' + QString::number(n);
    return QFile::rename(path, target) ? target : QString();
}

int JsonObjectFile::removeStaleTemporaries(const QString &path)
{
    const QFileInfo target(path);
    // The name QSaveFile gives its temporary file: the file's name and six letters or digits.
    const QRegularExpression temporary(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(target.fileName())));
    const QDateTime now = QDateTime::currentDateTime();
    int removed = 0;
    const QFileInfoList entries
        = QDir(target.path())
              .entryInfoList({ target.fileName() + QStringLiteral(".??????") },
                  QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.isFile() || !temporary.match(entry.fileName()).hasMatch())
            continue;
        const qint64 age = entry.lastModified().msecsTo(now);
        if (age >= staleTemporaryMilliseconds && QFile::remove(entry.filePath()))
            ++removed;
    }
    return removed;
}

QByteArray JsonObjectFile::layout(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QByteArray JsonObjectFile::write(const QString &path, const QJsonObject &object)
{
    QByteArray bytes = layout(object);
    removeStaleTemporaries(path);
    QSaveFile file(path);
    // Unbuffered, so that a write the disk refuses (no space left, a file size limit) fails
    // here: a buffered one fails only in commit()'s flush, which commits the cut-short file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || file.write(bytes) != bytes.size() || !file.flush()
        || file.error() != QFileDevice::NoError) {
        qWarning().noquote() << QStringLiteral("The file %1 cannot be written: %2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString());
        file.cancelWriting();
        return {};
    }
    if (!file.commit()) {
        qWarning().noquote() << QStringLiteral("The file %1 cannot be written: %2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString());
        return {};
    }
    return bytes;
}

} // namespace kit
