// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QString>
#include <QStringView>

#include <memory>

namespace search {

struct GraphemeEngine;

/**
 * Walks a text one user-perceived character (extended grapheme cluster) at a time, as the
 * Unicode version of the ICU library in use defines them.
 *
 * A valid surrogate pair is one code point and is never cut. A lone surrogate counts as a code
 * point of its own value, which belongs to no special class: it is a character by itself,
 * unless marks that follow it attach to it as they would to any other base.
 *
 * The break engine is handed at most `window` code units at a time; a longer text is walked in
 * pieces that start where a character starts, so the result is the same as in one go. Only a
 * single character longer than the window is cut at the window's end. The default window is
 * far larger than any text a user types.
 *
 * The text must outlive the cursor; the views handed out point into it.
 */
class GraphemeCursor
{
public:
    static constexpr qsizetype defaultWindow = qsizetype(1) << 30;

    explicit GraphemeCursor(QStringView text, qsizetype window = defaultWindow);
    ~GraphemeCursor();
    GraphemeCursor(const GraphemeCursor &) = delete;
    GraphemeCursor &operator=(const GraphemeCursor &) = delete;

    /** The next character of the text, or an empty view once the text is used up. */
    QStringView next();

    /**
     * Whether `unit` is a code point of the plain kind that no rule joins to a neighbour of the
     * same kind (ideographs, Latin letters, digits, spaces, most punctuation): between two
     * such units a character surely ends, so a run of them needs no walk at all.
     */
    static bool standsAlone(char16_t unit);

    /** The Unicode version whose rules the walk follows, such as "15.0.0". */
    static QString unicodeVersion();

private:
    QStringView nextCodePoint();
    bool loadWindow(qsizetype start);

    const QStringView m_text;
    const qsizetype m_window;
    qsizetype m_position = 0;
    qsizetype m_windowStart = 0;
    qsizetype m_windowEnd = 0;
    bool m_windowLoaded = false;
    bool m_windowEndIsBoundary = false;
    bool m_engineFailed = false;
    std::unique_ptr<GraphemeEngine> m_engine;
};

} // namespace search
