// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QChar>
#include <QStringView>

#include <cstddef>
#include <string_view>

/**
 * Reads the dataset's JSON in one pass, straight into UTF-16 text, without building a document.
 *
 * It knows one shape only, {"version": {"word": ["code", ...], ...}, ...}, and reads it strictly:
 * anything else, whether other JSON or no JSON at all, stops it with `false`, and the caller
 * asks a full parser what was wrong; so does text that is not well-formed UTF-8. Strings are
 * decoded (escapes included) into the buffer given, which needs one unit per input byte at most.
 */
class DatasetScanner
{
public:
    DatasetScanner(std::string_view json, QChar *text)
        : m_p(json.data()), m_end(json.data() + json.size()), m_text(text)
    { }

    /**
     * Walks the document. `visitor` has:
     * - `bool beginVersion(QStringView key)`: true to read the version's words, false to skip;
     * - `void word(QStringView word)`, then `void code(QStringView code)` per code;
     * - or, for an entry read in one go, `void entry(QStringView word, const unsigned char
     *   *codeLengths, int codeCount)`, its codes lying right behind the word;
     * - `void endVersion()`.
     * The strings passed are raw views into the text buffer and stay valid as long as it does
     * (a skipped version's text is overwritten). Each string is written right behind the one
     * before it, so a word's codes follow the word without a gap.
     */
    template <typename Visitor> bool scan(Visitor &visitor);

private:
    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    bool take(char c)
    {
        skipSpace();
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    bool peek(char c)
    {
        skipSpace();
        return m_p < m_end && *m_p == c;
    }
    bool string(QStringView *out);
    bool escape();

    // An entry in the form the generator writes, `"word":["code","code"]`: the word made of
    // three-byte UTF-8 characters, the codes of lower-case letters, no spaces. Nearly every
    // entry has it, and reading it in one go costs a fraction of the general reading.
    static constexpr int maxPlainCodes = 8;
    struct PlainEntry
    {
        QStringView word;
        int codeCount = 0;
        unsigned char codeLengths[maxPlainCodes];
        bool comma = false; // the comma right after the entry was taken too
    };
    /** Reads one entry of that form; false, with nothing taken, for anything else. */
    bool plainEntry(PlainEntry *entry);

    const char *m_p;
    const char *const m_end;
    QChar *m_text;
};

template <typename Visitor> bool DatasetScanner::scan(Visitor &visitor)
{
    QStringView key;
    if (!take('{'))
        return false;
    if (!take('}')) {
        do {
            if (!string(&key) || !take(':') || !take('{'))
                return false;
            QChar *const versionStart = m_text;
            const bool keep = visitor.beginVersion(key);
            if (!take('}')) {
                for (bool more = true; more;) {
                    if (PlainEntry entry; plainEntry(&entry)) {
                        if (keep)
                            visitor.entry(entry.word, entry.codeLengths, entry.codeCount);
                        more = entry.comma || take(',');
                        continue;
                    }
                    if (!string(&key) || !take(':') || !take('['))
                        return false;
                    if (keep)
                        visitor.word(key);
                    if (!take(']')) {
                        do {
                            if (!string(&key))
                                return false;
                            if (keep)
                                visitor.code(key);
                        } while (take(','));
                        if (!take(']'))
                            return false;
                    }
                    more = take(',');
                }
                if (!take('}'))
                    return false;
            }
            if (keep)
                visitor.endVersion();
            else
                m_text = versionStart;
        } while (take(','));
        if (!take('}'))
            return false;
    }
    skipSpace();
    return m_p == m_end;
}
