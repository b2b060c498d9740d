// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "search/KZORSearchMatcher.h"

#include "model/GraphemeCursor.h"
#include "model/PhraseRule.h"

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

void phraseRows(const SearchDict &dict, QStringView text, const KZORSearchMatcher::RowSink &sink)
{
    if (text.isEmpty())
        return;
    const QList<phrases::Piece> pieces = phrases::pieces(dict, text);
    if (pieces.isEmpty()) {
        // One character.
        if (const WordRef record = find(dict, text))
            sink(*record);
        else
            sink(WordRecord(text.toString()));
        return;
    }
    QString code;
    for (const phrases::Piece &piece : pieces)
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

void KZORSearchMatcher::setRows(QList<WordRecord> rows)
{
    m_searchArray = std::move(rows);
    Q_EMIT reloadRequested();
}
