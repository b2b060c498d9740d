// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "DatasetBuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>

namespace dataset {

namespace {

// Turns Rime code tables and Unihan data files into sorted lists and then into the bytes of the
// output files, without touching the disk itself. readTable and readUnihan parse line by line and
// report failures with a line number; frequencies and listLevels reduce their results to lookups
// by character. buildVersion needs those two lookups besides the table rows, because they decide
// the order of its words. buildPhrases works from the table rows alone. The text writers keep the
// order of the lists they get, except factsText, which sorts by code point. The two checks for
// characters and codes below decide which rows count, so changing one shifts several outputs at
// once.
bool isCodedCharacter(const QString &text)
{
    // Both blocks lie in the Basic Multilingual Plane, so one such character is one UTF-16 unit.
    if (text.size() != 1)
        return false;
    const char16_t c = text.at(0).unicode();
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF);
}

// The empty test is needed because all_of is true for an empty range. The letter z falls outside
// the range, so "abcy" passes while "abcz" and "abcde" do not.
bool isCode(const QString &code)
{
    return !code.isEmpty() && code.size() <= 4
        && std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'a' && c <= u'y'; });
}

QByteArray jsonString(const QString &text)
{
    // QJsonDocument writes a correctly escaped string; only the surrounding array is cut away.
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    // For 国 the compact array is ["国"]; starting at byte 1 and taking two bytes less than the
    // whole drops just the two brackets and keeps the quotes.
    return array.mid(1, array.size() - 2);
}

// "U+570B" → 國; an empty string for anything else.
QString characterOf(const QByteArray &field)
{
    // Six to eight bytes means "U+" with four to six digits after it.
    if (!field.startsWith("U+") || field.size() < 6 || field.size() > 8)
        return {};
    bool ok = false;
    const uint point = field.mid(2).toUInt(&ok, 16);
    // Surrogate values are halves of a UTF-16 pair and not characters of their own, so they are
    // refused along with numbers beyond the Unicode range.
    if (!ok || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return {};
    const char32_t c = point;
    // A point above 0xFFFF becomes two UTF-16 units, so the result can have size 2 though it is
    // one character.
    return QString::fromUcs4(&c, 1);
}

// The characters of a variant field ("U+56FD U+5E72<kSource"), `self` left out, each once.
QStringList variantsOf(const QByteArray &value, const QString &self)
{
    QStringList forms;
    for (const QByteArray &part : value.split(' ')) {
        // In "U+5E72<kSource" the mark is at index 6, so the first six bytes, "U+5E72", are
        // parsed. A part without a mark is parsed whole, and an unreadable or empty part is
        // skipped without an error.
        const qsizetype source = part.indexOf('<');
        const QString form = characterOf(source < 0 ? part : part.left(source));
        if (!form.isEmpty() && form != self && !forms.contains(form))
            forms.append(form);
    }
    return forms;
}

} // namespace

int CharacterFacts::level() const
{
    if (listNumber >= 1 && listNumber <= 3500)
        return 1;
    if (listNumber > 3500 && listNumber <= 6500)
        return 2;
    if (listNumber > 6500 && listNumber <= 8105)
        return 3;
    // Reached by the default number 0 as well as by numbers above 8105.
    return 0;
}

