// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QtGlobal>

namespace practice {

/**
 * What the schedule knows of one card (one character in one version).
 *
 * Times are milliseconds since the epoch (UTC). A card that was never reviewed has
 * lastReview 0 and is a new card.
 */
struct CardState
{
    /** When the card is next due. */
    qint64 due = 0;
    /** Days between the last review and `due`. */
    int interval = 0;
    /** SM-2's easiness factor in hundredths: 250 to start, never below 130. */
    int easiness = 250;
    /** Right answers in a row since the card was last failed. */
    int repetitions = 0;
    /** How often the card was failed (answered wrong or skipped). */
    int lapses = 0;
    /** When the card was last reviewed; 0 for a new card. */
    qint64 lastReview = 0;

    bool isNew() const { return lastReview == 0; }
    friend bool operator==(const CardState &, const CardState &) = default;
};

/**
 * The SM-2 scheduler, as SuperMemo published it, with the grade taken from the answer and
 * the time it took.
 *
 * A review of grade 3 or more moves the card on: the first interval is one day, the second
 * six days, each later one the previous interval times the easiness factor (rounded to whole
 * days, with the factor from before the review); then the factor changes by
 * 0.1 - (5 - grade) * (0.08 + (5 - grade) * 0.02), never below 1.3. A review below grade 3
 * starts the card over: no repetitions, due again in one day, factor unchanged.
 */
namespace Scheduler {

/** A right answer up to this long is quick (grade 5). */
constexpr qint64 quickMillis = 3000;
/** A right answer up to this long, but longer than quickMillis, is hesitant (grade 4); a
 * slower right answer still counts but is weak (grade 3). */
constexpr qint64 hesitantMillis = 8000;
/** The interval from which a card counts as known. */
constexpr int knownInterval = 21;

constexpr qint64 dayMillis = qint64(24) * 60 * 60 * 1000;

/** The grade of an answer: 5 right and quick, 4 or 3 right but slower, 1 wrong. */
int grade(bool correct, qint64 millis);
/** The grade of a skipped card: the answer was shown before anything was typed. */
constexpr int skippedGrade = 0;

/** The card after a review of `grade` (0 to 5, clamped) at `now` (ms since the epoch). */
CardState review(const CardState &card, int grade, qint64 now);

/** True when the card has been reviewed and is due at `now`. */
inline bool isDue(const CardState &card, qint64 now)
{
    return !card.isNew() && card.due <= now;
}
/** True when the card's interval has reached knownInterval. */
inline bool isKnown(const CardState &card)
{
    return !card.isNew() && card.interval >= knownInterval;
}

} // namespace Scheduler

} // namespace practice
