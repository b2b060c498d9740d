// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "practice/Schedule.h"

#include "practice/CardLine.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

namespace practice {

namespace {

// Turns practice answers into card states and daily counts, and works out from them what a deck
// needs next. Texts are reduced to a code point first; record() and recordSkip() then both go
// through apply(), which updates the card and two tallies, the device's days and the unsaved
// reviews. Lookups depend on entries being sorted and on planeDue agreeing with them, so code that
// replaces entries in bulk finishes with settle() or fillPlane(). Around a save, mergeSaved() has
// to come before markSaved(), because it needs the unsaved tally that markSaved() clears.
constexpr char32_t planeSize = 0x10000;

constexpr int versionIndex(bool is86)
{
    return is86 ? 0 : 1;
}

QString versionKey(int index)
{
    return index == 0 ? QStringLiteral("86") : QStringLiteral("98");
}

// Relies on isSingleCharacter() accepting one UTF-16 unit or one surrogate pair: a text of size 1
// is taken as it is, and otherwise the first two units are combined, so D840 DC00 gives 0x20000.
std::optional<char32_t> codePoint(QStringView text)
{
    if (!isSingleCharacter(text))
        return std::nullopt;
    return text.size() == 1 ? char32_t(text[0].unicode())
                            : char32_t(QChar::surrogateToUcs4(text[0], text[1]));
}

QString characterText(char32_t point)
{
    return QString::fromUcs4(&point, 1);
}

// Compares field by field with lastReview first, so the later review is the greater and the other
// fields only break ties. The tuple holds references into `card` and must not outlive it.
auto stateOrder(const CardState &card)
{
    return std::tie(
        card.lastReview, card.due, card.interval, card.easiness, card.repetitions, card.lapses);
}

// One stored card: the character, then its numbers (cardline::numbers()).
std::optional<std::pair<char32_t, CardState>> parseCard(QStringView line)
{
    const qsizetype space = line.indexOf(u' ');
    if (space < 0)
        return std::nullopt;
    const auto point = codePoint(line.first(space));
    if (!point)
        return std::nullopt;
    const char16_t *const units = line.utf16();
    // The range starts at the space itself, not after it, just as the byte reader passes it;
    // numbers() has to be given the same form from both.
    const auto card = cardline::numbers(units + space, units + line.size());
    if (!card)
        return std::nullopt;
    return std::pair { *point, *card };
}

// Writes five numbers in the order that parseCard() hands to numbers(), and leaves out the due
// time. With lastReview 1000, interval 1, easiness 2500, repetitions 1 and lapses 0, the character
// is followed by " 1000 1 2500 1 0;". Changing the order changes the stored format.
void appendCard(QString &lines, char32_t point, const CardState &card)
{
    lines += characterText(point) + u' ' + QString::number(card.lastReview) + u' '
        + QString::number(card.interval) + u' ' + QString::number(card.easiness) + u' '
        + QString::number(card.repetitions) + u' ' + QString::number(card.lapses) + u';';
}

} // namespace

// A binary search, so it gives wrong answers on entries not yet settled. The pointer leads into
// the vector and may dangle once set() inserts a card or the entries are replaced.
const CardState *Schedule::Cards::find(char32_t character) const
{
    const auto it = std::lower_bound(entries.begin(), entries.end(), character,
        [](const Entry &entry, char32_t point) { return entry.first < point; });
    return it != entries.end() && it->first == character ? &it->second : nullptr;
}

void Schedule::Cards::set(char32_t character, const CardState &state)
{
    // lower_bound gives either the card itself or the place where inserting it keeps the order, so
    // no sort is needed afterwards.
    const auto it = std::lower_bound(entries.begin(), entries.end(), character,
        [](const Entry &entry, char32_t point) { return entry.first < point; });
    if (it != entries.end() && it->first == character)
        it->second = state;
    else
        entries.insert(it, { character, state });
    // The table is made in full with the first card below 0x10000 and then has one slot per code
    // point. Characters above that have no slot; dueOf() searches the entries for them.
    if (character < planeSize) {
        if (planeDue.empty())
            planeDue.assign(planeSize, 0);
        planeDue[character] = state.due;
    }
}

// Zero stands for "never reviewed" in both branches, and the deck queries treat it so. An empty
// table means that no card below 0x10000 exists.
qint64 Schedule::Cards::dueOf(char32_t character) const
{
    if (character < planeSize)
        return planeDue.empty() ? 0 : planeDue[character];
    const CardState *state = find(character);
    return state ? state->due : 0;
}

void Schedule::Cards::settle()
{
    const auto byPoint = [](const Entry &a, const Entry &b) { return a.first < b.first; };
    // toJson() writes the cards in code point order, so entries read back from it normally pass
    // this check and skip the sort. Equal neighbours pass as well and are dealt with below.
    if (!std::is_sorted(entries.begin(), entries.end(), byPoint))
        std::stable_sort(entries.begin(), entries.end(), byPoint);
    // Of a character given twice the later review stays, as in a merge.
    size_t kept = 0;
    // Compacts in place: `kept` never runs ahead of `i`, so no unread entry is overwritten. For A,
    // B, B, C the second B is compared with the first and C moves to slot 2, leaving kept at 3.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (kept > 0 && entries[kept - 1].first == entries[i].first) {
            if (stateOrder(entries[kept - 1].second) < stateOrder(entries[i].second))
                entries[kept - 1].second = entries[i].second;
        } else {
            entries[kept++] = entries[i];
        }
    }
    entries.resize(kept);
    fillPlane();
}

