// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/JsonObjectFile.h"

#include "kit/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QtDebug>

namespace kit {

namespace {

// Far more than any preferences or key-value file holds; a larger file is not ours.
constexpr qint64 largestFile = qint64(16) * 1024 * 1024;

} // namespace

JsonObjectFile JsonObjectFile::read(const QString &path)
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
        return content;
    case RegularFile::Status::TooLarge:
    case RegularFile::Status::Unreadable:
        content.state = State::unusable;
        return content;
    case RegularFile::Status::Read:
        break;
    }
    content.bytes = file.bytes.isNull() ? QByteArray("") : file.bytes;
    if (content.bytes.isEmpty()) {
        content.state = State::empty;
        return content;
    }
    content.state = State::unusable;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content.bytes, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        content.state = State::object;
        content.object = document.object();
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

QByteArray JsonObjectFile::layout(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QByteArray JsonObjectFile::write(const QString &path, const QJsonObject &object)
{
    QByteArray bytes = layout(object);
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
