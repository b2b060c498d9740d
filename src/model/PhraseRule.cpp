// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "model/PhraseRule.h"

#include "model/GraphemeCursor.h"

#include <array>
#include <utility>

namespace phrases {

namespace {

// Calls `f` with each user-perceived character of `text`, first to last.
template <typename F> void forEachCharacter(QStringView text, F &&f)
{
    search::GraphemeCursor cursor(text);
    for (QStringView character = cursor.next(); !character.isEmpty(); character = cursor.next())
        f(character);
}

// The first `count` characters of `code`, or the whole code when it is shorter.
QStringView leadingCharacters(QStringView code, qsizetype count)
{
    qsizetype taken = 0;
    qsizetype length = 0;
    forEachCharacter(code, [&](QStringView character) {
        if (taken < count) {
            ++taken;
            length += character.size();
        }
    });
    return code.first(length);
}

// One piece of a phrase code: `letters` letters of the character's last code. A character
// without any code cannot give letters, so it gets the placeholder like an unknown one.
QString piece(const WordIndex &dict, QStringView character, qsizetype letters)
{
    const WordRef record = dict.value(character, nullptr);
    if (!record || !record->hasCodes())
        return letters == 1 ? QStringLiteral("Z") : QStringLiteral("ZZ");
    return leadingCharacters(record->codes().back(), letters).toString();
}

} // namespace

QList<Piece> pieces(const WordIndex &dict, QStringView text)
{
    // Only the first three and the last character can take part in the code, so the walk
    // keeps just those and the count.
    std::array<QStringView, 3> leading;
    QStringView last;
    qsizetype count = 0;
    forEachCharacter(text, [&](QStringView character) {
        if (count < qsizetype(leading.size()))
            leading[size_t(count)] = character;
        last = character;
        ++count;
    });
    QList<std::pair<QStringView, qsizetype>> asked;
    if (count == 2)
        asked = { { leading[0], 2 }, { last, 2 } };
    else if (count == 3)
        asked = { { leading[0], 1 }, { leading[1], 1 }, { leading[2], 2 } };
    else if (count > 3)
        asked = { { leading[0], 1 }, { leading[1], 1 }, { leading[2], 1 }, { last, 1 } };
    QList<Piece> parts;
    for (const auto &[character, letters] : std::as_const(asked)) {
        const WordRef record = dict.value(character, nullptr);
        parts.append({ character.toString(), letters, piece(dict, character, letters),
            record && record->hasCodes() });
    }
    return parts;
}

QList<Piece> pieces(const KZORModel &model, QStringView text, bool is86)
{
    return pieces(model.searchDict(is86), text);
}

QString Standing::mark() const
{
    return isInTable() ? QStringLiteral("词库") : QStringLiteral("按规则");
}

QString Standing::note() const
{
    if (differs())
        return difference;
    if (tableCodes.size() < 2)
        return {};
    QStringList others;
    for (const QString &code : tableCodes) {
        if (code != ruleCode)
            others.append(code.toUpper());
    }
    return QStringLiteral("词库另有编码 ") + others.join(QLatin1Char(' '));
}

Standing standing(const KZORModel &model, QStringView text, bool is86)
{
    Standing standing;
    standing.text = text.toString();
    const QList<Piece> parts = pieces(model, text, is86);
    for (const Piece &piece : parts)
        standing.ruleCode += piece.letters;
    for (WordRef record : model.phrases(is86).find(text))
        standing.tableCodes.append(record->codes().front());
    if (!standing.differs())
        return standing;

    // The table's code is cut where the rule's pieces end, so that each character shows what
    // the table takes of it beside what the rule takes; a code of another length is the table's
    // own.
    const QString table = standing.tableCodes.front().toUpper();
    const QString rule = standing.ruleCode.toUpper();
    qsizetype asked = 0;
    for (const Piece &piece : parts)
        asked += piece.asked;
    QStringList told;
    if (asked == table.size()) {
        qsizetype at = 0;
        for (const Piece &piece : parts) {
            const QString taken = table.mid(at, piece.asked);
            at += piece.asked;
            const QString built = piece.letters.toUpper();
            if (taken == built)
                continue;
            told.append(piece.coded
                    ? QStringLiteral("「%1」词库取 %2，规则取 %3")
                          .arg(piece.character, taken, built)
                    : QStringLiteral("「%1」没有编码，词库取 %2").arg(piece.character, taken));
        }
    }
    standing.difference = QStringLiteral("词库编码 %1 与规则编码 %2 不同").arg(table, rule);
    if (!told.isEmpty())
        standing.difference += QStringLiteral("：") + told.join(QStringLiteral("；"));
    standing.difference += QStringLiteral("。打字用词库编码。");
    return standing;
}

WordRecord typedRecord(const KZORModel &model, QStringView text, bool is86)
{
    const QList<Piece> parts = pieces(model, text, is86);
    if (parts.isEmpty()) {
        // One character (or none): the dataset's record, or the text without codes.
        if (const WordRef record = model.record(text, is86); record && !text.isEmpty())
            return *record;
        return WordRecord(text.toString());
    }
    const WordList table = model.phrases(is86).find(text);
    QStringList codes;
    for (WordRef record : table)
        codes.append(record->codes().front());
    if (codes.isEmpty()) {
        QString code;
        for (const Piece &part : parts)
            code += part.letters;
        codes.append(code);
    }
    return WordRecord(text.toString(), codes);
}

} // namespace phrases