// Facts are added to entries that may already exist, so several files can be read one after
// another into the same hash. On an error the entries from earlier lines stay in it, so a caller
// must not take a failed read as leaving the hash unchanged.
bool readUnihan(const QByteArray &text, QHash<QString, CharacterFacts> *facts, QString *error)
{
    int lineNumber = 0;
    for (QByteArray line : text.split('\n')) {
        // Counted before blank and comment lines are skipped, so that the number in an error
        // message matches the one an editor shows.
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype firstTab = line.indexOf('\t');
        // Without the check, a missing first tab (-1) would make this search start at 0.
        const qsizetype secondTab = firstTab < 0 ? -1 : line.indexOf('\t', firstTab + 1);
        const QString character = firstTab < 0 ? QString() : characterOf(line.left(firstTab));
        if (character.isEmpty() || secondTab < 0) {
            *error = QStringLiteral("line %1: not a Unihan line").arg(lineNumber);
            return false;
        }
        // For "U+4E00<tab>kTotalStrokes<tab>1" the tabs are at 6 and 20, so the field is the 13
        // bytes from index 7 and the value starts at 21.
        const QByteArray field = line.sliced(firstTab + 1, secondTab - firstTab - 1);
        const QByteArray value = line.sliced(secondTab + 1);
        // The first value of a field is the mainland one where the sources differ.
        const QByteArray first
            = value.left(value.indexOf(' ') < 0 ? value.size() : value.indexOf(' '));
        if (field == "kTGH") {
            // "2013:1234": the list's year and the character's number in it.
            const qsizetype colon = first.indexOf(':');
            (*facts)[character].listNumber = first.sliced(colon + 1).toInt();
        } else if (field == "kTotalStrokes") {
            (*facts)[character].strokes = first.toInt();
        } else if (field == "kMandarin") {
            (*facts)[character].readings
                = QString::fromUtf8(value).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        } else if (field == "kSimplifiedVariant") {
            (*facts)[character].simplified = variantsOf(value, character);
        } else if (field == "kTraditionalVariant") {
            (*facts)[character].traditional = variantsOf(value, character);
        }
    }
    return true;
}

QHash<QString, int> listLevels(const QHash<QString, CharacterFacts> &facts)
{
    QHash<QString, int> levels;
    for (auto it = facts.cbegin(); it != facts.cend(); ++it) {
        // Level 0 is not stored, so a character missing from the result is one outside the list;
        // buildVersion relies on the lookup giving 0 for it.
        if (const int level = it->level())
            levels.insert(it.key(), level);
    }
    return levels;
}

std::optional<QList<TableRow>> readTable(const QByteArray &text, QString *error)
{
    QList<TableRow> rows;
    bool inBody = false;
    int lineNumber = 0;
    for (QByteArray line : text.split('\n')) {
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        if (!inBody) {
            // The marker must be the whole line. It is consumed here, so rows start on the line
            // after it, and header lines are never checked for columns.
            inBody = line == "...";
            continue;
        }
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> columns = line.split('\t');
        if (columns.size() < 2 || columns.at(0).isEmpty() || columns.at(1).isEmpty()) {
            *error = QStringLiteral("line %1: a row needs a text and a code").arg(lineNumber);
            return std::nullopt;
        }
        TableRow row;
        row.text = QString::fromUtf8(columns.at(0));
        row.code = QString::fromUtf8(columns.at(1));
        // A weight that does not parse leaves hasWeight false and the weight 0, just like a
        // missing column, and the row is still kept.
        if (columns.size() > 2)
            row.weight = columns.at(2).toDouble(&row.hasWeight);
        rows.append(row);
    }
    if (!inBody) {
        *error = QStringLiteral("no \"...\" line ends the table header");
        return std::nullopt;
    }
    return rows;
}

QHash<QString, double> frequencies(const QList<TableRow> &rows)
{
    QHash<QString, double> result;
    for (const TableRow &row : rows) {
        if (!isCodedCharacter(row.text) || !isCode(row.code) || !row.hasWeight || row.weight <= 0)
            continue;
        // A new entry starts at 0, and only positive weights get this far. A character listed
        // under two codes with weights 30 and 80 ends up with 80.
        double &f = result[row.text];
        f = std::max(f, row.weight);
    }
    return result;
}

