// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "practice/Deck.h"

#include "model/KZORModel.h"
#include "split/RootFile.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <limits>

namespace practice {

namespace {

// Gathers the cards of the practice decks from the model's word order, the phrase table's weights,
// the favourites and the root file. The tables describe decks that differ only in size or length,
// and the helpers turn one description into a list of cards. decks() builds the whole set, deck()
// only the one whose id it is given, with the same helpers, so both yield the same cards for an
// id. A new kind of deck has to be added to deckIds(), decks() and deck() alike.
struct TopDeck
{
    const char *id;
    const char *title;
    qsizetype size;
};

constexpr TopDeck topDecks[] = {
    { "top500", QT_TRANSLATE_NOOP("practice::Deck", "常用500字"), 500 },
    { "top1500", QT_TRANSLATE_NOOP("practice::Deck", "常用1500字"), 1500 },
    { "top3500", QT_TRANSLATE_NOOP("practice::Deck", "常用3500字"), 3500 },
};

// Both bounds are inclusive, so 2 and 2 means exactly two characters, and the largest qsizetype
// leaves a deck open upwards.
struct PhraseDeck
{
    const char *id;
    const char *title;
    // The fewest and the most characters of its phrases.
    qsizetype shortest;
    qsizetype longest;
};

constexpr PhraseDeck phraseDecks[] = {
    { "phrase2", QT_TRANSLATE_NOOP("practice::Deck", "常用二字词"), 2, 2 },
    { "phrase3", QT_TRANSLATE_NOOP("practice::Deck", "常用多字词"), 3,
        std::numeric_limits<qsizetype>::max() },
};

// How many phrases a phrase deck takes, the most typed first.
constexpr qsizetype phraseDeckSize = 500;

// Indexed by level minus one: level 1 takes entry 0 and level 4 entry 3. The loops over the levels
// run from 1 to 4 and rely on four entries.
constexpr const char *levelTitles[] = { QT_TRANSLATE_NOOP("practice::Deck", "一级简码"),
    QT_TRANSLATE_NOOP("practice::Deck", "二级简码"),
    QT_TRANSLATE_NOOP("practice::Deck", "三级编码"),
    QT_TRANSLATE_NOOP("practice::Deck", "四级编码") };

// A deck's title in the interface's language.
QString shown(const char *title)
{
    // The tables hold texts that are only marked for translation, so the lookup happens here, at
    // each call. The context has to equal the one given to QT_TRANSLATE_NOOP, or the source text
    // comes back untranslated.
    return QCoreApplication::translate("practice::Deck", title);
}

// The version's single characters in frequency order, each once.
QStringList charactersInOrder(const KZORModel &model, bool is86, int codeLength)
{
    QStringList characters;
    const WordList words = model.wordsInFileOrder(is86);
    for (const WordRef record : words) {
        if (!isSingleCharacter(record->wordView()))
            continue;
        // A `codeLength` of 0 turns the filter off. Otherwise one code of that length is enough,
        // so a character can be in several level decks: with the codes H, HHG and HHGG it is in
        // levels 1, 3 and 4 but not in 2.
        if (codeLength > 0) {
            const WordCodes codes = record->codes();
            if (std::none_of(codes.begin(), codes.end(),
                    [codeLength](const QString &code) { return code.size() == codeLength; }))
                continue;
        }
        // For a record that does not own its text, word() wraps the model's storage without
        // copying it, so these strings are valid only as long as the model is.
        characters.append(record->word());
    }
    return characters;
}

QStringList favoriteCharacters(const KZORModel &model, bool is86, const QStringList &favorites)
{
    QStringList characters;
    QSet<QString> seen;
    for (const QString &text : favorites) {
        if (!isSingleCharacter(text) || !model.record(text, is86) || seen.contains(text))
            continue;
        // Keeps a favourite that is listed twice from becoming two cards; its first place in the
        // list counts.
        seen.insert(text);
        characters.append(text);
    }
    return characters;
}

// The most typed phrases of `deck`'s length, each once, from the version's table. A table
// that lists no phrases (the 98 table) borrows the 86 table's: how often a phrase is typed does
// not depend on the version; only phrases whose every character the version codes are taken,
// and the rule builds their code.
QStringList phrasesInOrder(const KZORModel &model, bool is86, const PhraseDeck &deck)
{
    const PhraseTable &own = model.phrases(is86);
    const bool borrowed = own.isEmpty();
    const PhraseTable &table = borrowed ? model.phrases(true) : own;
    QStringList phrases;
    // The views point at text held by the table's records, so checking for repeats copies nothing;
    // the phrases that are taken are copied by toString().
    QSet<QStringView> seen;
    for (const WordRef record : table.byWeight()) {
        if (phrases.size() == phraseDeckSize)
            break;
        const QStringView text = record->wordView();
        // Length is counted in code points, not UTF-16 units: two characters outside the Basic
        // Multilingual Plane are four units but still a two-character phrase. A phrase passed over
        // below takes none of the 500 places.
        const QList<uint> points = text.toUcs4();
        if (points.size() < deck.shortest || points.size() > deck.longest || seen.contains(text)
            || text.contains(u' ') || text.contains(u';'))
            continue;
        // A character can have a record and yet no codes, so both are checked.
        if (borrowed && std::any_of(points.begin(), points.end(), [&](uint point) {
                const char32_t c = point;
                const WordRef character = model.record(QString::fromUcs4(&c, 1), is86);
                return !character || !character->hasCodes();
            }))
            continue;
        seen.insert(text);
        phrases.append(text.toString());
    }
    return phrases;
}

Deck rootDeck(bool keyToRoots, bool is86, const split::RootFile &roots)
{
    Deck deck;
    if (keyToRoots) {
        deck = { QStringLiteral("keyroots"),
            QCoreApplication::translate("practice::Deck", "键位选字根"), {}, Deck::Kind::KeyRoots };
        for (const QChar key : roots.keys(is86))
            deck.characters.append(split::RootFile::cardOfKey(key));
    } else {
        deck = { QStringLiteral("roots"), QCoreApplication::translate("practice::Deck", "字根练习"),
            {}, Deck::Kind::RootKeys };
        for (const split::KeyRoot &root : roots.roots(is86))
            deck.characters.append(root.card);
    }
    return deck;
}

} // namespace

bool isSingleCharacter(QStringView text)
{
    if (text.size() == 1)
        return !text.front().isSurrogate();
    // Two ordinary characters also have size 2, so both halves of the pair are checked. An empty
    // text fails the size test before any unit is read.
    return text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate();
}

QStringList deckIds()
{
    QStringList ids { QStringLiteral("level1"), QStringLiteral("level2"), QStringLiteral("level3"),
        QStringLiteral("level4") };
    for (const TopDeck &top : topDecks)
        ids.append(QLatin1String(top.id));
    for (const PhraseDeck &phrases : phraseDecks)
        ids.append(QLatin1String(phrases.id));
    ids.append(QStringLiteral("favorites"));
    ids.append(QStringLiteral("roots"));
    ids.append(QStringLiteral("keyroots"));
    return ids;
}

QList<Deck> decks(
    const KZORModel &model, bool is86, const QStringList &favorites, const split::RootFile &roots)
{
    QList<Deck> all;
    for (int level = 1; level <= 4; ++level) {
        all.append({ QStringLiteral("level") + QString::number(level),
            shown(levelTitles[level - 1]), charactersInOrder(model, is86, level) });
    }
    // Walked once for all the top decks. Each is a prefix of this list, so top1500 begins with the
    // cards of top500.
    const QStringList inOrder = charactersInOrder(model, is86, 0);
    for (const TopDeck &top : topDecks) {
        all.append({ QLatin1String(top.id), shown(top.title),
            inOrder.mid(0, std::min(top.size, inOrder.size())) });
    }
    for (const PhraseDeck &phrases : phraseDecks) {
        all.append({ QLatin1String(phrases.id), shown(phrases.title),
            phrasesInOrder(model, is86, phrases) });
    }
    all.append({ QStringLiteral("favorites"), QCoreApplication::translate("practice::Deck", "收藏"),
        favoriteCharacters(model, is86, favorites) });
    all.append(rootDeck(false, is86, roots));
    all.append(rootDeck(true, is86, roots));
    return all;
}

std::optional<Deck> deck(const KZORModel &model, bool is86, const QString &id,
    const QStringList &favorites, const split::RootFile &roots)
{
    if (id == u"roots" || id == u"keyroots")
        return rootDeck(id == u"keyroots", is86, roots);
    if (id == u"favorites")
        return Deck { id, QCoreApplication::translate("practice::Deck", "收藏"),
            favoriteCharacters(model, is86, favorites) };
    for (int level = 1; level <= 4; ++level) {
        if (id == QStringLiteral("level") + QString::number(level))
            return Deck { id, shown(levelTitles[level - 1]),
                charactersInOrder(model, is86, level) };
    }
    for (const TopDeck &top : topDecks) {
        if (id == QLatin1String(top.id)) {
            const QStringList inOrder = charactersInOrder(model, is86, 0);
            return Deck { id, shown(top.title),
                inOrder.mid(0, std::min(top.size, inOrder.size())) };
        }
    }
    for (const PhraseDeck &phrases : phraseDecks) {
        if (id == QLatin1String(phrases.id))
            return Deck { id, shown(phrases.title), phrasesInOrder(model, is86, phrases) };
    }
    return std::nullopt;
}

} // namespace practice
