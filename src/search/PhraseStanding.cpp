// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "search/PhraseStanding.h"

#include "search/KZORSearchMatcher.h"

namespace search {

QString PhraseStanding::mark() const
{
    return isInTable() ? QStringLiteral("词库") : QStringLiteral("按规则");
}

// A difference found by phraseStanding() takes precedence. Otherwise there is something to say
// only when the table holds two or more codes, and the result is empty below that.
QString PhraseStanding::note() const
{
    if (differs())
        return difference;
    if (tableCodes.size() < 2)
        return {};
    QStringList others;
    for (const QString &code : tableCodes) {
        // Compared as stored, before upper-casing, so the code the rule already gives is not
        // listed as another one.
        if (code != ruleCode)
            others.append(code.toUpper());
    }
    return QStringLiteral("词库另有编码 ") + others.join(QLatin1Char(' '));
}

// Fills ruleCode and tableCodes first, since differs() is asked about the finished pair; the
// explanation is put together only when it says yes.
PhraseStanding phraseStanding(const KZORModel &model, QStringView text, bool is86)
{
    PhraseStanding standing;
    standing.text = text.toString();
    const QList<KZORSearchMatcher::PhrasePiece> pieces
        = KZORSearchMatcher::phrasePieces(model, text, is86);
    for (const KZORSearchMatcher::PhrasePiece &piece : pieces)
        standing.ruleCode += piece.letters;
    // Each matching record adds its first code alone, in the order find() gives them; the first of
    // these is the one compared below.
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
    for (const KZORSearchMatcher::PhrasePiece &piece : pieces)
        asked += piece.asked;
    QStringList parts;
    // With two pieces asking 2 letters each, a table code ABCD is cut into AB and CD; against a
    // rule code ABCE only the second piece is reported, as CD beside CE.
    if (asked == table.size()) {
        qsizetype at = 0;
        for (const KZORSearchMatcher::PhrasePiece &piece : pieces) {
            const QString taken = table.mid(at, piece.asked);
            at += piece.asked;
            const QString built = piece.letters.toUpper();
            if (taken == built)
                continue;
            parts.append(piece.coded
                    ? QStringLiteral("「%1」词库取 %2，规则取 %3")
                          .arg(piece.character, taken, built)
                    : QStringLiteral("「%1」没有编码，词库取 %2").arg(piece.character, taken));
        }
    }
    standing.difference = QStringLiteral("词库编码 %1 与规则编码 %2 不同").arg(table, rule);
    // Without parts, as when the lengths differ, the sentence names just the two whole codes.
    if (!parts.isEmpty())
        standing.difference += QStringLiteral("：") + parts.join(QStringLiteral("；"));
    standing.difference += QStringLiteral("。打字用词库编码。");
    return standing;
}

// Table codes win over the rule: several records of the same text become one row with the first
// code of each. Otherwise the matcher answers in phrase mode, and if it hands over no row, the
// record made from the text alone is returned.
WordRecord typedRecord(const KZORModel &model, QStringView text, bool is86)
{
    if (!KZORSearchMatcher::phrasePieces(model, text, is86).isEmpty()) {
        const WordList table = model.phrases(is86).find(text);
        if (!table.isEmpty()) {
            QStringList codes;
            for (WordRef record : table)
                codes.append(record->codes().front());
            return WordRecord(text.toString(), codes);
        }
    }
    KZORSearchMatcher matcher(model);
    matcher.setIs86Word(is86);
    matcher.setSingleWord(false);
    WordRecord row(text.toString());
    matcher.matchRows(text, [&row](const WordRecord &found) { row = found; });
    return row;
}

} // namespace search
