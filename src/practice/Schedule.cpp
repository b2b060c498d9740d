// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "practice/Schedule.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace practice {

namespace {

constexpr int versionIndex(bool is86)
{
    return is86 ? 0 : 1;
}

QString versionKey(int index)
{
    return index == 0 ? QStringLiteral("86") : QStringLiteral("98");
}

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

auto stateOrder(const CardState &card)
{
    return std::tie(
        card.lastReview, card.due, card.interval, card.easiness, card.repetitions, card.lapses);
}

// A whole number of a card line, or nothing when it is not one.
std::optional<qint64> number(QStringView text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// One stored card line: the character, then six numbers separated by single spaces.
std::optional<std::pair<char32_t, CardState>> parseCard(QStringView line)
{
    const qsizetype space = line.indexOf(u' ');
    if (space < 0)
        return std::nullopt;
    const auto point = codePoint(line.left(space));
    if (!point)
        return std::nullopt;
    qint64 values[6];
    qsizetype start = space + 1;
    for (int i = 0; i < 6; ++i) {
        qsizetype end = line.indexOf(u' ', start);
        if (end < 0)
            end = line.size();
        if ((end == line.size()) != (i == 5))
            return std::nullopt;
        const auto value = number(line.sliced(start, end - start));
        if (!value || *value < 0)
            return std::nullopt;
        values[i] = *value;
        start = end + 1;
    }
    CardState card;
    card.lastReview = values[0];
    card.due = values[1];
    if (values[2] > std::numeric_limits<int>::max() || values[3] > std::numeric_limits<int>::max()
        || values[4] > std::numeric_limits<int>::max()
        || values[5] > std::numeric_limits<int>::max() || card.lastReview == 0)
        return std::nullopt;
    card.interval = int(values[2]);
    card.easiness = std::max(130, int(values[3]));
    card.repetitions = int(values[4]);
    card.lapses = int(values[5]);
    return std::pair { *point, card };
}

QString cardLine(char32_t point, const CardState &card)
{
    return characterText(point) + u' ' + QString::number(card.lastReview) + u' '
        + QString::number(card.due) + u' ' + QString::number(card.interval) + u' '
        + QString::number(card.easiness) + u' ' + QString::number(card.repetitions) + u' '
        + QString::number(card.lapses);
}

} // namespace

Schedule::Schedule(const QString &deviceId) : m_deviceId(deviceId) { }

CardState Schedule::card(bool is86, QStringView character) const
{
    const auto point = codePoint(character);
    if (!point)
        return {};
    return m_cards[versionIndex(is86)].value(*point);
}

qsizetype Schedule::cardCount(bool is86) const
{
    return m_cards[versionIndex(is86)].size();
}

QStringList Schedule::reviewedCharacters(bool is86) const
{
    QStringList characters;
    const auto &cards = m_cards[versionIndex(is86)];
    characters.reserve(cards.size());
    for (auto it = cards.begin(); it != cards.end(); ++it)
        characters.append(characterText(it.key()));
    return characters;
}

CardState Schedule::apply(
    bool is86, char32_t character, int grade, bool correct, const QDateTime &now)
{
    const int version = versionIndex(is86);
    CardState &card = m_cards[version][character];
    card = Scheduler::review(card, grade, now.toMSecsSinceEpoch());
    DayCount &day = m_days[version][m_deviceId][now.date().toJulianDay()];
    ++day.reviews;
    if (correct)
        ++day.correct;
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
    const auto &cards = m_cards[versionIndex(is86)];
    const qint64 at = now.toMSecsSinceEpoch();
    int count = 0;
    for (const QString &character : deck.characters) {
        const auto point = codePoint(character);
        if (!point)
            continue;
        const auto it = cards.constFind(*point);
        if (it != cards.constEnd() && Scheduler::isDue(*it, at))
            ++count;
    }
    return count;
}

int Schedule::newCount(const Deck &deck, bool is86) const
{
    const auto &cards = m_cards[versionIndex(is86)];
    int count = 0;
    for (const QString &character : deck.characters) {
        const auto point = codePoint(character);
        if (point && !cards.contains(*point))
            ++count;
    }
    return count;
}

int Schedule::knownCount(const Deck &deck, bool is86) const
{
    const auto &cards = m_cards[versionIndex(is86)];
    int count = 0;
    for (const QString &character : deck.characters) {
        const auto point = codePoint(character);
        if (!point)
            continue;
        const auto it = cards.constFind(*point);
        if (it != cards.constEnd() && Scheduler::isKnown(*it))
            ++count;
    }
    return count;
}

QString Schedule::nextCard(
    const Deck &deck, bool is86, const QDateTime &now, const QSet<QString> &exclude) const
{
    const auto &cards = m_cards[versionIndex(is86)];
    const qint64 at = now.toMSecsSinceEpoch();
    // One pass keeps the best of each kind: the most overdue, the first new, the soonest due.
    const QString *overdue = nullptr;
    qint64 overdueDue = 0;
    const QString *fresh = nullptr;
    const QString *soonest = nullptr;
    qint64 soonestDue = 0;
    for (const QString &character : deck.characters) {
        const auto point = codePoint(character);
        if (!point)
            continue;
        const auto it = cards.constFind(*point);
        if (it == cards.constEnd()) {
            if (!fresh && !overdue && !exclude.contains(character))
                fresh = &character;
            continue;
        }
        const qint64 due = it->due;
        if (due <= at) {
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
    if (!from.isValid() || !to.isValid() || to < from)
        return days;
    const qint64 first = from.toJulianDay();
    days.reserve(to.toJulianDay() - first + 1);
    for (qint64 day = first; day <= to.toJulianDay(); ++day)
        days.append({ QDate::fromJulianDay(day), 0, 0 });
    const DeviceDays &devices = m_days[versionIndex(is86)];
    for (auto device = devices.begin(); device != devices.end(); ++device) {
        for (auto it = device->lowerBound(first);
             it != device->end() && it.key() <= to.toJulianDay(); ++it) {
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
        auto &cards = m_cards[version];
        const auto &theirs = other.m_cards[version];
        for (auto it = theirs.begin(); it != theirs.end(); ++it) {
            auto mine = cards.find(it.key());
            if (mine == cards.end())
                cards.insert(it.key(), it.value());
            else if (stateOrder(*mine) < stateOrder(*it))
                *mine = *it;
        }
        DeviceDays &days = m_days[version];
        const DeviceDays &theirDays = other.m_days[version];
        for (auto device = theirDays.begin(); device != theirDays.end(); ++device) {
            QMap<qint64, DayCount> &mineDays = days[device.key()];
            for (auto it = device->begin(); it != device->end(); ++it) {
                DayCount &count = mineDays[it.key()];
                // A device only ever raises its own counts: the larger is the later.
                if (std::tie(it->reviews, it->correct) > std::tie(count.reviews, count.correct))
                    count = *it;
            }
        }
    }
}

QJsonObject Schedule::toJson() const
{
    QJsonObject cards;
    QJsonObject devices;
    for (int version = 0; version < 2; ++version) {
        std::vector<char32_t> points;
        points.reserve(size_t(m_cards[version].size()));
        for (auto it = m_cards[version].begin(); it != m_cards[version].end(); ++it)
            points.push_back(it.key());
        std::sort(points.begin(), points.end());
        QJsonArray lines;
        for (const char32_t point : points)
            lines.append(cardLine(point, m_cards[version].value(point)));
        cards.insert(versionKey(version), lines);

        for (auto device = m_days[version].begin(); device != m_days[version].end(); ++device) {
            QJsonObject perDay;
            for (auto it = device->begin(); it != device->end(); ++it) {
                perDay.insert(QDate::fromJulianDay(it.key()).toString(Qt::ISODate),
                    QJsonArray { it->reviews, it->correct });
            }
            QJsonObject entry = devices.value(device.key()).toObject();
            entry.insert(versionKey(version), perDay);
            devices.insert(device.key(), entry);
        }
    }
    return { { QStringLiteral("format"), format }, { QStringLiteral("cards"), cards },
        { QStringLiteral("days"), devices } };
}

Schedule Schedule::fromJson(const QJsonObject &object, int *skipped)
{
    Schedule schedule;
    int left = 0;
    const QJsonObject cards = object.value(QStringLiteral("cards")).toObject();
    const QJsonObject devices = object.value(QStringLiteral("days")).toObject();
    for (int version = 0; version < 2; ++version) {
        const QJsonArray lines = cards.value(versionKey(version)).toArray();
        auto &into = schedule.m_cards[version];
        into.reserve(lines.size());
        for (const QJsonValueConstRef line : lines) {
            const auto card = line.isString() ? parseCard(line.toString()) : std::nullopt;
            if (!card) {
                ++left;
                continue;
            }
            // A character listed twice keeps its later review, as in a merge.
            auto it = into.find(card->first);
            if (it == into.end())
                into.insert(card->first, card->second);
            else if (stateOrder(*it) < stateOrder(card->second))
                *it = card->second;
        }
        for (auto device = devices.begin(); device != devices.end(); ++device) {
            const QJsonObject perDay
                = device.value().toObject().value(versionKey(version)).toObject();
            for (auto it = perDay.begin(); it != perDay.end(); ++it) {
                const QDate day = QDate::fromString(it.key(), Qt::ISODate);
                const QJsonArray counts = it.value().toArray();
                const double reviews = counts.at(0).toDouble(-1);
                const double correct = counts.at(1).toDouble(-1);
                if (!day.isValid() || counts.size() != 2 || reviews < 0 || correct < 0
                    || correct > reviews || reviews > std::numeric_limits<int>::max()
                    || reviews != std::floor(reviews) || correct != std::floor(correct)) {
                    ++left;
                    continue;
                }
                schedule.m_days[version][device.key()][day.toJulianDay()]
                    = { int(reviews), int(correct) };
            }
        }
    }
    if (skipped)
        *skipped += left;
    return schedule;
}

} // namespace practice
