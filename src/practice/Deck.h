// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "split/RootFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class KZORModel;

namespace practice {

/** A set of cards to practise, in the order in which new ones are taken up. */
struct Deck
{
    enum class Kind {
        Characters, ///< a character is shown, one of its codes typed
        RootKeys, ///< a root is shown, its key typed
        KeyRoots, ///< a key is shown, its roots chosen among a few
    };

    /** Stable name for the command line and the stored choice: "level1", "top500", ... */
    QString id;
    /** What the learner sees: "一级简码", "常用500字", "收藏", ... */
    QString title;
    /**
     * The cards, each once, in the order new cards are drawn, each one code point: the
     * characters themselves, or the root drill's cards (split::KeyRoot::card,
     * split::RootFile::cardOfKey()).
     */
    QStringList characters;
    Kind kind = Kind::Characters;
};

/** The ids of the decks of one version, in the order decks() gives them. */
QStringList deckIds();

/**
 * The decks of one version:
 * - "level1" to "level4": the characters of the version that have a code of one to four
 *   letters (the home screens' categories), in frequency order;
 * - "top500", "top1500", "top3500": the first 500, 1,500 and 3,500 characters of the version's
 *   frequency order (fewer when the version has fewer);
 * - "favorites": those of `favorites` that are single characters of the version, in the order
 *   of the list;
 * - "roots": every root of the version in `roots`, by key, its key to be typed;
 * - "keyroots": every key of the version that has roots, a to y, its roots to be chosen.
 * Phrases and texts of more than one character are never cards. An empty model gives the
 * character decks with no cards, an empty root file the root decks.
 */
QList<Deck> decks(const KZORModel &model, bool is86, const QStringList &favorites,
    const split::RootFile &roots = split::RootFile());

/** The deck of one id, or nothing for an unknown id. */
std::optional<Deck> deck(const KZORModel &model, bool is86, const QString &id,
    const QStringList &favorites, const split::RootFile &roots = split::RootFile());

/** True for the decks of the root drill. */
inline bool isRootDeck(const Deck &deck)
{
    return deck.kind != Deck::Kind::Characters;
}

/** True when `text` is one Unicode code point (a surrogate pair counts as one). */
bool isSingleCharacter(QStringView text);

} // namespace practice
