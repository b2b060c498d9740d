// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "search/DescriptorDevice.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace search {

// Serves QIODevice's reads and writes with system calls on a descriptor that the caller keeps.
// readData() and writeData() try the call first, repeat it after EINTR, and block in wait() only
// when a non-blocking descriptor is not ready. Errors end in fail(), whose flag makes later reads
// return -1 at once; the end of input has a flag of its own.
DescriptorDevice::DescriptorDevice(int fd, OpenMode mode, QObject *parent)
    : QIODevice(parent), m_fd(fd)
{
    open(mode | Unbuffered);
}

// Returns false so that wait() can hand the result straight on.
bool DescriptorDevice::fail(int error)
{
    m_failed = true;
    setErrorString(QString::fromLocal8Bit(std::strerror(error)));
    return false;
}

// Waits until a non-blocking descriptor is ready for `events`; false when waiting failed.
bool DescriptorDevice::wait(short events)
{
    pollfd entry { m_fd, events, 0 };
    for (;;) {
        if (::poll(&entry, 1, -1) >= 0)
            return true; // ready, or hung up or failed, which the next call tells
        if (errno != EINTR)
            return fail(errno);
    }
}

qint64 DescriptorDevice::bytesAvailable() const
{
    // What is left to count here is what QIODevice itself holds, such as bytes put back with
    // ungetChar().
    if (m_fd < 0 || m_atEnd || m_failed || !isReadable())
        return QIODevice::bytesAvailable();
    pollfd entry { m_fd, POLLIN, 0 };
    int ready;
    do
        ready = ::poll(&entry, 1, 0);
    while (ready < 0 && errno == EINTR);
    int count = 0;
    // A hang-up without POLLIN, or a descriptor that cannot answer FIONREAD, counts as 0 and is
    // not recorded as a failure.
    if (ready <= 0 || !(entry.revents & POLLIN) || ::ioctl(m_fd, FIONREAD, &count) < 0)
        count = 0;
    return QIODevice::bytesAvailable() + qMax(count, 0);
}

qint64 DescriptorDevice::readData(char *data, qint64 maxSize)
{
    if (m_fd < 0) {
        fail(EBADF);
        return -1;
    }
    if (m_atEnd || m_failed)
        return -1;
    for (;;) {
        const ssize_t n = ::read(m_fd, data, size_t(maxSize));
        if (n > 0)
            return n;
        if (n == 0) {
            m_atEnd = true;
            return -1;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!wait(POLLIN))
                return -1;
            continue;
        }
        fail(errno);
        return -1;
    }
}

qint64 DescriptorDevice::writeData(const char *data, qint64 size)
{
    if (m_fd < 0) {
        fail(EBADF);
        return -1;
    }
    qint64 written = 0;
    while (written < size) {
        const ssize_t n = ::write(m_fd, data + written, size_t(size - written));
        if (n > 0) {
            // A write may take only a part: if 4 of 10 bytes go out, the next call starts at data
            // + 4 with 6 left.
            written += n;
            continue;
        }
        // Taking nothing without an error would repeat this loop forever, so it is reported as
        // EIO.
        if (n == 0) {
            fail(EIO);
            return -1;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!wait(POLLOUT))
                return -1;
            continue;
        }
        fail(errno);
        return -1;
    }
    return written;
}

} // namespace search
