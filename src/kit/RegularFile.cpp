// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/RegularFile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

RegularFile::Result failure(RegularFile::Status status, const QString &errorString)
{
    RegularFile::Result result;
    result.status = status;
    result.errorString = errorString;
    return result;
}

QString tooLarge(qint64 maxSize)
{
    const int shown = int(std::min(maxSize, qint64(INT_MAX)));
    return QCoreApplication::translate(
        "kit::RegularFile", "File too large (more than %n bytes)", nullptr, shown);
}

// Reads up to `size` bytes at `data`; stops early only at the end of the file. -1 on an error.
qint64 readFully(int fd, char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

RegularFile::Result RegularFile::read(const QString &path, qint64 maxSize)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return failure(Status::Missing, systemError(ENOENT));
    // Non-blocking, so that opening a FIFO without a writer returns at once; it makes no
    // difference to reading a regular file.
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        return failure(error == ENOENT ? Status::Missing : Status::Unreadable, systemError(error));
    }
    const Descriptor file(fd);

    // The checks are made on what was opened, so nothing can be swapped in between.
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return failure(Status::Unreadable, systemError(errno));
    if (S_ISDIR(info.st_mode))
        return failure(Status::NotRegular, systemError(EISDIR));
    if (!S_ISREG(info.st_mode)) {
        return failure(Status::NotRegular,
            QCoreApplication::translate("kit::RegularFile", "Not a regular file"));
    }
    if (info.st_size > maxSize)
        return failure(Status::TooLarge, tooLarge(maxSize));

    // Read as much as the file held when it was opened, then make sure that was all: a file
    // that grows meanwhile is read on up to the bound.
    Result result;
    result.bytes = QByteArray(qsizetype(info.st_size), Qt::Uninitialized);
    qint64 size = readFully(fd, result.bytes.data(), info.st_size);
    while (size == result.bytes.size() && size >= 0) {
        char probe[4096];
        const qint64 more = readFully(fd, probe, qMin<qint64>(sizeof probe, maxSize - size + 1));
        if (more <= 0) {
            if (more < 0)
                size = -1;
            break;
        }
        if (size + more > maxSize)
            return failure(Status::TooLarge, tooLarge(maxSize));
        result.bytes.append(probe, qsizetype(more));
        size += more;
    }
    if (size < 0)
        return failure(Status::Unreadable, systemError(errno));
    result.bytes.truncate(qsizetype(size));
    result.status = Status::Read;
    return result;
}

} // namespace kit