QList<Word> buildVersion(const QList<TableRow> &rows, const QHash<QString, double> &frequency,
    const QHash<QString, int> &level)
{
    // One code of one character while the table is being gathered; its weight serves to order
    // codes of equal length and is not carried into the finished word.
    struct Code
    {
        QString code;
        double weight;
        qsizetype row;
    };
    struct Character
    {
        QString text;
        QList<Code> codes;
        qsizetype firstRow;
    };

    QList<Character> characters;
    QHash<QString, qsizetype> characterIndex;
    // Filled over the whole table before any code is dropped, since a later row can still take a
    // short code from an earlier character.
    QHash<QString, qsizetype> firstForCode; // code → row of the character that comes up first
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TableRow &row = rows.at(i);
        if (!isCodedCharacter(row.text) || !isCode(row.code))
            continue;
        const auto best = firstForCode.constFind(row.code);
        // The strict comparison keeps the earlier row on a tie. Rows without a weight take part
        // with 0.
        if (best == firstForCode.cend() || rows.at(*best).weight < row.weight)
            firstForCode.insert(row.code, i);

        auto at = characterIndex.constFind(row.text);
        if (at == characterIndex.cend()) {
            at = characterIndex.insert(row.text, characters.size());
            characters.append({ row.text, {}, i });
        }
        // The reference points into the list, so nothing may be appended to that list while it is
        // in use.
        Character &character = characters[*at];
        const auto same = std::find_if(character.codes.begin(), character.codes.end(),
            [&](const Code &c) { return c.code == row.code; });
        // A repeated code keeps its first place and takes the higher weight.
        if (same == character.codes.end())
            character.codes.append({ row.code, row.weight, i });
        else
            same->weight = std::max(same->weight, row.weight);
    }

    struct Ranked
    {
        Word word;
        int rank; // the standard list's level; 4 for a character outside it
        std::optional<double> frequency;
        qsizetype firstRow;
    };
    QList<Ranked> ranked;
    ranked.reserve(characters.size());
    for (Character &character : characters) {
        // Measured over all codes before any is dropped. At least one code has this length and is
        // kept, so no word ends up without codes, which the final sort needs when it reads the
        // last one.
        qsizetype fullLength = 0;
        for (const Code &c : std::as_const(character.codes))
            fullLength = std::max(fullLength, c.code.size());
        QList<Code> kept;
        for (const Code &c : std::as_const(character.codes)) {
            const bool isFull = c.code.size() == fullLength;
            // Texts are compared, not row numbers, because the winning row may be another listing
            // of the same character. If A has "a" at 10 and "abcd" at 5, and B has "a" at 20, B
            // comes up first for "a" and A keeps only "abcd".
            const bool comesUpFirst = rows.at(firstForCode.value(c.code)).text == character.text;
            if (isFull || comesUpFirst)
                kept.append(c);
        }
        // Shorter codes first; among codes of one length the more used one later, so that the
        // last code is the character's main full code.
        std::stable_sort(kept.begin(), kept.end(), [](const Code &a, const Code &b) {
            if (a.code.size() != b.code.size())
                return a.code.size() < b.code.size();
            return a.weight < b.weight;
        });
        // A character missing from the hash gives 0 and so gets rank 4, behind the three levels.
        const int listLevel = level.value(character.text);
        Ranked r { { character.text, {} }, listLevel >= 1 && listLevel <= 3 ? listLevel : 4,
            std::nullopt, character.firstRow };
        for (const Code &c : std::as_const(kept))
            r.word.codes.append(c.code);
        const auto f = frequency.constFind(character.text);
        if (f != frequency.cend())
            r.frequency = *f;
        ranked.append(std::move(r));
    }

    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        // Once this test is passed, either both have a frequency or neither has, so the next one
        // may read b's value after checking only a's.
        if (a.frequency.has_value() != b.frequency.has_value())
            return a.frequency.has_value();
        if (a.frequency && *a.frequency != *b.frequency)
            return *a.frequency > *b.frequency;
        if (a.word.codes.last() != b.word.codes.last())
            return a.word.codes.last() < b.word.codes.last();
        return a.firstRow < b.firstRow;
    });

    QList<Word> words;
    words.reserve(ranked.size());
    // The words are moved out, so the ranked list must not be read after this loop.
    for (Ranked &r : ranked)
        words.append(std::move(r.word));
    return words;
}

QByteArray datasetJson(const QList<Word> &words86, const QList<Word> &words98)
{
    // Written by hand rather than through QJsonObject, which would sort the words by key and
    // lose the frequency order.
    QByteArray out;
    out.reserve(qsizetype(2) * 1024 * 1024);
    // The name goes out unescaped, so it must be plain text without quotes or backslashes. Commas
    // are written before an entry rather than after it, so none trails, and an empty list still
    // gives a valid object.
    const auto writeVersion = [&out](const char *name, const QList<Word> &words) {
        out += '"';
        out += name;
        out += "\":{";
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (i > 0)
                out += ',';
            out += '\n';
            out += jsonString(words.at(i).text);
            out += ":[";
            for (qsizetype j = 0; j < words.at(i).codes.size(); ++j) {
                if (j > 0)
                    out += ',';
                out += jsonString(words.at(i).codes.at(j));
            }
            out += ']';
        }
        out += "\n}";
    };
    out += '{';
    writeVersion("86", words86);
    out += ",\n";
    writeVersion("98", words98);
    out += "}\n";
    return out;
}

