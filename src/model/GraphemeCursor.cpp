// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "model/GraphemeCursor.h"

#include <QChar>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace search {

// ICU's character break iterator with the text it reads. Making one reads the break rules, so
// each thread keeps one between walks.
struct GraphemeEngine
{
    std::unique_ptr<icu::BreakIterator> iterator;
    UText text = UTEXT_INITIALIZER;

    ~GraphemeEngine() { utext_close(&text); }

    // Null when ICU cannot give a character break iterator (its data missing, say).
    static std::unique_ptr<GraphemeEngine> make()
    {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> iterator(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !iterator)
            return nullptr;
        auto engine = std::make_unique<GraphemeEngine>();
        engine->iterator = std::move(iterator);
        return engine;
    }
};

namespace {

thread_local std::unique_ptr<GraphemeEngine> spareEngine;

// What is known of each BMP code unit: 0 not looked up yet, 1 it stands alone, 2 it does not.
// Filled on first sight; every thread writes the same values.
std::atomic<std::uint8_t> unitKinds[0x10000];

// Whether a code unit is a character of its own between two others of this kind: a code point
// of the plain class that no rule of the break algorithm joins to a neighbour of the same
// class (ideographs, Latin letters, digits, spaces, most punctuation). Most search text is
// made of such units, and they need no trip through the break engine.
bool isPlain(char16_t unit)
{
    std::uint8_t kind = unitKinds[unit].load(std::memory_order_relaxed);
    if (kind == 0) {
        const bool alone = !QChar::isSurrogate(unit)
            && u_getIntPropertyValue(unit, UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER
            && !u_hasBinaryProperty(unit, UCHAR_EXTENDED_PICTOGRAPHIC);
        kind = alone ? 1 : 2;
        unitKinds[unit].store(kind, std::memory_order_relaxed);
    }
    return kind == 1;
}

// Break positions are 32-bit in ICU, and a window of one code unit could not hold a pair.
qsizetype usableWindow(qsizetype window)
{
    return std::clamp<qsizetype>(window, 2, GraphemeCursor::defaultWindow);
}

} // namespace

GraphemeCursor::GraphemeCursor(QStringView text, qsizetype window)
    : m_text(text), m_window(usableWindow(window))
{ }

GraphemeCursor::~GraphemeCursor()
{
    if (m_engine && !spareEngine)
        spareEngine = std::move(m_engine);
}

QStringView GraphemeCursor::next()
{
    const qsizetype size = m_text.size();
    if (m_position >= size)
        return {};

    // Two plain units in a row: the first is a character by itself. The engine, if it was
    // walking, would now be behind, so it starts afresh at the next unit that needs it.
    const char16_t unit = m_text[m_position].unicode();
    if (isPlain(unit) && (m_position + 1 == size || isPlain(m_text[m_position + 1].unicode()))) {
        m_windowLoaded = false;
        return m_text.sliced(m_position++, 1);
    }
    if (m_engineFailed)
        return nextCodePoint();

    for (;;) {
        if (!m_windowLoaded && !loadWindow(m_position))
            return nextCodePoint();
        const int32_t boundary = m_engine->iterator->next();
        const qsizetype end = boundary == icu::BreakIterator::DONE
            ? m_windowEnd
            : m_windowStart + qsizetype(boundary);
        // A window cut off at its greatest length ends where no boundary need be: whether the
        // character goes on depends on what comes after. Walk on from the last true boundary,
        // unless one character fills the whole window.
        if (end >= m_windowEnd && !m_windowEndIsBoundary && m_position > m_windowStart) {
            m_windowLoaded = false;
            continue;
        }
        if (end >= m_windowEnd)
            m_windowLoaded = false;
        const QStringView character = m_text.sliced(m_position, end - m_position);
        m_position = end;
        return character;
    }
}

bool GraphemeCursor::standsAlone(char16_t unit)
{
    return isPlain(unit);
}

QString GraphemeCursor::unicodeVersion()
{
    UVersionInfo version;
    u_getUnicodeVersion(version);
    char text[U_MAX_VERSION_STRING_LENGTH] = {};
    u_versionToString(version, text);
    QString result = QString::fromLatin1(text);
    // ICU leaves out a last ".0"; the Unicode files name three parts.
    while (result.count(u'.') < 2)
        result += u".0"_s;
    return result;
}

// Used only when ICU cannot be used: one code point at a time, so a pair still stays whole.
QStringView GraphemeCursor::nextCodePoint()
{
    qsizetype length = 1;
    if (m_text[m_position].isHighSurrogate() && m_position + 1 < m_text.size()
        && m_text[m_position + 1].isLowSurrogate())
        length = 2;
    const QStringView character = m_text.sliced(m_position, length);
    m_position += length;
    return character;
}

bool GraphemeCursor::loadWindow(qsizetype start)
{
    if (!m_engine) {
        m_engine = spareEngine ? std::move(spareEngine) : GraphemeEngine::make();
        if (!m_engine) {
            m_engineFailed = true;
            return false;
        }
    }

    // The engine gets the text up to the next place where a character surely ends: between
    // two units that stand alone, or the text's end. So it reads no further than it must, and
    // plain text after the window is taken without it again.
    const qsizetype size = m_text.size();
    const auto surelyEndsAt = [this, size](qsizetype i) {
        return i == size || (isPlain(m_text[i - 1].unicode()) && isPlain(m_text[i].unicode()));
    };
    const qsizetype limit = std::min(size, start + m_window);
    qsizetype end = start + 1;
    while (end < limit && !surelyEndsAt(end))
        ++end;
    m_windowEndIsBoundary = surelyEndsAt(end);
    // Nor does a window end between the two halves of a pair: the engine would see a lone
    // surrogate there and could place the last boundary wrongly.
    if (!m_windowEndIsBoundary && m_text[end - 1].isHighSurrogate() && m_text[end].isLowSurrogate()
        && end - 1 > start)
        --end;

    UErrorCode status = U_ZERO_ERROR;
    utext_openUChars(&m_engine->text, m_text.utf16() + start, int64_t(end - start), &status);
    if (U_SUCCESS(status))
        m_engine->iterator->setText(&m_engine->text, status);
    if (U_FAILURE(status)) {
        m_engineFailed = true;
        return false;
    }
    m_engine->iterator->first();
    m_windowStart = start;
    m_windowEnd = end;
    m_windowLoaded = true;
    return true;
}

} // namespace search
