// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QVariant>

class QIODevice;

/**
 * A reader of XML property lists, for the resources that ship in that format.
 *
 * Arrays become QVariantList, dictionaries QVariantMap, strings QString, integers qlonglong,
 * reals double, true and false bool, dates QDateTime (UTC) and data QByteArray. Anything that is
 * not a well-formed property list of these types gives an invalid QVariant.
 */
namespace PropertyList {

/** The value at the root of the property list read from `device`. */
QVariant read(QIODevice *device);
/** The value at the root of the property list in the file `path`; invalid when unreadable. */
QVariant readFile(const QString &path);

} // namespace PropertyList
