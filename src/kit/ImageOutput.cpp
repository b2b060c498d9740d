// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/ImageOutput.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

bool isStandardOutput(const QString &path)
{
    return path == QLatin1String("-");
}

QString formatList()
{
    QStringList names;
    for (const QByteArray &format : QImageWriter::supportedImageFormats())
        names.append(QString::fromLatin1(format));
    return names.join(QStringLiteral(", "));
}

} // namespace

ImageOutput::ImageOutput(QString path) : m_path(std::move(path))
{
    const QString suffix = isStandardOutput(m_path) ? QString() : QFileInfo(m_path).suffix();
    m_format = suffix.isEmpty() ? QByteArray("png") : suffix.toLower().toUtf8();
}

ImageOutput::Result ImageOutput::check() const
{
    if (!QImageWriter::supportedImageFormats().contains(m_format)) {
        return { Status::UnknownFormat,
            tr("写不了 .%1 格式的图片（文件名可以以 %2 结尾）")
                .arg(QString::fromUtf8(m_format), formatList()) };
    }
    if (isStandardOutput(m_path))
        return {};
    // A new file, or a regular one (a symbolic link is followed, as the save follows it): the
    // save renames its new file over the path, which would put a picture in place of a device
    // or a FIFO, or fail on a folder.
    struct stat status = {};
    if (::stat(QFile::encodeName(m_path).constData(), &status) != 0) {
        if (errno == ENOENT)
            return {};
        return { Status::Failed,
            tr("无法写入 %1：%2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))) };
    }
    if (S_ISREG(status.st_mode))
        return {};
    const QString kind = S_ISDIR(status.st_mode)             ? tr("文件夹")
        : S_ISFIFO(status.st_mode)                           ? tr("命名管道")
        : S_ISSOCK(status.st_mode)                           ? tr("套接字")
        : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? tr("设备")
                                                             : tr("特殊文件");
    return { Status::Refused,
        tr("不会覆盖 %1：它是%2，不是普通文件（写到标准输出请用 -o -）").arg(m_path, kind) };
}

ImageOutput::Result ImageOutput::write(const QImage &picture) const
{
    if (Result checked = check(); !checked.ok())
        return checked;
    // Encoded in memory first: a failing file then reports the system's reason, which the
    // image writer would have turned into "Unknown error".
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, m_format);
        if (!writer.write(picture))
            return {
                Status::Failed,
                tr("没能把图片编码为 %1：%2").arg(QString::fromUtf8(m_format), writer.errorString())
            };
    }
    if (isStandardOutput(m_path))
        return writeToStandardOutput(bytes);

    return writeToFile(bytes);
}

ImageOutput::Result ImageOutput::writeToFile(const QByteArray &bytes) const
{
    // A symbolic link keeps pointing where it did: the file it names is replaced.
    const QFileInfo info(m_path);
    const QString target = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const auto failure = [this](int error) {
        return Result { Status::Failed,
            tr("无法写入 %1：%2").arg(m_path, QString::fromLocal8Bit(std::strerror(error))) };
    };

    // The new picture is written beside the old file and renamed over it once whole, so a
    // failed write (a full disk) leaves the old one as it was. The system calls themselves
    // give the real reason of a failure.
    QByteArray temporary = QFile::encodeName(
        QFileInfo(target).dir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return failure(error);
    };
    // The permissions a new file gets, or those of the file replaced.
    struct stat old = {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(target).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0)
        return abandon(errno);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n > 0)
            written += n;
        else if (n == 0 || errno != EINTR)
            return abandon(n == 0 ? EIO : errno);
    }
    // Some file systems report a full disk only when the data reaches it.
    if (::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failure(error);
    }
    // What stands at the path may have changed while the picture was written.
    if (Result again = check(); !again.ok()) {
        ::unlink(temporary.constData());
        return again;
    }
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failure(error);
    }
    return {};
}

ImageOutput::Result ImageOutput::writeToStandardOutput(const QByteArray &bytes) const
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n
            = ::write(STDOUT_FILENO, bytes.constData() + written, size_t(bytes.size() - written));
        if (n > 0) {
            written += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        const int error = n < 0 ? errno : EIO;
        return { Status::Failed,
            tr("无法写入标准输出：%1").arg(QString::fromLocal8Bit(std::strerror(error))) };
    }
    return {};
}

} // namespace kit
