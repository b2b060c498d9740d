// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/MergingList.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <optional>
#include <tuple>

namespace kit::MergingList {

namespace {

// When and by whom a text was added or removed; no time means never.
struct Stamp
{
    // Below every time readStamp() accepts, so an unset stamp loses each comparison with a set
    // one.
    qint64 time = -1;
    QString writer;

    bool isSet() const { return time >= 0; }
    bool operator<(const Stamp &other) const
    {
        // The writer counts only when the times are equal: (5, "b") is later than (5, "a") but
        // earlier than (6, "a"). Both sides of a merge therefore pick the same winner.
        return std::tie(time, writer) < std::tie(other.time, other.writer);
    }
};

// Both stamps are kept side by side. A text added at 5 and removed at 8 is absent; adding it again
// at 9 makes it present without erasing the removal.
struct Changes
{
    Stamp added;
    Stamp removed;

    // A removal and an addition stamped alike cannot both be the later one; the removal holds.
    bool isPresent() const { return added.isSet() && removed < added; }
};

using ListState = QMap<QString, Changes>;

const QString addedName = QStringLiteral("added");
const QString addedByName = QStringLiteral("addedBy");
const QString removedName = QStringLiteral("removed");
const QString removedByName = QStringLiteral("removedBy");

// A missing, negative, too large or non-numeric time gives an unset stamp, which counts as a
// change that never happened. A fraction is cut off, and a writer that is not a string reads as
// empty.
Stamp readStamp(const QJsonObject &object, const QString &timeName, const QString &writerName)
{
    const QJsonValue time = object.value(timeName);
    // Whole milliseconds within the range a double holds exactly.
    constexpr double largest = 9007199254740992.0;
    if (!time.isDouble() || time.toDouble() < 0 || time.toDouble() > largest)
        return {};
    return { qint64(time.toDouble()), object.value(writerName).toString() };
}

void writeStamp(
    QJsonObject &object, const Stamp &stamp, const QString &timeName, const QString &writerName)
{
    if (!stamp.isSet())
        return;
    object.insert(timeName, double(stamp.time));
    object.insert(writerName, stamp.writer);
}

// One element that is not a string rejects the whole array. No value means there is no usable
// array, which readList() treats differently from an empty list, where every text has been
// removed.
std::optional<QStringList> stringsOf(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    // Sets for the repeats: a list holds thousands of texts, and is read at every merge.
    QStringList strings;
    QSet<QString> seen;
    for (const QJsonValue item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        const QString text = item.toString();
        if (!seen.contains(text)) {
            seen.insert(text);
            strings.append(text);
        }
    }
    return strings;
}

// An empty state gives -1, so callers that add one start their stamps at 0.
qint64 latestTime(const ListState &state)
{
    qint64 latest = -1;
    for (const Changes &changes : state)
        latest = std::max({ latest, changes.added.time, changes.removed.time });
    return latest;
}

QStringList presentItems(const ListState &state)
{
    QList<std::pair<Stamp, QString>> present;
    for (auto it = state.begin(); it != state.end(); ++it) {
        if (it->isPresent())
            present.append({ it->added, it.key() });
    }
    // The text decides between equal stamps, so the order never depends on how the state was
    // built: "a" and "b" both added at 5 by one writer always come out as "a", "b".
    std::sort(present.begin(), present.end(), [](const auto &a, const auto &b) {
        if (a.first < b.first || b.first < a.first)
            return a.first < b.first;
        return a.second < b.second;
    });
    QStringList items;
    items.reserve(present.size());
    for (const auto &[stamp, item] : present)
        items.append(item);
    return items;
}

// Makes the state show `items`: the changes it lacks get stamps from `next` on.
void applyItems(ListState &state, const QStringList &items, qint64 next, const QString &writer)
{
    // Taken before anything is stamped, so both loops compare with the list as it was. Texts on
    // both sides keep their stamps, and so their places: reordering alone records nothing.
    const QStringList present = presentItems(state);
    const QSet<QString> presentSet(present.begin(), present.end());
    const QSet<QString> itemSet(items.begin(), items.end());
    // Each change takes the next time, which keeps new texts in their given order: "x" and "y"
    // from 10 on get 10 and 11, and a removal after them gets 12. `next` must be later than the
    // recorded stamps, or an old removal could still hide a text added here.
    for (const QString &item : items) {
        if (!presentSet.contains(item))
            state[item].added = { next++, writer };
    }
    for (const QString &item : present) {
        if (!itemSet.contains(item))
            state[item].removed = { next++, writer };
    }
}

// The list under `key` as `data` records it, with its array taken as the latest change where
// the two disagree.
ListState readList(const QJsonObject &data, const QString &key)
{
    ListState state;
    const QJsonObject recorded = data.value(stateKey()).toObject().value(key).toObject();
    for (auto it = recorded.begin(); it != recorded.end(); ++it) {
        const QJsonObject item = it.value().toObject();
        Changes changes { readStamp(item, addedName, addedByName),
            readStamp(item, removedName, removedByName) };
        if (changes.added.isSet() || changes.removed.isSet())
            state.insert(it.key(), changes);
    }
    // Without a usable array the recorded changes stand alone. With an array but no record, its
    // texts count as additions stamped 0, 1, 2 and so on.
    if (const std::optional<QStringList> items = stringsOf(data.value(key))) {
        const QStringList present = presentItems(state);
        const QSet<QString> presentSet(present.begin(), present.end());
        // Only the contents are compared, not the order. The array has no repeats left, so equal
        // sizes and every text found mean equal sets.
        const bool agree = present.size() == items->size()
            && std::all_of(items->begin(), items->end(),
                [&](const QString &item) { return presentSet.contains(item); });
        // The empty writer makes the result depend on the data alone, so two devices reading the
        // same object invent the same stamps. If the latest recorded time is 100 and the array
        // lacks "b", "b" is removed at 101.
        if (!agree)
            applyItems(state, *items, latestTime(state) + 1, QString());
    }
    return state;
}

void writeList(QJsonObject &data, const QString &key, const ListState &state)
{
    QJsonObject recorded;
    // Removed texts are written too. Without their stamps, merging with a copy that still holds
    // the text would bring it back.
    for (auto it = state.begin(); it != state.end(); ++it) {
        QJsonObject item;
        writeStamp(item, it->added, addedName, addedByName);
        writeStamp(item, it->removed, removedName, removedByName);
        recorded.insert(it.key(), item);
    }
    // Starts from the existing record so that the changes of other lists survive.
    QJsonObject lists = data.value(stateKey()).toObject();
    lists.insert(key, recorded);
    data.insert(stateKey(), lists);
    data.insert(key, QJsonArray::fromStringList(presentItems(state)));
}

} // namespace

QString stateKey()
{
    return QStringLiteral("app.qelvo.listChanges");
}

QJsonObject withItems(const QJsonObject &data, const QString &key, const QStringList &items,
    qint64 now, const QString &writer)
{
    ListState state = readList(data, key);
    QStringList wanted;
    QSet<QString> seen;
    for (const QString &item : items) {
        if (!seen.contains(item)) {
            seen.insert(item);
            wanted.append(item);
        }
    }
    // A clock running behind must not make a new change lose to an old one: with `now` at 500 and
    // the latest change at 700, stamps start at 701.
    applyItems(state, wanted, std::max(now, latestTime(state) + 1), writer);
    QJsonObject result = data;
    writeList(result, key, state);
    return result;
}

void mergeLists(QJsonObject &into, const QJsonObject &other)
{
    // Lists recorded on either side are merged, each once. A list recorded on neither side is not
    // touched here.
    QStringList keys = other.value(stateKey()).toObject().keys();
    for (const QString &key : into.value(stateKey()).toObject().keys()) {
        if (!keys.contains(key))
            keys.append(key);
    }
    for (const QString &key : std::as_const(keys)) {
        ListState state = readList(into, key);
        const ListState theirs = readList(other, key);
        for (auto it = theirs.begin(); it != theirs.end(); ++it) {
            Changes &ours = state[it.key()];
            // Additions and removals are compared separately, and the later of each is kept. Ours
            // added at 3 and theirs removed at 7 leaves the text absent, whichever side is merged
            // into the other.
            ours.added = std::max(ours.added, it->added);
            ours.removed = std::max(ours.removed, it->removed);
        }
        writeList(into, key, state);
    }
}

QJsonObject merged(const QJsonObject &ours, const QJsonObject &theirs)
{
    QJsonObject result = ours;
    for (auto it = theirs.begin(); it != theirs.end(); ++it) {
        // Their record is never copied as a whole; mergeLists() joins it with ours text by text.
        if (it.key() != stateKey() && !result.contains(it.key()))
            result.insert(it.key(), it.value());
    }
    mergeLists(result, theirs);
    return result;
}

} // namespace kit::MergingList
