// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "practice/Deck.h"
#include "practice/Scheduler.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace practice {

/** The reviews of one day in one version, summed over every device. */
struct DayStats
{
    QDate day;
    int reviews = 0;
    int correct = 0;
    friend bool operator==(const DayStats &, const DayStats &) = default;
};

/**
 * The practice schedule of both versions: one CardState per version and character reviewed,
 * and per device, version and day the number of reviews and of right answers.
 *
 * A day is the calendar date of the review time in the time zone that time was given in.
 * The day counts are kept per device, each device only ever raising its own, so that two
 * copies merge without counting a review twice or losing one. Several programs of one device
 * may practise at once: each remembers the reviews it recorded since its last save, and adds
 * them to what the file holds then (mergeSaved()), so that their counts add up.
 */
class Schedule
{
public:
    /** A schedule whose reviews count for the device `deviceId`. */
    explicit Schedule(const QString &deviceId = QStringLiteral("local"));

    QString deviceId() const { return m_deviceId; }
    void setDeviceId(const QString &deviceId) { m_deviceId = deviceId; }

    /** The state of a card; a new card (isNew()) when it was never reviewed. */
    CardState card(bool is86, QStringView character) const;
    /** The number of reviewed cards of one version. */
    qsizetype cardCount(bool is86) const;
    /** The reviewed characters of one version, in no particular order. */
    QStringList reviewedCharacters(bool is86) const;

    /**
     * Records an answer: the card moves on by the grade of (correct, millis) and the day's
     * counts of this device grow. Returns the card's new state. A text that is not one
     * character changes nothing.
     */
    CardState record(
        bool is86, QStringView character, bool correct, qint64 millis, const QDateTime &now);
    /** Records a skipped card: the answer was shown; it counts as wrong, with grade 0. */
    CardState recordSkip(bool is86, QStringView character, const QDateTime &now);

    /** The number of cards of `deck` that have been reviewed and are due at `now`. */
    int dueCount(const Deck &deck, bool is86, const QDateTime &now) const;
    /** The number of cards of `deck` never reviewed. */
    int newCount(const Deck &deck, bool is86) const;
    /** The number of cards of `deck` known (interval of Scheduler::knownInterval days or more). */
    int knownCount(const Deck &deck, bool is86) const;

    /**
     * The card to practise next from `deck`, leaving out `exclude`: the due card that is most
     * overdue (the earlier in the deck on a tie); else the first new card in deck order; else
     * the card that falls due soonest, so that a deck learned through can still be drilled.
     * Empty when every card is excluded.
     */
    QString nextCard(
        const Deck &deck, bool is86, const QDateTime &now, const QSet<QString> &exclude = {}) const;

    /** One entry per day from `from` to `to` (both included), days without reviews too. */
    QList<DayStats> dailyStats(bool is86, QDate from, QDate to) const;

    /**
     * Takes in `other`: per card the state with the later review (on a tie, the larger state,
     * so that merging is the same either way round), per device and day the larger counts.
     */
    void merge(const Schedule &other);

    /**
     * Takes in the schedule `saved` read from the file just before this one is written over
     * it: as merge(), but this device's reviews recorded since the last markSaved() are added
     * to the counts the file holds for this device, which other programs of the device may
     * have raised meanwhile, instead of the larger of the two being kept.
     */
    void mergeSaved(const Schedule &saved);
    /** Whether reviews were recorded since the schedule was made or last markSaved(). */
    bool hasUnsaved() const { return !m_unsaved[0].isEmpty() || !m_unsaved[1].isEmpty(); }
    /** The reviews recorded so far are in the file now. */
    void markSaved();

    /** The stored form: see ScheduleFile. Objects of a newer format keep what this one knows. */
    QJsonObject toJson() const;
    /**
     * The schedule in `object`, read as far as it is valid: a card line or a count that does
     * not parse is left out, and so is everything of a key this format does not know.
     * `skipped`, when given, is raised by the number of entries left out.
     */
    static Schedule fromJson(const QJsonObject &object, int *skipped = nullptr);
    /**
     * The schedule in a stored file's bytes, read straight from them when they hold what
     * toJson() and kit::JsonObjectFile write: no key this format does not know, card texts and
     * day counts of plain whole numbers, nothing escaped. The same schedule, and the same count
     * in `skipped`, as fromJson() of the parsed bytes. Nothing for any other bytes, valid JSON
     * or not: the caller parses those.
     */
    static std::optional<Schedule> fromStoredBytes(QByteArrayView json, int *skipped = nullptr);

    /** The format number that toJson() writes. */
    static constexpr int format = 1;

    friend bool operator==(const Schedule &a, const Schedule &b)
    {
        return a.m_cards[0].entries == b.m_cards[0].entries
            && a.m_cards[1].entries == b.m_cards[1].entries && a.m_days == b.m_days;
    }

private:
    struct DayCount
    {
        int reviews = 0;
        int correct = 0;
        friend bool operator==(const DayCount &, const DayCount &) = default;
    };
    // Device id -> Julian day -> counts.
    using DeviceDays = QHash<QString, QMap<qint64, DayCount>>;

    // The cards of one version, sorted by code point (the order of the file, which is read and
    // merged in one pass), and beside them, for the characters of the Basic Multilingual
    // Plane, their due times in one flat table (0 for a new card): choosing the next card reads
    // one number per character of the deck.
    struct Cards
    {
        using Entry = std::pair<char32_t, CardState>;
        std::vector<Entry> entries;
        std::vector<qint64> planeDue;

        const CardState *find(char32_t character) const;
        void set(char32_t character, const CardState &state);
        // The due time of a reviewed card, 0 for a new one.
        qint64 dueOf(char32_t character) const;
        // Sorts entries made in any order, keeping the later review of a character given twice,
        // and fills the table of due times.
        void settle();
        void fillPlane();
    };

    CardState apply(bool is86, char32_t character, int grade, bool correct, const QDateTime &now);
    // Adds `sign` times the unsaved reviews to this device's counts.
    void addUnsaved(int sign);

    QString m_deviceId;
    // [0] is the 86 version, [1] the 98 version.
    std::array<Cards, 2> m_cards;
    std::array<DeviceDays, 2> m_days;
    // Of this device's counts, those recorded here since the last save (Julian day -> counts).
    std::array<QMap<qint64, DayCount>, 2> m_unsaved;
};

} // namespace practice