void Schedule::Cards::fillPlane()
{
    // Clears the old due times along with making the table, so a card no longer in entries leaves
    // nothing behind. Without entries the table stays empty, which dueOf() reads as all new.
    planeDue.assign(entries.empty() ? 0 : planeSize, 0);
    for (const Entry &entry : entries) {
        if (entry.first < planeSize)
            planeDue[entry.first] = entry.second.due;
    }
}

Schedule::Schedule(const QString &deviceId) : m_deviceId(deviceId) { }

CardState Schedule::card(bool is86, QStringView character) const
{
    const auto point = codePoint(character);
    if (!point)
        return {};
    const CardState *state = m_cards[versionIndex(is86)].find(*point);
    return state ? *state : CardState();
}

qsizetype Schedule::cardCount(bool is86) const
{
    return qsizetype(m_cards[versionIndex(is86)].entries.size());
}

QStringList Schedule::reviewedCharacters(bool is86) const
{
    QStringList characters;
    const auto &entries = m_cards[versionIndex(is86)].entries;
    characters.reserve(qsizetype(entries.size()));
    for (const Cards::Entry &entry : entries)
        characters.append(characterText(entry.first));
    return characters;
}

CardState Schedule::apply(
    bool is86, char32_t character, int grade, bool correct, const QDateTime &now)
{
    const int version = versionIndex(is86);
    Cards &cards = m_cards[version];
    const CardState *before = cards.find(character);
    // The new state is worked out before set() is called, because an insert there may move the
    // entries that `before` points into.
    const CardState card
        = Scheduler::review(before ? *before : CardState(), grade, now.toMSecsSinceEpoch());
    cards.set(character, card);
    // Both tallies must grow together, since addUnsaved(-1) later takes the unsaved part out of
    // the device's days. The two addresses lie in different maps, so creating the second entry
    // cannot disturb the first. The day comes from the date of `now` in its own time zone, while
    // the card uses the absolute time.
    for (DayCount *day : { &m_days[version][m_deviceId][now.date().toJulianDay()],
             &m_unsaved[version][now.date().toJulianDay()] }) {
        ++day->reviews;
        if (correct)
            ++day->correct;
    }
    return card;
}

