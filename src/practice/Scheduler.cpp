// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "practice/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace practice::Scheduler {

namespace {

constexpr int lowestEasiness = 130;
constexpr int passingGrade = 3;
// About a century: past that the product of intervals and factors means nothing.
constexpr int longestInterval = 36500;

} // namespace

int grade(bool correct, qint64 millis)
{
    if (!correct)
        return 1;
    if (millis <= quickMillis)
        return 5;
    return millis <= hesitantMillis ? 4 : 3;
}

CardState review(const CardState &card, int grade, qint64 now)
{
    grade = std::clamp(grade, 0, 5);
    CardState next = card;
    next.lastReview = now;
    if (grade < passingGrade) {
        next.repetitions = 0;
        next.interval = 1;
        ++next.lapses;
    } else {
        if (card.repetitions == 0)
            next.interval = 1;
        else if (card.repetitions == 1)
            next.interval = 6;
        else
            next.interval = int(std::min<double>(
                longestInterval, std::round(double(card.interval) * card.easiness / 100.0)));
        ++next.repetitions;
        // In hundredths: 0.1 - (5 - q) * (0.08 + (5 - q) * 0.02) is 10 - d * (8 + 2 d).
        const int d = 5 - grade;
        next.easiness = std::max(lowestEasiness, card.easiness + 10 - d * (8 + 2 * d));
    }
    next.due = now + qint64(next.interval) * dayMillis;
    return next;
}

} // namespace practice::Scheduler
