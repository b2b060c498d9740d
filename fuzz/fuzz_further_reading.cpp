// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The further-reading list loader on arbitrary bytes, against Qt's own JSON reader: bytes that
// are not an array of objects give no sections and a reason; an array of objects gives one
// section per object, in order, with its title, subtitle and every entry's string members.
#include "FuzzSupport.h"

#include "learn/FurtherReadingList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    QString why;
    const QVariantList sections = FurtherReading::sectionsFromJson(input, &why);

    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(input, &error);
    bool usable = error.error == QJsonParseError::NoError && document.isArray();
    const QJsonArray array = document.array();
    for (const QJsonValue &item : array)
        usable = usable && item.isObject();
    if (!usable) {
        FUZZ_CHECK(sections.isEmpty());
        FUZZ_CHECK(!why.isEmpty());
        return 0;
    }
    FUZZ_CHECK(why.isEmpty());
    FUZZ_CHECK(sections.size() == array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonObject object = array[i].toObject();
        const QVariantMap section = sections[i].toMap();
        FUZZ_CHECK(section.value(QStringLiteral("title")).toString()
            == object.value(QLatin1String("issue_title")).toString());
        FUZZ_CHECK(section.value(QStringLiteral("subtitle")).toString()
            == object.value(QLatin1String("issue_subtitle")).toString());
        const QJsonArray list = object.value(QLatin1String("issue_list")).toArray();
        const QVariantList entries = section.value(QStringLiteral("data")).toList();
        FUZZ_CHECK(entries.size() == list.size());
        for (qsizetype j = 0; j < list.size(); ++j) {
            const QJsonObject entry = list[j].toObject();
            const QVariantMap strings = entries[j].toMap();
            qsizetype stringMembers = 0;
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                if (!it.value().isString())
                    continue;
                ++stringMembers;
                FUZZ_CHECK(strings.value(it.key()).toString() == it.value().toString());
            }
            FUZZ_CHECK(strings.size() == stringMembers);
        }
    }
    return 0;
}
