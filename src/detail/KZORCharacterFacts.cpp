// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/KZORCharacterFacts.h"

#include "kit/Bundle.h"
#include "model/KZORModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// The generated file is about half a megabyte; anything far larger is not ours.
constexpr qint64 maxFileSize = qint64(16) * 1024 * 1024;

// The code point that a UTF-8 line starts with, or 0 when it does not start with a whole one.
char32_t firstCodePoint(const char *text, qsizetype size)
{
    // Decodes by hand so that indexing needs no string per line. For the bytes E4 B8 AD the lead
    // gives length 3 and the value 4, the next byte makes it 0x138 and the last 0x4E2D.
    if (size <= 0)
        return 0;
    const auto lead = uchar(text[0]);
    int length = 0;
    char32_t point = 0;
    if (lead < 0x80)
        return lead;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the line counts as no character.
    if (size < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        const auto next = uchar(text[i]);
        // A newline is no continuation byte either, so decoding cannot run on into the next line.
        if ((next & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (next & 0x3F);
    }
    return point;
}

QStringList charactersOf(const QString &run)
{
    // Splits by code point, not by QChar: a character outside the basic plane takes two QChars and
    // must stay one entry. An empty run gives an empty list.
    QStringList characters;
    for (const char32_t c : run.toUcs4())
        characters.append(QString::fromUcs4(&c, 1));
    return characters;
}

} // namespace

const KZORCharacterFactsTable &KZORCharacterFactsTable::shared()
{
    // Read once for the whole run of the program. If the read fails, the empty table stays and no
    // later call tries again.
    static const KZORCharacterFactsTable table(
        kit::Bundle::pathForResource(QStringLiteral("Qelvo_facts"), QStringLiteral("txt")));
    return table;
}

KZORCharacterFactsTable::KZORCharacterFactsTable(const QString &path)
{
    if (path.isEmpty()) {
        KZORModel::printMessage(QStringLiteral("no find facts file"));
        return;
    }
    // A pipe or a device would block or read without end; only a plain file of bounded size.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxFileSize) {
        KZORModel::printMessage(QStringLiteral("facts file is invalid"));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        KZORModel::printMessage(file.errorString());
        return;
    }
    // Asks for one byte more than allowed, so a file that grew after the size check above still
    // shows itself as too large.
    m_text = file.read(maxFileSize + 1);
    if (m_text.size() > maxFileSize) {
        m_text.clear();
        KZORModel::printMessage(QStringLiteral("facts file is invalid"));
        return;
    }

    const char *text = m_text.constData();
    const qsizetype size = m_text.size();
    // Only an estimate of the line count to save reallocations; shorter lines just make the vector
    // grow.
    m_lines.reserve(size_t(size / 24));
    for (qsizetype start = 0; start < size;) {
        const char *end
            = static_cast<const char *>(std::memchr(text + start, '\n', size_t(size - start)));
        // The last line may lack a newline and then ends with the text. Next is past start in both
        // cases, so the loop always advances.
        const qsizetype next = end ? qsizetype(end - text) + 1 : size;
        // Lines starting with # are skipped as comments. A blank line is indexed under its newline
        // character, and facts() turns it down for lack of columns.
        if (text[start] != '#') {
            // Keeps the line's offset rather than a pointer, so m_text must stay unchanged once
            // indexed. The columns are parsed only when facts() asks for them.
            if (const char32_t point = firstCodePoint(text + start, next - start))
                m_lines.emplace_back(point, start);
        }
        start = next;
    }
    // The generator writes the lines in code point order; a file put together by hand need not be.
    std::stable_sort(m_lines.begin(), m_lines.end(),
        [](const auto &a, const auto &b) { return a.first < b.first; });
}

std::optional<KZORCharacterFacts> KZORCharacterFactsTable::facts(QStringView word) const
{
    const QList<uint> points = word.toUcs4();
    if (points.size() != 1)
        return std::nullopt;
    const char32_t point = points.first();
    // When a character has several lines, this finds the one that came first in the file, because
    // the sort was stable.
    const auto at = std::lower_bound(m_lines.begin(), m_lines.end(), point,
        [](const auto &line, char32_t p) { return line.first < p; });
    if (at == m_lines.end() || at->first != point)
        return std::nullopt;

    qsizetype end = m_text.indexOf('\n', at->second);
    if (end < 0)
        end = m_text.size();
    QByteArray line = m_text.sliced(at->second, end - at->second);
    // Accepts files with Windows line ends, whose last column would otherwise keep the carriage
    // return.
    if (line.endsWith('\r'))
        line.chop(1);
    // Empty columns are kept by the split, so a character without readings or other forms still
    // has to have all six. Comparing the whole first column also refuses a line that merely begins
    // with this character.
    const QList<QByteArray> columns = line.split('\t');
    if (columns.size() != 6 || QString::fromUtf8(columns.at(0)) != word)
        return std::nullopt;
    KZORCharacterFacts facts;
    bool levelOk = false;
    bool strokesOk = false;
    facts.level = columns.at(1).toInt(&levelOk);
    facts.strokes = columns.at(2).toInt(&strokesOk);
    // An empty number fails to convert and discards the line, so an unknown level or stroke count
    // has to be written as 0.
    if (!levelOk || !strokesOk || facts.level < 0 || facts.level > 3 || facts.strokes < 0)
        return std::nullopt;
    facts.readings = QString::fromUtf8(columns.at(3)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    facts.simplified = charactersOf(QString::fromUtf8(columns.at(4)));
    facts.traditional = charactersOf(QString::fromUtf8(columns.at(5)));
    // A line that knows nothing still returns a value, one whose isEmpty() is true; nullopt means
    // there is no usable line.
    return facts;
}

// Level 0, like any other number outside 1 to 3, gives an empty string.
QString KZORCharacterFactsTable::levelText(int level)
{
    switch (level) {
    case 1:
        return QCoreApplication::translate("KZORCharacterFacts", "通用规范一级字");
    case 2:
        return QCoreApplication::translate("KZORCharacterFacts", "通用规范二级字");
    case 3:
        return QCoreApplication::translate("KZORCharacterFacts", "通用规范三级字");
    default:
        return {};
    }
}