CardState Schedule::record(
    bool is86, QStringView character, bool correct, qint64 millis, const QDateTime &now)
{
    const auto point = codePoint(character);
    if (!point)
        return {};
    return apply(is86, *point, Scheduler::grade(correct, millis), correct, now);
}

CardState Schedule::recordSkip(bool is86, QStringView character, const QDateTime &now)
{
    const auto point = codePoint(character);
    if (!point)
        return {};
    return apply(is86, *point, Scheduler::skippedGrade, false, now);
}

int Schedule::dueCount(const Deck &deck, bool is86, const QDateTime &now) const
{
    const Cards &cards = m_cards[versionIndex(is86)];
    const qint64 at = now.toMSecsSinceEpoch();
    int count = 0;
    for (const QString &character : deck.characters) {
        const auto point = codePoint(character);
        if (!point)
            continue;
        const qint64 due = cards.dueOf(*point);
        // Zero has to be ruled out first, or each new card would count as due. A card due exactly
        // at `now` is included.
        if (due != 0 && due <= at)
            ++count;
    }
    return count;
}

int Schedule::newCount(const Deck &deck, bool is86) const
{
    const Cards &cards = m_cards[versionIndex(is86)];
    int count = 0;
    for (const QString &character : deck.characters) {
        const auto point = codePoint(character);
        if (point && cards.dueOf(*point) == 0)
            ++count;
    }
    return count;
}

int Schedule::knownCount(const Deck &deck, bool is86) const
{
    const Cards &cards = m_cards[versionIndex(is86)];
    int count = 0;
    for (const QString &character : deck.characters) {
        const auto point = codePoint(character);
        if (!point)
            continue;
        // The table holds due times alone, so this count needs the whole state and searches the
        // entries for each character.
        const CardState *state = cards.find(*point);
        if (state && Scheduler::isKnown(*state))
            ++count;
    }
    return count;
}

QString Schedule::nextCard(
    const Deck &deck, bool is86, const QDateTime &now, const QSet<QString> &exclude) const
{
    const Cards &cards = m_cards[versionIndex(is86)];
    const qint64 at = now.toMSecsSinceEpoch();
    // One pass keeps the best of each kind: the most overdue, the first new, the soonest due.
    // Only a character that would be chosen is looked up among the excluded.
    const QString *overdue = nullptr;
    qint64 overdueDue = 0;
    const QString *fresh = nullptr;
    const QString *soonest = nullptr;
    qint64 soonestDue = 0;
    for (const QString &character : deck.characters) {
        const auto point = codePoint(character);
        if (!point)
            continue;
        const qint64 due = cards.dueOf(*point);
        if (due == 0) {
            if (!fresh && !overdue && !exclude.contains(character))
                fresh = &character;
        } else if (due <= at) {
            // The strict comparison keeps the earlier card on a tie. With `at` 100 and dues 0, 90,
            // 80, 150, the first card becomes `fresh`, the second `overdue`, the third replaces
            // it, and the fourth is passed over because an overdue card exists; the third is
            // returned.
            if ((!overdue || due < overdueDue) && !exclude.contains(character)) {
                overdue = &character;
                overdueDue = due;
            }
        } else if (!overdue && !fresh && (!soonest || due < soonestDue)
            && !exclude.contains(character)) {
            soonest = &character;
            soonestDue = due;
        }
    }
    if (overdue)
        return *overdue;
    if (fresh)
        return *fresh;
    return soonest ? *soonest : QString();
}

QList<DayStats> Schedule::dailyStats(bool is86, QDate from, QDate to) const
{
    QList<DayStats> days;
    // An invalid date or a reversed range yields an empty list; past this point the range holds at
    // least one day.
    if (!from.isValid() || !to.isValid() || to < from)
        return days;
    const qint64 first = from.toJulianDay();
    const qint64 last = to.toJulianDay();
    days.reserve(last - first + 1);
    // Each day needs its entry before the counts are added, because its place in the list is its
    // distance from `first`: with first 100, day 101 is days[1].
    for (qint64 day = first; day <= last; ++day)
        days.append({ QDate::fromJulianDay(day), 0, 0 });
    const DeviceDays &devices = m_days[versionIndex(is86)];
    for (auto device = devices.begin(); device != devices.end(); ++device) {
        // The map is sorted by day, so the walk starts at the first day in range and stops after
        // the last, never indexing outside `days`.
        for (auto it = device->lowerBound(first); it != device->end() && it.key() <= last; ++it) {
            DayStats &stats = days[it.key() - first];
            stats.reviews += it->reviews;
            stats.correct += it->correct;
        }
    }
    return days;
}

