// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QString>

class WordRecord;

namespace kit {
class ViewController;
}

/**
 * How a screen opens a screen of another folder. The screens know only this interface; the
 * program's shell, which knows every screen, installs the one navigator at start. The screens
 * it makes are ready to push: titled, filled and with the tab bar hidden.
 *
 * Without an installed navigator nothing opens: the screen screens ask for (null) is not pushed.
 */
class ScreenNavigator
{
public:
    virtual ~ScreenNavigator();

    /** The installed navigator, or null. */
    static ScreenNavigator *installed();
    /** Makes `navigator` the one the screens ask; null removes it. */
    static void install(ScreenNavigator *navigator);

    /** A word's detail, as the search, the favourites, the drill and the comparison open it. */
    virtual kit::ViewController *wordScreen(const WordRecord &record, bool is86) = 0;
    /** A word's detail that closes with the scale transition into the list it came from. */
    virtual kit::ViewController *listWordScreen(const WordRecord &record, bool is86) = 0;
    /** The favourites list. */
    virtual kit::ViewController *favoritesScreen() = 0;
    /** The further-reading list, under `title`. */
    virtual kit::ViewController *furtherReadingScreen(const QString &title) = 0;
    /** The drill of the deck `deckId`, or the practice statistics for an empty id. */
    virtual kit::ViewController *practiceScreen(bool is86, const QString &deckId) = 0;
    /** The characters whose code differs between the versions. */
    virtual kit::ViewController *versionDifferencesScreen() = 0;
    /** Presents the search over `from`, or gives the keyboard to one open there already. */
    virtual void openSearch(kit::ViewController *from, bool is86) = 0;
};
