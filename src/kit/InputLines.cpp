// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/InputLines.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace kit {

namespace {

// The input is read in pieces of this size.
constexpr qsizetype readSize = qsizetype(64) * 1024;

} // namespace

InputLines::InputLines(QIODevice *input, std::function<bool()> beforeWaiting)
    : m_input(input), m_beforeWaiting(std::move(beforeWaiting))
{ }

InputLines::Status InputLines::next(QByteArrayView *line)
{
    for (;;) {
        // Only what was not searched yet is searched: each byte is looked at once.
        const void *const found
            = std::memchr(m_buffer.constData() + m_searched, '\n', size_t(m_filled - m_searched));
        if (found) {
            const qsizetype end = static_cast<const char *>(found) - m_buffer.constData();
            const qsizetype length = end - m_start;
            if (length > longestLine)
                return Status::TooLong;
            *line = take(length - (length > 0 && m_buffer.at(end - 1) == '\r'), length + 1);
            return Status::Line;
        }
        m_searched = m_filled;
        if (m_filled - m_start > longestLine)
            return Status::TooLong;
        if (m_ended) {
            if (m_failed)
                return Status::Failed;
            if (m_filled == m_start)
                return Status::End;
            *line = take(m_filled - m_start, m_filled - m_start);
            return Status::Line;
        }
        if (const Status status = fill(); status != Status::Line)
            return status;
    }
}

// Reads one more piece into the buffer; Line when the reading goes on.
InputLines::Status InputLines::fill()
{
    if (!m_input) {
        m_ended = m_failed = true;
        return Status::Line;
    }
    if (m_beforeWaiting && m_input->bytesAvailable() <= 0 && !m_beforeWaiting())
        return Status::Stopped;
    // What was given moves to the front, so the buffer holds one line and one piece at most.
    if (m_start > 0) {
        m_filled -= m_start;
        std::memmove(m_buffer.data(), m_buffer.constData() + m_start, size_t(m_filled));
        m_searched -= m_start;
        m_start = 0;
    }
    if (m_buffer.size() < m_filled + readSize)
        m_buffer.resize(
            std::max(m_filled + readSize, qMin(2 * m_buffer.size(), longestLine + readSize + 1)));
    for (;;) {
        const qint64 n = m_input->read(m_buffer.data() + m_filled, readSize);
        if (n > 0) {
            m_filled += qsizetype(n);
            return Status::Line;
        }
        // A device that delivers its data later (a socket, a process) can be waited for; at the
        // end of a file or buffer this returns false at once.
        if (n == 0) {
            if (m_beforeWaiting && !m_beforeWaiting())
                return Status::Stopped;
            if (m_input->waitForReadyRead(-1))
                continue;
        }
        m_ended = true;
        m_failed = n < 0 && !m_input->atEnd();
        return Status::Line;
    }
}

QByteArrayView InputLines::take(qsizetype length, qsizetype skip)
{
    QByteArrayView line(m_buffer.constData() + m_start, length);
    m_start += skip;
    m_searched = m_start;
    if (m_first && line.startsWith("\xEF\xBB\xBF"))
        line = line.sliced(3);
    m_first = false;
    return line;
}

} // namespace kit
