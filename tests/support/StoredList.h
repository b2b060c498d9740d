// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/JsonObjectFile.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <optional>

/** The list of texts under `key` in the file at `path`, or nothing when the file is not whole. */
inline std::optional<QStringList> storedList(const QString &path, const QString &key)
{
    const kit::JsonObjectFile file = kit::JsonObjectFile::read(path);
    if (file.state != kit::JsonObjectFile::State::object || !file.object.value(key).isArray())
        return std::nullopt;
    QStringList items;
    for (const QJsonValue item : file.object.value(key).toArray()) {
        if (!item.isString())
            return std::nullopt;
        items.append(item.toString());
    }
    return items;
}
