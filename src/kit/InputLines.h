// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

class QIODevice;

namespace kit {

/**
 * The lines of a stream read as they come, in time linear in the input and memory bounded by
 * the longest line allowed, whatever the input holds (a file with no line end, /dev/zero).
 *
 * A line ends at a line feed; a carriage return before it and a byte order mark at the start of
 * the first line are not part of it. A last line without a line feed is a line too. A line
 * longer than `longestLine` bytes ends the reading.
 */
class InputLines
{
public:
    /** The longest line taken, in mebibytes and in bytes. */
    static constexpr qsizetype longestLineMiB = 64;
    static constexpr qsizetype longestLine = longestLineMiB * 1024 * 1024;

    enum class Status {
        Line, ///< the next line is there
        End, ///< the input has ended
        TooLong, ///< a line runs past longestLine
        Failed, ///< the input could not be read (the device's errorString() says why)
        Stopped, ///< beforeWaiting asked to stop
    };

    /**
     * Reads `input` (which may be null: a closed stream). `beforeWaiting`, when given, runs
     * each time the reader is about to wait for more input, so that a caller can hand on what it
     * has written (a person at a terminal waits for the answer before typing on); false stops.
     */
    explicit InputLines(QIODevice *input, std::function<bool()> beforeWaiting = {});

    /** The next line in `line`, valid until the next call, when the status is Line. */
    Status next(QByteArrayView *line);

private:
    Status fill();
    QByteArrayView take(qsizetype length, qsizetype skip);

    QIODevice *m_input;
    std::function<bool()> m_beforeWaiting;
    QByteArray m_buffer;
    qsizetype m_start = 0; // where the first line not yet given starts
    qsizetype m_filled = 0; // how much of the buffer holds input
    qsizetype m_searched = 0; // up to where the search for a line feed has gone
    bool m_ended = false;
    bool m_failed = false;
    bool m_first = true;
};

} // namespace kit
