// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "practice/Deck.h"
#include "practice/Schedule.h"

#include <QDateTime>
#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class KZORModel;

namespace split {
class RootFile;
class SplitFile;
} // namespace split

namespace practice {

/** What the drill says to an answer. */
struct Verdict
{
    /** The card answered: a character, or a card of the root drill (see Deck::characters). */
    QString character;
    /** What the card showed: the character, the root, or the key upper-cased. */
    QString shown;
    /** The code typed, as typed (trimmed); empty for a skipped card. */
    QString typed;
    /** The typed code is one of the character's codes (letter case does not matter). */
    bool right = false;
    /** The card was skipped: the answer was asked for. Never right. */
    bool skipped = false;
    /** Right, but slower than Scheduler::quickMillis: it counts as weaker. */
    bool slow = false;
    /** This was the card's return in the session after a miss. */
    bool retry = false;
    /**
     * Every code of the character in the version, upper-case, shortest first; for a card of the
     * root drill its key, upper-case.
     */
    QStringList codes;
    /**
     * What a wrong answer shows: the character's full code (its longest) or the root's key,
     * upper-case; for a key's card the numbers of its roots among the options ("1 4").
     */
    QString fullCode;
    /**
     * The shortest code, upper-case, when it is shorter than the code typed (for a right
     * answer) or than the full code (otherwise); empty when there is none shorter.
     */
    QString shorterCode;
    /** The name of shorterCode's level: "一级简码", "二级简码" or "三级简码"; empty without it. */
    QString shorterLevel;
    /** The keys to press for the full code, one upper-case letter each; none for a key's card. */
    QStringList keys;
    /** A key's card: the roots offered, numbered from 1 in this order. */
    QStringList options;
    /** A key's card: those of the options that are the key's roots, in their order. */
    QStringList rightRoots;
    /**
     * A character answered wrong or skipped: its proven split, "氵I 又C", with "，识别码 Y"
     * where the code ends in the identification letter; empty without a proven split.
     */
    QString splitHint;
};

/** The figures of a finished (or left) session, over each card's first answer. */
struct SessionSummary
{
    struct Timed
    {
        QString character;
        qint64 millis = 0;
        friend bool operator==(const Timed &, const Timed &) = default;
    };
    /** Cards answered (first answers; a card's returns after a miss are not counted). */
    int cards = 0;
    /** Of those, answered right. */
    int right = 0;
    /** right / cards, 0 when no card was answered. */
    double accuracy = 0;
    /** The median time of the first answers that were typed (skips left out); 0 without one. */
    qint64 medianMillis = 0;
    /** The slowest right first answers, slowest first, at most five. */
    QList<Timed> slowest;
    /** The cards answered wrong or skipped at first, in the order they came. */
    QStringList missed;
};

/**
 * One practice session over a deck, in one version, of a chosen number of cards.
 *
 * Cards come from the schedule (Schedule::nextCard: due ones first, then new ones). The first
 * answer of each card is recorded in the schedule; a card answered wrong or skipped returns
 * a few cards later (returnGap) until it is answered right, at most maxReturns times, and
 * those returns are practice only. The session is finished when it has shown its number of
 * cards (or the deck ran out) and no card waits to return.
 */
class DrillSession
{
public:
    using Clock = std::function<QDateTime()>;

    /** Cards between a missed card and its return. */
    static constexpr int returnGap = 3;
    /** How often a missed card returns in one session at most. */
    static constexpr int maxReturns = 3;
    /** The roots a key's card offers, when the version has that many. */
    static constexpr int optionCount = 6;
    /** Of those, at most this many are the key's own. */
    static constexpr int mostRightOptions = 3;

    /**
     * A session of `cardCount` cards from `deck`, recording into `schedule`, which must
     * outlive it. `clock` gives the time of each answer (the current time when empty). The
     * root drill's cards are those of `roots`, a character's split the hint from `splits`
     * (the program's own files when null); both must outlive the session.
     */
    DrillSession(const KZORModel &model, Schedule &schedule, const Deck &deck, bool is86,
        int cardCount, Clock clock = {}, const split::RootFile *roots = nullptr,
        const split::SplitFile *splits = nullptr);

    const Deck &deck() const { return m_deck; }
    bool is86() const { return m_is86; }
    int cardCount() const { return m_cardCount; }
    /** Cards shown for the first time so far, the current one included. */
    int shownCount() const { return int(m_shown.size()); }

    /** The card to answer now; empty once finished. */
    QString current() const { return m_current; }
    /** What the current card shows: the character, the root, or the key upper-cased. */
    QString shown() const { return cardText(m_current); }
    /** What a card shows (see shown()); the card itself when it is none of the deck's kind. */
    QString cardText(const QString &card) const;
    /**
     * A key's card: the roots offered, some of them the key's own, numbered from 1 in this
     * order. The answer is their numbers ("13", "1 3"). Empty for other cards.
     */
    QStringList options() const { return m_options; }
    /** True when the current card is a return after a miss. */
    bool isRetry() const { return m_currentIsRetry; }
    /** True when the current card returns because it was skipped last time, not answered wrong. */
    bool isRetryAfterSkip() const { return m_currentIsRetry && m_currentAfterSkip; }
    /** Every answer given so far, a missed card's returns among them. */
    int answerCount() const { return m_answers; }
    /** Missed cards waiting to come back, the current one not among them. */
    int pendingReturns() const { return int(m_pending.size()); }
    bool finished() const { return m_current.isEmpty(); }

    /**
     * Judges `code` for the current card, taking `millis` to type, and moves on: a code of the
     * character, the root's key, or the numbers of the key's roots among the options (right
     * only when every one of them and no other is given).
     */
    Verdict answer(const QString &code, qint64 millis);
    /** Shows the current card's answer and moves on; counts as wrong. */
    Verdict skip(qint64 millis = 0);

    /** The figures so far. */
    SessionSummary summary() const;
    /** The missed cards as a deck of their own (id "missed", the same kind), to drill again. */
    Deck missedDeck() const;

private:
    struct Pending
    {
        QString character;
        int dueAfter = 0; // the number of answers after which it returns
        int returns = 0;
        bool skipped = false;
    };
    struct FirstAnswer
    {
        QString character;
        bool right = false;
        bool skipped = false;
        qint64 millis = 0;
    };

    Verdict judge(const QString &typed, bool skipped, qint64 millis);
    void judgeCharacter(Verdict &verdict) const;
    void judgeRoot(Verdict &verdict) const;
    void judgeKey(Verdict &verdict) const;
    void advance();
    void advanceCard();
    void chooseOptions();
    QDateTime now() const;
    const split::RootFile &roots() const;

    const KZORModel &m_model;
    Schedule &m_schedule;
    Deck m_deck;
    bool m_is86;
    int m_cardCount;
    Clock m_clock;
    const split::RootFile *m_roots;
    const split::SplitFile *m_splits;
    QRandomGenerator m_random;

    QString m_current;
    QStringList m_options;
    bool m_currentIsRetry = false;
    bool m_currentAfterSkip = false;
    int m_currentReturns = 0;
    int m_answers = 0;
    QSet<QString> m_shown;
    QList<Pending> m_pending;
    QList<FirstAnswer> m_firstAnswers;
};

} // namespace practice
