// Qelvo: learn and look up Wubi codes.
#include "model/DatasetScanner.h"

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

bool DatasetScanner::string(QString *out)
{
    if (!take('"'))
        return false;
    QChar *const start = m_text;
    while (m_p < m_end) {
        const auto c = static_cast<unsigned char>(*m_p);
        if (c == '"') {
            ++m_p;
            *out = QString::fromRawData(start, m_text - start);
            return true;
        }
        if (c == '\\') {
            if (!escape())
                return false;
            continue;
        }
        if (c < 0x20)
            return false; // control characters must be escaped
        if (c < 0x80) {
            *m_text++ = QChar(char16_t(c));
            ++m_p;
            continue;
        }
        // A multi-byte sequence: only well-formed UTF-8 (no overlong forms, no surrogates,
        // nothing past U+10FFFF) is accepted.
        const auto *b = reinterpret_cast<const unsigned char *>(m_p);
        const auto left = m_end - m_p;
        const auto follows = [b](int i, unsigned char low, unsigned char high) {
            return b[i] >= low && b[i] <= high;
        };
        char32_t u;
        if (c >= 0xC2 && c <= 0xDF && left >= 2 && follows(1, 0x80, 0xBF)) {
            u = char32_t(c & 0x1F) << 6 | (b[1] & 0x3F);
            m_p += 2;
        } else if (c >= 0xE0 && c <= 0xEF && left >= 3
                   && follows(1, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF)
                   && follows(2, 0x80, 0xBF)) {
            u = char32_t(c & 0x0F) << 12 | char32_t(b[1] & 0x3F) << 6 | (b[2] & 0x3F);
            m_p += 3;
        } else if (c >= 0xF0 && c <= 0xF4 && left >= 4
                   && follows(1, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF)
                   && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF)) {
            u = char32_t(c & 0x07) << 18 | char32_t(b[1] & 0x3F) << 12 | char32_t(b[2] & 0x3F) << 6
                | (b[3] & 0x3F);
            m_p += 4;
        } else {
            return false;
        }
        if (QChar::requiresSurrogates(u)) {
            *m_text++ = QChar(QChar::highSurrogate(u));
            *m_text++ = QChar(QChar::lowSurrogate(u));
        } else {
            *m_text++ = QChar(char16_t(u));
        }
    }
    return false; // the text ended inside the string
}

bool DatasetScanner::escape()
{
    if (m_end - m_p < 2)
        return false;
    const char c = m_p[1];
    m_p += 2;
    char16_t unit;
    switch (c) {
    case '"': unit = u'"'; break;
    case '\\': unit = u'\\'; break;
    case '/': unit = u'/'; break;
    case 'b': unit = u'\b'; break;
    case 'f': unit = u'\f'; break;
    case 'n': unit = u'\n'; break;
    case 'r': unit = u'\r'; break;
    case 't': unit = u'\t'; break;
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
