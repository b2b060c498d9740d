// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The schedule file read straight from its bytes. A file of thirty thousand cards is mostly two
// long texts; parsing it into a JSON document, then decoding those texts to UTF-16 before
// splitting them, took most of the load. This reader takes only the layout the program writes,
// strictly, and gives up on anything else, which the caller then parses in full.
#include "practice/CardLine.h"
#include "practice/Schedule.h"

#include <QDate>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace practice {

namespace {

// The code point of the well-formed UTF-8 sequence at `p` and its length; 0 for a sequence
// that is not well-formed, and for a noncharacter, which a JSON parser may refuse.
int decodeUtf8(const char *p, const char *end, char32_t *point)
{
    const auto byte = [p](int i) { return static_cast<unsigned char>(p[i]); };
    const auto follows = [&byte](int i) { return (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    const ptrdiff_t left = end - p;
    char32_t value = 0;
    int length = 0;
    if (lead < 0x80) {
        value = lead;
        length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && follows(1)) {
        value = char32_t(lead & 0x1F) << 6 | (byte(1) & 0x3F);
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF && left >= 3 && follows(1) && follows(2)) {
        value = char32_t(lead & 0x0F) << 12 | char32_t(byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
        // Neither overlong nor a surrogate.
        if (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))
            return 0;
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4 && left >= 4 && follows(1) && follows(2)
        && follows(3)) {
        value = char32_t(lead & 0x07) << 18 | char32_t(byte(1) & 0x3F) << 12
            | char32_t(byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
        if (value < 0x10000 || value > 0x10FFFF)
            return 0;
        length = 4;
    } else {
        return 0;
    }
    if ((value & 0xFFFE) == 0xFFFE || (value >= 0xFDD0 && value <= 0xFDEF))
        return 0;
    *point = value;
    return length;
}

class StoredLayout
{
public:
    explicit StoredLayout(QByteArrayView json) : m_p(json.data()), m_end(json.data() + json.size())
    { }

    bool take(char c)
    {
        skipSpace();
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }

    bool atEnd()
    {
        skipSpace();
        return m_p == m_end;
    }

    // A string of well-formed UTF-8 with neither escapes nor control characters: its bytes.
    bool string(std::string_view *out)
    {
        if (!take('"'))
            return false;
        const char *const begin = m_p;
        if (!skipText(false))
            return false;
        *out = std::string_view(begin, size_t(m_p - begin));
        ++m_p;
        return true;
    }

    // A whole number of up to 15 digits (so that any reader holds it exactly), without a sign,
    // a fraction, an exponent or a leading zero.
    bool number(qint64 *out)
    {
        skipSpace();
        const char *const begin = m_p;
        qint64 value = 0;
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9' && m_p - begin < 16) {
            value = value * 10 + (*m_p - '0');
            ++m_p;
        }
        const ptrdiff_t digits = m_p - begin;
        if (digits == 0 || digits > 15 || (digits > 1 && *begin == '0'))
            return false;
        if (m_p < m_end && (*m_p == '.' || *m_p == 'e' || *m_p == 'E' || *m_p == '-'))
            return false;
        *out = value;
        return true;
    }

    /**
     * A version's card text, read in the same pass that checks it: each card where it stands,
     * into `cards`; a line that is no card is checked to its end and counted in `left`.
     */
    bool cardText(std::vector<std::pair<char32_t, CardState>> &cards, int &left)
    {
        if (!take('"'))
            return false;
        if (const void *quote = std::memchr(m_p, '"', size_t(m_end - m_p)))
            cards.reserve(cards.size() + size_t(static_cast<const char *>(quote) - m_p) / 24 + 1);
        while (m_p < m_end) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                ++m_p;
                return true;
            }
            if (c == ';') {
                ++m_p;
                continue;
            }
            if (!card(cards)) {
                if (!restOfLine())
                    return false;
                ++left;
            }
        }
        return false;
    }

private:
    // One card at m_p, up to its ";" (taken) or the end of the text (left): true when it was
    // read, else nothing is taken, or only a part of the line that is checked already.
    bool card(std::vector<std::pair<char32_t, CardState>> &cards)
    {
        const auto first = static_cast<unsigned char>(*m_p);
        if (first <= ' ' || first == '"' || first == '\\' || first == ';')
            return false;
        char32_t point = 0;
        const int length = decodeUtf8(m_p, m_end, &point);
        if (length == 0)
            return false;
        const char *const space = m_p + length;
        const char *end = space;
        while (end < m_end && ((*end >= '0' && *end <= '9') || *end == ' '))
            ++end;
        if (end == m_end || (*end != ';' && *end != '"'))
            return false;
        const auto state = cardline::numbers(space, end);
        // Digits and spaces that are no card: a line left out, checked to its end.
        m_p = end;
        if (!state)
            return false;
        cards.emplace_back(point, *state);
        if (*m_p == ';')
            ++m_p;
        return true;
    }

    // Checks the rest of a line that is no card, up to its ";" (taken) or the end of the text
    // (left); false for a byte that a stored text does not hold.
    bool restOfLine()
    {
        if (!skipText(true))
            return false;
        if (*m_p == ';')
            ++m_p;
        return true;
    }

    // Moves over well-formed UTF-8 without escapes or control characters up to the next '"',
    // or the next ';' too when `toSemicolon`; false for any other byte and at the end.
    bool skipText(bool toSemicolon)
    {
        while (m_p < m_end) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"' || (toSemicolon && c == ';'))
                return true;
            if (c == '\\' || c < 0x20)
                return false;
            if (c < 0x80) {
                ++m_p;
                continue;
            }
            char32_t point = 0;
            const int length = decodeUtf8(m_p, m_end, &point);
            if (length == 0)
                return false;
            m_p += length;
        }
        return false;
    }

    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    const char *m_p;
    const char *const m_end;
};

