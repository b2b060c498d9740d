// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace kit {

/**
 * Lists of texts in a key-value object that two devices can change at the same time.
 *
 * The list stays under its own key as a plain array of strings, for every reader that knows
 * only that. Beside it, under stateKey(), each text carries the time it was last added and the
 * time it was last removed, each with the id of the writer that did it (a last-writer-wins
 * element set). Two versions merge text by text, the later change winning and the writer id
 * breaking ties; the array is then rebuilt in a fixed order (oldest addition first), so two
 * devices that merge the same versions get the same object.
 *
 * An array that disagrees with its recorded changes was written by a program that does not
 * record them (or a version of an older file): what it shows is taken as the latest change.
 */
namespace MergingList {

/** The key of the recorded changes: an object from each list's key to its texts' changes. */
QString stateKey();

/**
 * `data` with the list under `key` changed to `items` (repeats dropped): texts new to the list
 * are added, in their order, texts missing from it removed, each change stamped no earlier
 * than `now` (milliseconds since the epoch) and later than every change the list records.
 */
QJsonObject withItems(const QJsonObject &data, const QString &key, const QStringList &items,
    qint64 now, const QString &writer);

/**
 * Merges the lists recorded in `other` into `into`: their arrays and recorded changes. Other
 * keys of `into` stay as they are.
 */
void mergeLists(QJsonObject &into, const QJsonObject &other);

/**
 * `ours` with `theirs` merged in, as for two copies of one file: the lists merge text by text;
 * of the other keys, ours keep their values and theirs that we lack are taken in.
 */
QJsonObject merged(const QJsonObject &ours, const QJsonObject &theirs);

} // namespace MergingList

} // namespace kit
