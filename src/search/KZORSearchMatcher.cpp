// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "search/KZORSearchMatcher.h"

#include "search/GraphemeCursor.h"

#include <array>

namespace {

using SearchDict = WordIndex;

// Calls `f` with each user-perceived character of `text`, first to last.
template <typename F> void forEachCharacter(QStringView text, F &&f)
{
    search::GraphemeCursor cursor(text);
    for (QStringView character = cursor.next(); !character.isEmpty(); character = cursor.next())
        f(character);
}

// The dictionary's record for `key`; a null entry counts as missing.
WordRef find(const SearchDict &dict, QStringView key)
{
    return dict.value(key, nullptr);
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
QString phrasePiece(const SearchDict &dict, QStringView character, qsizetype letters)
{
    const WordRef record = find(dict, character);
    if (!record || !record->hasCodes())
        return letters == 1 ? QStringLiteral("Z") : QStringLiteral("ZZ");
    return leadingCharacters(record->codes().back(), letters).toString();
}

void singleWordRows(
    const SearchDict &dict, QStringView text, const KZORSearchMatcher::RowSink &sink)
{
    const auto row = [&](QStringView character) {
        if (const WordRef record = find(dict, character))
            sink(*record);
        else
            sink(WordRecord(character.toString()));
    };
    const qsizetype size = text.size();
    const auto plainAt = [&](qsizetype i) {
        return i == size || search::GraphemeCursor::standsAlone(text[i].unicode());
    };
    // Between two plain units a character surely ends, and nothing before it can join what
    // follows: a unit between such ends is a character, and the text between two such ends
    // splits the same on its own as within the whole.
    for (qsizetype i = 0; i < size;) {
        if (plainAt(i) && plainAt(i + 1)) {
            row(text.sliced(i++, 1));
            continue;
        }
        qsizetype end = i + 1;
        while (end < size && !(plainAt(end - 1) && plainAt(end)))
            ++end;
        forEachCharacter(text.sliced(i, end - i), row);
        i = end;
    }
}

// The pieces of a phrase of two or more characters, by the phrase rule: which characters
// count and how many letters each gives depends on how many there are. Only the first three and
// the last character can take part in the code, so the walk keeps just those and the count.
// Nothing for fewer than two characters; `count` gets the number of characters.
QList<KZORSearchMatcher::PhrasePiece> rulePieces(
    const SearchDict &dict, QStringView text, qsizetype *count)
{
    std::array<QStringView, 3> leading;
    QStringView last;
    *count = 0;
    forEachCharacter(text, [&](QStringView character) {
        if (*count < qsizetype(leading.size()))
            leading[size_t(*count)] = character;
        last = character;
        ++*count;
    });
    QList<std::pair<QStringView, qsizetype>> asked;
    if (*count == 2)
        asked = { { leading[0], 2 }, { last, 2 } };
    else if (*count == 3)
        asked = { { leading[0], 1 }, { leading[1], 1 }, { leading[2], 2 } };
    else if (*count > 3)
        asked = { { leading[0], 1 }, { leading[1], 1 }, { leading[2], 1 }, { last, 1 } };
    QList<KZORSearchMatcher::PhrasePiece> pieces;
    for (const auto &[character, letters] : std::as_const(asked)) {
        const WordRef record = find(dict, character);
        pieces.append({ character.toString(), letters, phrasePiece(dict, character, letters),
            record && record->hasCodes() });
    }
    return pieces;
}

void phraseRows(const SearchDict &dict, QStringView text, const KZORSearchMatcher::RowSink &sink)
{
    qsizetype count = 0;
    const QList<KZORSearchMatcher::PhrasePiece> pieces = rulePieces(dict, text, &count);
    if (count == 0)
        return;
    if (count == 1) {
        if (const WordRef record = find(dict, text))
            sink(*record);
        else
            sink(WordRecord(text.toString()));
        return;
    }
    QString code;
    for (const KZORSearchMatcher::PhrasePiece &piece : pieces)
        code += piece.letters;
    sink(WordRecord(text.toString(), { code }));
}

} // namespace

KZORSearchMatcher::KZORSearchMatcher(const KZORModel &model, QObject *parent)
    : QObject(parent), m_model(model)
{ }

void KZORSearchMatcher::refreshSearch(const QString &text)
{
    if (text.isEmpty())
        setRows({});
    else if (m_isSingleWord)
        searchSingleWords(text);
    else
        searchPhrase(text);
}

void KZORSearchMatcher::searchSingleWords(const QString &text)
{
    QList<WordRecord> rows;
    singleWordRows(
        m_model.searchDict(m_is86Word), text, [&rows](const WordRecord &row) { rows.append(row); });
    setRows(std::move(rows));
}

void KZORSearchMatcher::searchPhrase(const QString &text)
{
    QList<WordRecord> rows;
    phraseRows(
        m_model.searchDict(m_is86Word), text, [&rows](const WordRecord &row) { rows.append(row); });
    setRows(std::move(rows));
}

void KZORSearchMatcher::matchRows(const QString &text, const RowSink &sink) const
{
    matchRows(QStringView(text), sink);
}

void KZORSearchMatcher::matchRows(QStringView text, const RowSink &sink) const
{
    const SearchDict &dict = m_model.searchDict(m_is86Word);
    if (m_isSingleWord)
        singleWordRows(dict, text, sink);
    else
        phraseRows(dict, text, sink);
}

QList<KZORSearchMatcher::PhrasePiece> KZORSearchMatcher::phrasePieces(
    const KZORModel &model, QStringView text, bool is86)
{
    qsizetype count = 0;
    return rulePieces(model.searchDict(is86), text, &count);
}

void KZORSearchMatcher::setRows(QList<WordRecord> rows)
{
    m_searchArray = std::move(rows);
    Q_EMIT reloadRequested();
}