QByteArray factsText(const QList<Word> &words86, const QList<Word> &words98,
    const QHash<QString, CharacterFacts> &facts)
{
    QList<char32_t> characters;
    for (const QList<Word> *words : { &words86, &words98 }) {
        for (const Word &word : *words) {
            // Characters without facts are left out here, which is what lets the lookup in the
            // writing loop be dereferenced without a check.
            if (facts.contains(word.text))
                characters.append(word.text.toUcs4().value(0));
        }
    }
    // unique removes only neighbouring equals, so the sort must come first; a character found in
    // both versions then gets one line.
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());

    QByteArray out = "# Qelvo character facts: character, standard list level, strokes, readings, "
                     "simplified forms, traditional forms. Derived from Unicode's Unihan database "
                     "(copyright Unicode, Inc., Unicode License Agreement for Data Files and "
                     "Software), selected and rearranged.\n";
    out.reserve(qsizetype(characters.size()) * 32);
    for (const char32_t c : std::as_const(characters)) {
        const QString text = QString::fromUcs4(&c, 1);
        const CharacterFacts &f = *facts.constFind(text);
        out += text.toUtf8();
        out += '\t';
        out += QByteArray::number(f.level());
        out += '\t';
        out += QByteArray::number(f.strokes);
        out += '\t';
        out += f.readings.join(QLatin1Char(' ')).toUtf8();
        out += '\t';
        // Joined with nothing between the forms. An empty list leaves an empty column, and its tab
        // is still written, so later columns keep their place.
        out += f.simplified.join(QString()).toUtf8();
        out += '\t';
        out += f.traditional.join(QString()).toUtf8();
        out += '\n';
    }
    return out;
}

QList<Phrase> buildPhrases(const QList<TableRow> &rows)
{
    QList<Phrase> phrases;
    QHash<QString, qsizetype> placeOf; // text and code, joined by a tab → place in `phrases`
    for (const TableRow &row : rows) {
        // Two characters at least, counted as code points; a tab or a line break would split
        // the line of the file.
        if (row.text.toUcs4().size() < 2 || !isCode(row.code)
            || row.text.contains(QLatin1Char('\t')) || row.text.contains(QLatin1Char('\n')))
            continue;
        // Missing and negative weights both count as 0.
        const double weight = row.hasWeight ? std::max(row.weight, 0.0) : 0;
        // Texts containing a tab were refused above, so two different pairs of text and code
        // cannot give the same key.
        const QString key = row.text + QLatin1Char('\t') + row.code;
        const auto known = placeOf.constFind(key);
        if (known != placeOf.cend()) {
            phrases[*known].weight = std::max(phrases[*known].weight, weight);
            continue;
        }
        // The size is read before the append, so it is the index the new phrase is about to get.
        placeOf.insert(key, phrases.size());
        phrases.append({ row.text, row.code, weight });
    }
    // Stability matters: phrases with the same code and weight stay in the order of their first
    // rows.
    std::stable_sort(phrases.begin(), phrases.end(), [](const Phrase &a, const Phrase &b) {
        if (a.code != b.code)
            return a.code < b.code;
        return a.weight > b.weight;
    });
    return phrases;
}

QByteArray phrasesText(const QList<Phrase> &phrases)
{
    QByteArray text = "# Qelvo phrases: text, code, weight; by code, then by weight\n";
    for (const Phrase &phrase : phrases) {
        text += phrase.text.toUtf8();
        text += '\t';
        text += phrase.code.toLatin1();
        text += '\t';
        // The cap lies just below the largest qint64, about 9.22e18, because converting a larger
        // double would be undefined. The fraction is cut off, so 12.7 is written as 12.
        text += QByteArray::number(qint64(std::min(phrase.weight, 9e18)));
        text += '\n';
    }
    return text;
}

} // namespace dataset
