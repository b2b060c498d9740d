// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "model/PhraseTable.h"

#include "kit/RegularFile.h"
#include "model/CodeIndex.h"
#include "model/KZORModel.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>

namespace {

// One line as read: where its text and code lie in the table's text, and its weight.
struct Line
{
    // Place of the word in m_text after its move, so one past where the line began; the code
    // starts at start + wordSize.
    qsizetype start = 0;
    quint16 wordSize = 0;
    quint8 codeSize = 0;
    qint64 weight = 0;
};

// A weight is a whole number, at most eighteen digits; a line with anything else is skipped.
std::optional<qint64> weightOf(QStringView text)
{
    // Eighteen digits give at most 999999999999999999, which fits a qint64, so the sum below
    // cannot overflow.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 weight = 0;
    for (const QChar digit : text) {
        if (digit < u'0' || digit > u'9')
            return std::nullopt;
        weight = weight * 10 + (digit.unicode() - u'0');
    }
    return weight;
}

} // namespace

PhraseTable::PhraseTable(const QString &path)
{
    read(path);
}

void PhraseTable::read(const QString &path)
{
    // A bundle without phrases (one built before they were read) simply has none.
    if (path.isEmpty())
        return;
    const kit::RegularFile::Result file = kit::RegularFile::read(path, maxFileSize);
    if (file.status == kit::RegularFile::Status::Missing)
        return;
    if (!file.ok()) {
        KZORModel::printMessage(file.errorString);
        return;
    }
    const QByteArray &bytes = file.bytes;
    // The file is decoded once; each line's text is then moved one place on, over the tab
    // that ends it, so that its code follows it as a record needs.
    m_text = QString::fromUtf8(bytes);
    // The records keep raw pointers into this buffer, so m_text must not be resized or reassigned
    // once they are built.
    QChar *const text = m_text.data();
    const qsizetype size = m_text.size();
    std::vector<Line> lines;
    lines.reserve(size_t(bytes.size() / 16));
    qsizetype begin = 0;
    while (begin < size) {
        QChar *const lineStart = text + begin;
        QChar *lineEnd = std::find(lineStart, text + size, QLatin1Char('\n'));
        const qsizetype next = lineEnd - text + 1;
        const qsizetype start = begin;
        // Set before any of the skips below, so that each `continue` still moves on to the next
        // line. A last line without a newline gives size + 1, which ends the loop.
        begin = next;
        if (lineEnd > lineStart && lineEnd[-1] == QLatin1Char('\r'))
            --lineEnd;
        if (lineEnd == lineStart || *lineStart == QLatin1Char('#'))
            continue;
        QChar *const firstTab = std::find(lineStart, lineEnd, QLatin1Char('\t'));
        // With no first tab the search is not run, as it would start past the end of the line;
        // both tabs then equal lineEnd and the line is skipped.
        QChar *const secondTab
            = firstTab == lineEnd ? lineEnd : std::find(firstTab + 1, lineEnd, QLatin1Char('\t'));
        // The word needs at least two UTF-16 units, and at most 0xFFFF so that its length fits the
        // quint16 of Line.
        if (secondTab == lineEnd || firstTab - lineStart < 2 || firstTab - lineStart > 0xFFFF)
            continue;
        const QStringView code(firstTab + 1, secondTab);
        const std::optional<qint64> weight = weightOf(QStringView(secondTab + 1, lineEnd));
        // Checked before the text is changed. A further tab in the line ends up in the weight
        // column, where weightOf refuses it.
        if (!CodeIndex::isCode(code) || !weight)
            continue;
        const qsizetype wordSize = firstTab - lineStart;
        // The ranges overlap, hence memmove. A two-unit word at 10 has its tab at 12 and its code
        // at 13; moved to 11 and 12 it overwrites the tab and touches the code.
        std::memmove(text + start + 1, lineStart, size_t(wordSize) * sizeof(QChar));
        // Stored in lower case, so that a look-up compares codes as they are.
        for (QChar *letter = firstTab + 1; letter != secondTab; ++letter)
            *letter = QChar(letter->unicode() | 0x20);
        lines.push_back({ start + 1, quint16(wordSize), quint8(code.size()), *weight });
    }

    // The generator writes the lines by code and weight; a file in another order is put in it.
    const auto codeOf = [this](const Line &line) {
        return QStringView(m_text).sliced(line.start + line.wordSize, line.codeSize);
    };
    const auto before = [&codeOf](const Line &a, const Line &b) {
        // By code, then from the highest weight down. withCode() searches by this order and
        // returns its rows in it without sorting again.
        const int order = codeOf(a).compare(codeOf(b));
        return order < 0 || (order == 0 && a.weight > b.weight);
    };
    if (!std::is_sorted(lines.begin(), lines.end(), before))
        std::stable_sort(lines.begin(), lines.end(), before);

    // Sized once and not changed after the read, so the record pointers handed out stay valid as
    // long as the table lives.
    m_records.resize(lines.size());
    m_weights.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        WordRecord &record = m_records[i];
        record.m_text = m_text.constData() + lines[i].start;
        record.m_wordSize = lines[i].wordSize;
        // With a single code, its length is the whole value; withCode() reads it back from the low
        // four bits.
        record.m_codeLengths = lines[i].codeSize;
        record.m_codeCount = 1;
        // Kept in step with m_records: the same index gives a record and its weight.
        m_weights.push_back(lines[i].weight);
    }
}

