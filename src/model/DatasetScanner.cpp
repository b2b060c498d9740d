// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "model/DatasetScanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

namespace {

// What a byte means inside a string: most are plain ASCII, copied as they are.
enum ByteClass : unsigned char { Plain, Quote, Backslash, Control, Lead };

constexpr std::array<unsigned char, 256> byteClasses = [] {
    std::array<unsigned char, 256> classes {};
    for (int c = 0; c < 256; ++c)
        classes[size_t(c)] = c < 0x20 ? Control : c >= 0x80 ? Lead : Plain;
    classes['"'] = Quote;
    classes['\\'] = Backslash;
    return classes;
}();

} // namespace

bool DatasetScanner::string(QStringView *out)
{
    if (!take('"'))
        return false;
    QChar *const start = m_text;
    // Worked on in locals, so that the hot loop keeps them in registers.
    const char *p = m_p;
    QChar *text = m_text;
    const char *const end = m_end;
    for (;;) {
        // Nearly every byte of the dataset is a plain ASCII letter of a code.
        while (p < end && byteClasses[static_cast<unsigned char>(*p)] == Plain)
            *text++ = QChar(char16_t(static_cast<unsigned char>(*p++)));
        if (p == end)
            return false; // the text ended inside the string
        const auto c = static_cast<unsigned char>(*p);
        const unsigned char kind = byteClasses[c];
        if (kind == Quote) {
            m_p = p + 1;
            m_text = text;
            *out = QStringView(start, text - start);
            return true;
        }
        if (kind == Backslash) {
            m_p = p;
            m_text = text;
            if (!escape())
                return false;
            p = m_p;
            text = m_text;
            continue;
        }
        if (kind == Control)
            return false; // control characters must be escaped

        // A multi-byte sequence: only well-formed UTF-8 (no overlong forms, no surrogates,
        // nothing past U+10FFFF) is accepted.
        const auto *b = reinterpret_cast<const unsigned char *>(p);
        const auto left = end - p;
        const auto follows = [b](int i, unsigned char low, unsigned char high) {
            return b[i] >= low && b[i] <= high;
        };
        char32_t u;
        if (c >= 0xC2 && c <= 0xDF && left >= 2 && follows(1, 0x80, 0xBF)) {
            u = char32_t(c & 0x1F) << 6 | (b[1] & 0x3F);
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF && left >= 3
            && follows(1, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF)
            && follows(2, 0x80, 0xBF)) {
            u = char32_t(c & 0x0F) << 12 | char32_t(b[1] & 0x3F) << 6 | (b[2] & 0x3F);
            p += 3;
        } else if (c >= 0xF0 && c <= 0xF4 && left >= 4
            && follows(1, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF)
            && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF)) {
            u = char32_t(c & 0x07) << 18 | char32_t(b[1] & 0x3F) << 12 | char32_t(b[2] & 0x3F) << 6
                | (b[3] & 0x3F);
            p += 4;
        } else {
            return false;
        }
        if (QChar::requiresSurrogates(u)) {
            *text++ = QChar(QChar::highSurrogate(u));
            *text++ = QChar(QChar::lowSurrogate(u));
        } else {
            *text++ = QChar(char16_t(u));
        }
    }
}

namespace {

// Copies the run of lower-case letters at `p` (a code) to `text` as UTF-16, moving both past it;
// it stops after 255 letters, where the caller finds no closing quote and leaves the code to the
// general reading. Writing a whole block is safe: the text buffer has a unit for every byte of
// the input, and no string takes more units than bytes, so the buffer always has as many units
// left as the input has bytes.
void copyLetters(const unsigned char *&p, const unsigned char *end, QChar *&text)
{
#if defined(__SSE2__)
    // Most codes are one to four letters: one block of sixteen bytes finds the run's end.
    if (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('a' - 1)),
            _mm_cmplt_epi8(bytes, _mm_set1_epi8('z' + 1)));
        const int run = std::countr_one(unsigned(_mm_movemask_epi8(letters)));
        if (run < 16) {
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i *>(text), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(text + 8), _mm_unpackhi_epi8(bytes, zero));
            p += run;
            text += run;
            return;
        }
    }
#endif
    const unsigned char *const stop = p + std::min<std::ptrdiff_t>(end - p, 255);
    while (p < stop && static_cast<unsigned char>(*p - 'a') < 26)
        *text++ = QChar(char16_t(*p++));
}

} // namespace

bool DatasetScanner::plainEntry(PlainEntry *entry)
{
    const auto *p = reinterpret_cast<const unsigned char *>(m_p);
    const auto *const end = reinterpret_cast<const unsigned char *>(m_end);
    while (p < end && (*p == '\n' || *p == ' ' || *p == '\r' || *p == '\t'))
        ++p;
    QChar *text = m_text;
    if (p == end || *p != '"')
        return false;
    ++p;

    // The word: well-formed three-byte sequences only (no overlong forms, no surrogates).
    QChar *const word = text;
    while (end - p >= 3 && *p != '"') {
        const unsigned c = p[0], b1 = p[1], b2 = p[2];
        const bool second = c == 0xE0 ? b1 >= 0xA0 && b1 <= 0xBF
            : c == 0xED               ? b1 >= 0x80 && b1 <= 0x9F
                                      : (b1 & 0xC0) == 0x80;
        if ((c & 0xF0) != 0xE0 || !second || (b2 & 0xC0) != 0x80)
            return false;
        *text++ = QChar(char16_t((c & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F)));
        p += 3;
    }
    if (text == word || end - p < 3 || p[0] != '"' || p[1] != ':' || p[2] != '[')
        return false;
    entry->word = QStringView(word, text - word);
    p += 3;

    // The codes: "letters", separated by commas, up to the closing bracket.
    int count = 0;
    if (p < end && *p == ']') {
        ++p;
    } else {
        for (;;) {
            if (count == maxPlainCodes || p == end || *p != '"')
                return false;
            ++p;
            const unsigned char *const code = p;
            copyLetters(p, end, text);
            if (p == code || end - p < 2 || *p != '"')
                return false;
            entry->codeLengths[count++] = static_cast<unsigned char>(p - code);
            ++p;
            if (*p == ']') {
                ++p;
                break;
            }
            if (*p != ',')
                return false;
            ++p;
        }
    }
    entry->codeCount = count;
    entry->comma = p < end && *p == ',';
    p += entry->comma;
    m_p = reinterpret_cast<const char *>(p);
    m_text = text;
    return true;
}

bool DatasetScanner::escape()
{
    if (m_end - m_p < 2)
        return false;
    const char c = m_p[1];
    m_p += 2;
    char16_t unit;
    switch (c) {
    case '"':
        unit = u'"';
        break;
    case '\\':
        unit = u'\\';
        break;
    case '/':
        unit = u'/';
        break;
    case 'b':
        unit = u'\b';
        break;
    case 'f':
        unit = u'\f';
        break;
    case 'n':
        unit = u'\n';
        break;
    case 'r':
        unit = u'\r';
        break;
    case 't':
        unit = u'\t';
        break;
    case 'u': {
        if (m_end - m_p < 4)
            return false;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = hexDigit(m_p[i]);
            if (d < 0)
                return false;
            value = value * 16 + d;
        }
        m_p += 4;
        unit = char16_t(value);
        break;
    }
    default:
        return false;
    }
    *m_text++ = QChar(unit);
    return true;
}
