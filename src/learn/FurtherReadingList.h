// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>

namespace FurtherReading {

/**
 * The sections of a further-reading list held in `bytes`: a JSON array of objects, each with
 * "issue_title", "issue_subtitle" and "issue_list" (an array of objects of strings). Each
 * section is a map with "title", "subtitle" and "data", the entries as maps of their string
 * members. Bytes that are not such an array give an empty list, and `why` (when given) says
 * what was wrong.
 */
QVariantList sectionsFromJson(const QByteArray &bytes, QString *why = nullptr);

} // namespace FurtherReading