WordList PhraseTable::withCode(QStringView code) const
{
    if (!CodeIndex::isCode(code))
        return {};
    const QString wanted = code.toString().toLower();
    const auto codeOf = [](const WordRecord &record) {
        return QStringView(record.m_text + record.m_wordSize, record.m_codeLengths & 0xF);
    };
    // equal_range calls the comparison with the record on either side, so the type of the first
    // argument decides which one supplies its code.
    const auto [first, last] = std::equal_range(
        m_records.begin(), m_records.end(), wanted, [&codeOf](const auto &a, const auto &b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, WordRecord>)
                return codeOf(a) < QStringView(b);
            else
                return QStringView(a) < codeOf(b);
        });
    WordList rows;
    rows.reserve(last - first);
    for (auto it = first; it != last; ++it)
        rows.append(&*it);
    return rows;
}

WordList PhraseTable::find(QStringView text) const
{
    // The first call may come from several threads at once on a const table; one builds the index
    // while the others wait.
    std::call_once(m_byTextOnce, [this] {
        m_byText.resize(m_records.size());
        std::iota(m_byText.begin(), m_byText.end(), quint32(0));
        std::stable_sort(m_byText.begin(), m_byText.end(), [this](quint32 a, quint32 b) {
            return m_records[a].wordView() < m_records[b].wordView();
        });
    });
    const auto [first, last] = std::equal_range(
        m_byText.begin(), m_byText.end(), text, [this](const auto &a, const auto &b) {
            // A quint32 is a place in m_records; the other argument is the text looked for.
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, quint32>)
                return m_records[a].wordView() < b;
            else
                return a < m_records[b].wordView();
        });
    WordList rows;
    for (auto it = first; it != last; ++it)
        rows.append(&m_records[*it]);
    // Records of one text lie in code order here, so they are put by weight: codes "ab" with 5 and
    // "cd" with 9 come out as "cd", "ab". Equal weights stay in code order.
    std::stable_sort(
        rows.begin(), rows.end(), [this](WordRef a, WordRef b) { return weight(a) > weight(b); });
    return rows;
}

qsizetype PhraseTable::indexOf(WordRef record) const
{
    // An empty table is ruled out first; a pointer outside the record array gives -1, which
    // weight() turns into 0.
    if (m_records.empty() || record < m_records.data()
        || record >= m_records.data() + m_records.size())
        return -1;
    return record - m_records.data();
}

qint64 PhraseTable::weight(WordRef record) const
{
    const qsizetype index = indexOf(record);
    return index < 0 ? 0 : m_weights[size_t(index)];
}

WordList PhraseTable::byWeight() const
{
    WordList rows;
    rows.reserve(qsizetype(m_records.size()));
    for (const WordRecord &record : m_records)
        rows.append(&record);
    // The sort is stable, so records of equal weight keep their order in m_records.
    std::stable_sort(
        rows.begin(), rows.end(), [this](WordRef a, WordRef b) { return weight(a) > weight(b); });
    return rows;
}
