// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QString>

/** What one argument of a start asks to open, read without opening anything. */
struct LaunchAddress
{
    enum class Kind {
        None, ///< nothing this program opens
        QuickAction, ///< one or more launcher actions ("Qelvo://search", "Qelvo://star", ...)
        Search, ///< qelvo://search
        Word, ///< qelvo://word/<word>
    };

    /** Longer words are no word of the dataset; such an address names nothing. */
    static constexpr qsizetype longestWord = 256;

    /**
     * Reads `argument`: a launcher action is any text that holds one of their names; otherwise
     * a strict URL of the qelvo scheme (any letter case) whose host is "search" (with no path)
     * or "word" (the percent-decoded path, without its leading slash, is the word: not empty and
     * at most `longestWord` long).
     */
    static LaunchAddress parse(const QString &argument);

    Kind kind = Kind::None;
    /** The word of a Word address; empty otherwise. */
    QString word;
};