void Schedule::merge(const Schedule &other)
{
    for (int version = 0; version < 2; ++version) {
        // Both sorted by code point: one pass, the later review of a card on both sides.
        Cards &cards = m_cards[version];
        // This is a reference to the very vector that is replaced below, so it and its iterators
        // are finished with before the move.
        const auto &mine = cards.entries;
        const auto &theirs = other.m_cards[version].entries;
        if (!theirs.empty()) {
            std::vector<Cards::Entry> merged;
            merged.reserve(mine.size() + theirs.size());
            auto a = mine.begin();
            auto b = theirs.begin();
            while (a != mine.end() || b != theirs.end()) {
                if (b == theirs.end() || (a != mine.end() && a->first < b->first)) {
                    merged.push_back(*a++);
                } else if (a == mine.end() || b->first < a->first) {
                    merged.push_back(*b++);
                } else {
                    // Equal code points advance both sides, so the result has one entry per
                    // character: A, C merged with B, C gives A, B, C. Equal states keep ours.
                    merged.push_back(stateOrder(a->second) < stateOrder(b->second) ? *b : *a);
                    ++a;
                    ++b;
                }
            }
            cards.entries = std::move(merged);
            // The table still describes the entries from before the merge and has to be rebuilt
            // before the next dueOf().
            cards.fillPlane();
        }
        DeviceDays &days = m_days[version];
        const DeviceDays &theirDays = other.m_days[version];
        for (auto device = theirDays.begin(); device != theirDays.end(); ++device) {
            QMap<qint64, DayCount> &mineDays = days[device.key()];
            for (auto it = device->begin(); it != device->end(); ++it) {
                // A missing day starts at 0 and 0. The two counts are taken over as a pair, never
                // mixed: 10 reviews with 7 right give way to 10 with 8, but not to 9 with 9.
                DayCount &count = mineDays[it.key()];
                // A device only ever raises its own counts: the larger is the later.
                if (std::tie(it->reviews, it->correct) > std::tie(count.reviews, count.correct))
                    count = *it;
            }
        }
    }
}

void Schedule::addUnsaved(int sign)
{
    for (int version = 0; version < 2; ++version) {
        // Skipping an empty tally also avoids creating a device entry without days through the
        // lookup below.
        if (m_unsaved[version].isEmpty())
            continue;
        QMap<qint64, DayCount> &mine = m_days[version][m_deviceId];
        for (auto it = m_unsaved[version].begin(); it != m_unsaved[version].end(); ++it) {
            DayCount &count = mine[it.key()];
            count.reviews += sign * it->reviews;
            count.correct += sign * it->correct;
        }
    }
}

void Schedule::mergeSaved(const Schedule &saved)
{
    // What this program last knew the file to hold for this device, merged with what it holds
    // now, and this program's new reviews on top.
    addUnsaved(-1);
    // Say this device's day stands at 10, 3 of them unsaved, and the file holds 12. The step
    // before lowers ours to 7, the merge keeps 12, and adding the 3 back gives 15. Merging 10 with
    // 12 directly would lose the 3.
    merge(saved);
    addUnsaved(+1);
}

void Schedule::markSaved()
{
    m_unsaved[0].clear();
    m_unsaved[1].clear();
}

