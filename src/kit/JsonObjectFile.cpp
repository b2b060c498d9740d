// Qelvo: learn and look up Wubi codes.
#include "kit/JsonObjectFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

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
    if (!info.isFile()) {
        content.state = State::notAFile;
        return content;
    }
    content.modified = info.lastModified();
    content.state = State::unusable;
    QFile file(path);
    if (info.size() > largestFile || !file.open(QIODevice::ReadOnly))
        return content;
    // The size may have changed since it was asked; read no more than the bound either way.
    content.bytes = file.read(largestFile + 1);
    if (content.bytes.isNull())
        content.bytes = QByteArray("");
    if (content.bytes.size() > largestFile)
        return content;
    if (content.bytes.isEmpty()) {
        content.state = State::empty;
        return content;
    }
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

QByteArray JsonObjectFile::write(const QString &path, const QJsonObject &object)
{
    QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return bytes;
    return {};
}

} // namespace kit
