// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "RootTable.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

// The columns we need, as the header names them (compared case-insensitively).
enum Column { KeyColumn, RegionColumn, Name86Column, Verse86Column, Name98Column, Verse98Column };
// Indexed by Column, so the order here and the order of the enumerators must stay the same.
// parse() stores the place of name c in columnAt[c] and later reads cells through
// columnAt[KeyColumn] and the like.
constexpr std::array<const char *, 6> kColumnNames = {
    "key",
    "region",
    "86 key name",
    "86 mnemonic",
    "98 key name",
    "98 mnemonic",
};

// The outer pipes of a table line are optional, so any line with a pipe counts.
bool isTableLine(const QString &line)
{
    return line.contains(QLatin1Char('|'));
}

// Splits "| a | b \| c |" into {"a", "b | c"}: the outer pipes are optional, "\|" is a pipe.
QStringList splitRow(const QString &line)
{
    QString row = line.trimmed();
    QStringList cells;
    QString cell;
    bool escaped = false;
    // A backslash is held back until the next character shows whether it escaped a pipe. For "| a
    // | b \| c |" the pass leaves "", " a ", " b | c " and, after the append below, a final "";
    // the empty ends come from the outer pipes and are dropped.
    for (const QChar c : row) {
        if (escaped) {
            // A backslash before anything but a pipe is ordinary text, so both characters are
            // kept.
            if (c != QLatin1Char('|'))
                cell += QLatin1Char('\\');
            cell += c;
            escaped = false;
        } else if (c == QLatin1Char('\\')) {
            escaped = true;
        } else if (c == QLatin1Char('|')) {
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    if (escaped)
        cell += QLatin1Char('\\');
    cells << cell;
    if (row.startsWith(QLatin1Char('|')))
        cells.removeFirst();
    if (row.endsWith(QLatin1Char('|')) && !row.endsWith(QLatin1String("\\|")))
        cells.removeLast();
    for (QString &c : cells) {
        c = c.trimmed();
        // Emphasis or code marks around a whole cell are decoration, not content.
        static const QRegularExpression decoration(QStringLiteral("^(\\*\\*|\\*|`)(.+)\\1$"));
        // Peels one layer, so "**Key**" still matches the column name "Key". The back-reference
        // demands the same mark at both ends.
        const QRegularExpressionMatch match = decoration.match(c);
        if (match.hasMatch())
            c = match.captured(2).trimmed();
    }
    return cells;
}

bool isSeparatorRow(const QStringList &cells)
{
    static const QRegularExpression rule(QStringLiteral("^:?-{3,}:?$"));
    // The loop below would accept an empty list, and a line holding just "|" splits into one.
    if (cells.isEmpty())
        return false;
    for (const QString &cell : cells) {
        if (!rule.match(cell).hasMatch())
            return false;
    }
    return true;
}

// "—", "–", "-" or nothing: the key has no such entry.
bool isNone(const QString &cell)
{
    return cell.isEmpty() || cell == QStringLiteral("—") || cell == QStringLiteral("–")
        || cell == QStringLiteral("-");
}

QString lineRef(int index)
{
    // Takes a 0-based index into the split lines and prints the 1-based number an editor shows.
    return QStringLiteral("line %1").arg(index + 1);
}

} // namespace

std::optional<RootTable> RootTable::parse(const QString &markdown, QString *error)
{
    // Failures return through here, so the message is set together with the empty result; a null
    // error pointer drops the message.
    auto fail = [error](const QString &message) -> std::optional<RootTable> {
        if (error)
            *error = message;
        return std::nullopt;
    };

    // Empty lines are kept by the split, so an index into lines still maps to the line number in
    // the source text.
    QStringList lines = markdown.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }

    // The header: the first table line that names every column we need.
    std::array<qsizetype, 6> columnAt {};
    qsizetype headerCells = 0;
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size() && header < 0; ++i) {
        if (!isTableLine(lines.at(i)))
            continue;
        const QStringList cells = splitRow(lines.at(i));
        bool complete = true;
        for (std::size_t c = 0; c < kColumnNames.size() && complete; ++c) {
            // Clears what an earlier, incomplete candidate line may have left. The search stops at
            // the first name not found, so a pipe in ordinary prose costs little and is passed
            // over.
            columnAt[c] = -1;
            for (qsizetype k = 0; k < cells.size(); ++k) {
                // There is no break, so if a name appears twice in the header the last one is
                // used.
                if (cells.at(k).compare(QLatin1String(kColumnNames[c]), Qt::CaseInsensitive) == 0)
                    columnAt[c] = k;
            }
            complete = columnAt[c] >= 0;
        }
        if (complete) {
            header = i;
            headerCells = cells.size();
        }
    }
    if (header < 0) {
        return fail(QStringLiteral("no root table: no table header names the columns Key, "
                                   "Region, 86 key name, 86 mnemonic, 98 key name, 98 mnemonic"));
    }
    if (header + 1 >= lines.size() || !isSeparatorRow(splitRow(lines.at(header + 1))))
        return fail(lineRef(header + 1) + QStringLiteral(": the table header has no |---| line"));

    static const QRegularExpression regionCode(QStringLiteral("^([1-5])([1-5])$"));
    // For each letter, the index of the line that defined it, or -1 while unseen. It serves both
    // the duplicate check in the loop and the search for missing letters after it.
    std::array<qsizetype, 26> rowOf;
    rowOf.fill(-1);
    RootTable table;
    // The table ends at the first line without a pipe, so rows after a blank line are not read.
    for (qsizetype i = header + 2; i < lines.size() && isTableLine(lines.at(i)); ++i) {
        const QStringList cells = splitRow(lines.at(i));
        const QString where = lineRef(i) + QStringLiteral(": ");
        // Checked before any cell is read, because the positions in columnAt are valid only for a
        // row as wide as the header.
        if (cells.size() != headerCells) {
            return fail(where
                + QStringLiteral("expected %1 cells, found %2").arg(headerCells).arg(cells.size()));
        }
        const QString keyCell = cells.at(columnAt[KeyColumn]).toUpper();
        if (keyCell.size() != 1 || keyCell.at(0) < QLatin1Char('A')
            || keyCell.at(0) > QLatin1Char('Z')) {
            return fail(where
                + QStringLiteral("key \"%1\" is not a letter A to Z")
                      .arg(cells.at(columnAt[KeyColumn])));
        }
        KeyRoots key;
        key.letter = keyCell.at(0);
        // The range check above keeps this within 0 to 25; for example D gives 3.
        const int index = key.letter.unicode() - u'A';
        if (rowOf[index] >= 0) {
            return fail(where
                + QStringLiteral("key %1 already has a row on %2")
                      .arg(key.letter)
                      .arg(lineRef(rowOf[index])));
        }
        rowOf[index] = i;

        const QString region = cells.at(columnAt[RegionColumn]);
        if (!isNone(region)) {
            // A code such as "23" becomes region 2, position 3. An empty or dashed cell skips this
            // and leaves both at 0, which marks a key without roots.
            const QRegularExpressionMatch match = regionCode.match(region);
            if (!match.hasMatch()) {
                return fail(where
                    + QStringLiteral("key %1: region \"%2\" is not two digits 1 to 5")
                          .arg(key.letter)
                          .arg(region));
            }
            key.region = match.captured(1).toInt();
            key.position = match.captured(2).toInt();
        }
        // Turns the dash markers into an empty string, so the checks below need to test only for
        // emptiness.
        auto entry = [&cells](int column) {
            const QString &text = cells.at(column);
            return isNone(text) ? QString() : text;
        };
        key.keyName86 = entry(columnAt[Name86Column]);
        key.mnemonic86 = entry(columnAt[Verse86Column]);
        key.keyName98 = entry(columnAt[Name98Column]);
        key.mnemonic98 = entry(columnAt[Verse98Column]);
        // A key in a region carries roots, so it needs its key name in both versions; every
        // key, the learning key too, needs its verse or caption.
        const bool hasRoots = key.region > 0;
        // Holds the first missing entry in the order tested; one row reports one fault.
        const char *absent = nullptr;
        if (hasRoots && key.keyName86.isEmpty())
            absent = "86 key name";
        else if (key.mnemonic86.isEmpty())
            absent = "86 mnemonic";
        else if (hasRoots && key.keyName98.isEmpty())
            absent = "98 key name";
        else if (key.mnemonic98.isEmpty())
            absent = "98 mnemonic";
        if (absent) {
            return fail(where
                + QStringLiteral("key %1 has no %2").arg(key.letter).arg(QLatin1String(absent)));
        }
        table.m_keys << key;
    }

    // Unlike the row faults, which stop at the first, the letters without a row are gathered into
    // one message.
    QStringList missing;
    for (int index = 0; index < 26; ++index) {
        if (rowOf[index] < 0)
            missing << QString(QChar(u'A' + index));
    }
    if (!missing.isEmpty()) {
        return fail(QStringLiteral("the root table has no row for key %1")
                        .arg(missing.join(QStringLiteral(", "))));
    }
    // Rows may come in any order in the Markdown. With duplicates and gaps ruled out there are
    // exactly 26, so after sorting A is at 0 and Z at 25, which key() relies on.
    std::sort(table.m_keys.begin(), table.m_keys.end(),
        [](const KeyRoots &a, const KeyRoots &b) { return a.letter < b.letter; });
    return table;
}

const KeyRoots &RootTable::key(QChar letter) const
{
    // The letter must be upper case: "a" would give index 32, beyond the 26 rows. The reference
    // points into this table and must not outlive it.
    return m_keys.at(letter.unicode() - u'A');
}