QJsonObject Schedule::toJson() const
{
    QJsonObject cards;
    QJsonObject devices;
    for (int version = 0; version < 2; ++version) {
        const auto &entries = m_cards[version].entries;
        QString lines;
        lines.reserve(qsizetype(entries.size()) * 32);
        for (const Cards::Entry &entry : entries)
            appendCard(lines, entry.first, entry.second);
        cards.insert(versionKey(version), lines);

        for (auto device = m_days[version].begin(); device != m_days[version].end(); ++device) {
            QJsonObject perDay;
            for (auto it = device->begin(); it != device->end(); ++it) {
                perDay.insert(QDate::fromJulianDay(it.key()).toString(Qt::ISODate),
                    QJsonArray { it->reviews, it->correct });
            }
            // A device has one object for both versions. On the second pass the object made for
            // "86" is fetched and extended; starting from an empty one would drop those days. It
            // is a copy, hence the insert that follows.
            QJsonObject entry = devices.value(device.key()).toObject();
            entry.insert(versionKey(version), perDay);
            devices.insert(device.key(), entry);
        }
    }
    return { { QStringLiteral("format"), format }, { QStringLiteral("cards"), cards },
        { QStringLiteral("days"), devices } };
}

// Missing members or members of the wrong type turn into empty objects or texts, so they give an
// empty schedule without raising the count. The format number is not looked at.
Schedule Schedule::fromJson(const QJsonObject &object, int *skipped)
{
    Schedule schedule;
    int left = 0;
    const QJsonObject cards = object.value(QStringLiteral("cards")).toObject();
    const QJsonObject devices = object.value(QStringLiteral("days")).toObject();
    for (int version = 0; version < 2; ++version) {
        const QString lines = cards.value(versionKey(version)).toString();
        Cards &into = schedule.m_cards[version];
        // Some 26 characters a card: enough room without counting them first.
        into.entries.reserve(size_t(lines.size() / 20 + 1));
        const QStringView text(lines);
        qsizetype begin = 0;
        while (begin < text.size()) {
            // The last line may lack its semicolon and then ends with the text. Empty pieces, as
            // between two semicolons in a row, are passed over without being counted as left out.
            qsizetype end = text.indexOf(u';', begin);
            if (end < 0)
                end = text.size();
            if (end > begin) {
                const auto card = parseCard(text.sliced(begin, end - begin));
                if (card)
                    into.entries.push_back(*card);
                else
                    ++left;
            }
            begin = end + 1;
        }
        // Lines were appended in file order, so the entries cannot be searched until this has run.
        into.settle();
        for (auto device = devices.begin(); device != devices.end(); ++device) {
            const QJsonObject perDay
                = device.value().toObject().value(versionKey(version)).toObject();
            for (auto it = perDay.begin(); it != perDay.end(); ++it) {
                const QDate day = QDate::fromString(it.key(), Qt::ISODate);
                const QJsonArray counts = it.value().toArray();
                // The default of -1 makes an absent or non-numeric value fail the sign test below,
                // so it is not mistaken for a count of 0.
                const double reviews = counts.at(0).toDouble(-1);
                const double correct = counts.at(1).toDouble(-1);
                // The range and whole-number tests come before the conversion to int, which would
                // cut off a fraction and is undefined for a value too large. [5, 5] passes; [5,
                // 6], [5, 2.5] and [5] are left out.
                if (!day.isValid() || counts.size() != 2 || reviews < 0 || correct < 0
                    || correct > reviews || reviews > std::numeric_limits<int>::max()
                    || reviews != std::floor(reviews) || correct != std::floor(correct)) {
                    ++left;
                    continue;
                }
                // The device entry comes into being with its first valid day, so a device with
                // none does not appear, which matters to operator==. fromStoredBytes() does the
                // same.
                schedule.m_days[version][device.key()][day.toJulianDay()]
                    = { int(reviews), int(correct) };
            }
        }
    }
    // Adds to the caller's counter, which must therefore be initialised beforehand.
    if (skipped)
        *skipped += left;
    return schedule;
}

} // namespace practice
