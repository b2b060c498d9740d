// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QIODevice>

namespace search {

/**
 * A standard stream of the process (or any other file descriptor) as a sequential, unbuffered
 * QIODevice, read and written with the system calls themselves.
 *
 * Pipes, terminals and files behave alike: a read returns what is there (a NUL byte is a byte
 * like any other), and waits when a non-blocking descriptor has nothing yet; a write hands on
 * every byte or fails. A failure, and only a failure, leaves its cause in errorString(): the
 * end of the input is told by atEnd(), never taken for an error or the other way round. A
 * descriptor of -1 stands for a stream that the caller closed; using it fails with EBADF.
 */
class DescriptorDevice : public QIODevice
{
public:
    /** Opens the device at once in `mode` (with Unbuffered added); it never closes `fd`. */
    DescriptorDevice(int fd, OpenMode mode, QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    /**
     * How many bytes a read would return at once, found without waiting: 0 when the
     * descriptor has nothing yet (or has come to its end), so that a caller knows it would
     * wait.
     */
    qint64 bytesAvailable() const override;
    /** True once a read has found the end of the input. */
    bool atEnd() const override { return m_atEnd; }
    /** True once a read or write has failed. */
    bool hasFailed() const { return m_failed; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool fail(int error);
    bool wait(short events);

    const int m_fd;
    bool m_atEnd = false;
    bool m_failed = false;
};

} // namespace search