// Each key once: a parser keeps one of a key given twice, and which one is its own choice.
bool allDifferent(std::vector<std::string_view> &keys)
{
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

int versionOfKey(std::string_view key)
{
    return key == "86" ? 0 : key == "98" ? 1 : -1;
}

} // namespace

std::optional<Schedule> Schedule::fromStoredBytes(QByteArrayView json, int *skipped)
{
    Schedule schedule;
    int left = 0;
    StoredLayout in(json);
    std::vector<std::string_view> keys;
    const auto readCardTexts = [&]() {
        bool seen[2] = {};
        if (!in.take('{'))
            return false;
        if (in.take('}'))
            return true;
        do {
            std::string_view key;
            const int version = in.string(&key) ? versionOfKey(key) : -1;
            if (version < 0 || seen[version] || !in.take(':')
                || !in.cardText(schedule.m_cards[version].entries, left))
                return false;
            seen[version] = true;
        } while (in.take(','));
        return in.take('}');
    };
    // One device's counts of one version: {"<day>": [<reviews>, <right>], ...}.
    const auto readDays = [&](int version, const QString &device) {
        if (!in.take('{'))
            return false;
        if (in.take('}'))
            return true;
        // Made with its first day: a parsed document holds no device without days either.
        QMap<qint64, DayCount> *days = nullptr;
        keys.clear();
        do {
            std::string_view key;
            qint64 reviews = 0;
            qint64 correct = 0;
            if (!in.string(&key) || !in.take(':') || !in.take('[') || !in.number(&reviews)
                || !in.take(',') || !in.number(&correct) || !in.take(']'))
                return false;
            keys.push_back(key);
            const QDate day = QDate::fromString(
                QString::fromUtf8(key.data(), qsizetype(key.size())), Qt::ISODate);
            if (!day.isValid() || correct > reviews || reviews > std::numeric_limits<int>::max()) {
                ++left;
                continue;
            }
            // Two texts of one day: which one a parsed document keeps depends on its order.
            if (!days)
                days = &schedule.m_days[version][device];
            else if (days->contains(day.toJulianDay()))
                return false;
            days->insert(day.toJulianDay(), { int(reviews), int(correct) });
        } while (in.take(','));
        return in.take('}') && allDifferent(keys);
    };
    const auto readDevices = [&]() {
        if (!in.take('{'))
            return false;
        if (in.take('}'))
            return true;
        std::vector<std::string_view> devices;
        do {
            std::string_view key;
            if (!in.string(&key) || !in.take(':') || !in.take('{'))
                return false;
            devices.push_back(key);
            const QString device = QString::fromUtf8(key.data(), qsizetype(key.size()));
            bool seen[2] = {};
            if (!in.take('}')) {
                do {
                    std::string_view versionKey;
                    const int version = in.string(&versionKey) ? versionOfKey(versionKey) : -1;
                    if (version < 0 || seen[version] || !in.take(':') || !readDays(version, device))
                        return false;
                    seen[version] = true;
                } while (in.take(','));
                if (!in.take('}'))
                    return false;
            }
        } while (in.take(','));
        return in.take('}') && allDifferent(devices);
    };

    bool seenFormat = false;
    bool seenCards = false;
    bool seenDays = false;
    if (!in.take('{'))
        return std::nullopt;
    if (!in.take('}')) {
        do {
            std::string_view key;
            if (!in.string(&key) || !in.take(':'))
                return std::nullopt;
            bool read = false;
            if (key == "format" && !seenFormat) {
                qint64 number = 0;
                read = seenFormat = in.number(&number);
            } else if (key == "cards" && !seenCards) {
                read = seenCards = readCardTexts();
            } else if (key == "days" && !seenDays) {
                read = seenDays = readDevices();
            }
            if (!read)
                return std::nullopt;
        } while (in.take(','));
        if (!in.take('}'))
            return std::nullopt;
    }
    if (!in.atEnd())
        return std::nullopt;
    for (Cards &cards : schedule.m_cards)
        cards.settle();
    if (skipped)
        *skipped += left;
    return schedule;
}

} // namespace practice
