// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "learn/FurtherReadingList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace FurtherReading {

// Turns the JSON of a further-reading list into plain variant maps in two passes. The first
// refuses the whole list when the bytes do not parse or a top-level item is not an object; the
// second copies the sections and tolerates gaps inside them. An empty array is valid, so an empty
// result alone does not mean failure: `why` is written only on failure.
QVariantList sectionsFromJson(const QByteArray &bytes, QString *why)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        if (why)
            *why = error.errorString();
        return {};
    }
    // For a document that is no array this is empty, so the loop checks nothing and isArray()
    // decides alone.
    const QJsonArray sections = document.array();
    bool valid = document.isArray();
    for (const auto &section : sections)
        valid = valid && section.isObject();
    if (!valid) {
        if (why)
            *why = QStringLiteral("JSON is invalid");
        return {};
    }
    QVariantList records;
    for (const auto &value : sections) {
        const QJsonObject section = value.toObject();
        QVariantList entries;
        // A missing or mistyped "issue_list" reads as an empty array, and the section is kept
        // without entries.
        const QJsonArray list = section.value(QLatin1String("issue_list")).toArray();
        for (const auto &entry : list) {
            // Entries are maps of strings; a value of another kind reads as absent.
            QVariantMap strings;
            const QJsonObject object = entry.toObject();
            for (auto it = object.begin(); it != object.end(); ++it)
                if (it.value().isString())
                    strings.insert(it.key(), it.value().toString());
            // An entry that is no object still adds an empty map, so positions match the JSON.
            entries.append(strings);
        }
        records.append(QVariantMap {
            { QStringLiteral("title"), section.value(QLatin1String("issue_title")).toString() },
            { QStringLiteral("subtitle"),
                section.value(QLatin1String("issue_subtitle")).toString() },
            { QStringLiteral("data"), entries },
        });
    }
    return records;
}

} // namespace FurtherReading
