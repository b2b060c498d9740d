// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "practice/Scheduler.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>
#include <optional>

namespace practice::cardline {

/**
 * The numbers of one stored card, read from the text after its character: five whole numbers
 * (last review, interval, easiness, repetitions, lapses), each after a single space, and
 * nothing more. Nothing when they do not parse or lie out of range. `Unit` is char16_t for
 * text already decoded, char for the file's UTF-8 bytes: the numbers are ASCII in both.
 */
template <typename Unit> std::optional<CardState> numbers(const Unit *at, const Unit *end)
{
    constexpr qint64 largest = std::numeric_limits<qint64>::max() / 10 - 9;
    qint64 values[5];
    for (qint64 &value : values) {
        if (at == end || *at != Unit(' '))
            return std::nullopt;
        ++at;
        const Unit *const begin = at;
        value = 0;
        for (; at != end && *at != Unit(' '); ++at) {
            if (*at < Unit('0') || *at > Unit('9') || value > largest)
                return std::nullopt;
            value = value * 10 + (*at - Unit('0'));
        }
        if (at == begin)
            return std::nullopt;
    }
    constexpr qint64 largestInt = std::numeric_limits<int>::max();
    if (at != end || values[0] == 0 || values[1] > largestInt || values[2] > largestInt
        || values[3] > largestInt || values[4] > largestInt
        || values[0] > std::numeric_limits<qint64>::max() - values[1] * Scheduler::dayMillis)
        return std::nullopt;
    CardState card;
    card.lastReview = values[0];
    card.interval = int(values[1]);
    card.easiness = std::max(130, int(values[2]));
    card.repetitions = int(values[3]);
    card.lapses = int(values[4]);
    card.due = card.lastReview + qint64(card.interval) * Scheduler::dayMillis;
    return card;
}

} // namespace practice::cardline
