// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "strokes/StrokeGlyph.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace strokes {

/** What packing the stroke package gives. */
struct PackedStrokes
{
    QByteArray pack; ///< the packed file (StrokePack's layout); empty when packing failed
    QByteArray licence; ///< the package's ARPHICPL.TXT
    int characters = 0; ///< characters packed
    QStringList skipped; ///< one line per character file that was left out, and why
    QStringList rounded; ///< characters with a coordinate rounded to a quarter unit
    QString error; ///< why nothing was packed; empty on success
};

/** The npm form of a tarball's SHA-512: "sha512-" and the digest in base64. */
QByteArray tarballIntegrity(QByteArrayView tarball);

/**
 * Packs the stroke package `tarball` (the gzip-compressed tar that `npm pack` fetches): every
 * `package/<character>.json` with its "strokes", "medians" and optional "radStrokes", into one
 * packed file whose header carries `notice`.
 *
 * Refuses, packing nothing, a tarball whose integrity is not `integrity`, one that does not
 * decompress or unpack, and one without ARPHICPL.TXT. A character file that does not parse,
 * or whose strokes and medians disagree, is left out and named in `skipped`.
 */
PackedStrokes packStrokePackage(
    QByteArrayView tarball, QByteArrayView integrity, const QString &notice);

/**
 * The files `paths` of the npm tarball `tarball`, by path, when its integrity is `integrity`;
 * nothing with `error` when it is not, when it does not unpack or when one of them is missing.
 */
std::optional<std::map<QByteArray, QByteArray>> filesFromTarball(QByteArrayView tarball,
    QByteArrayView integrity, const QList<QByteArray> &paths, QString *error);

/** One character file's content as a glyph; nothing with `error` when it is malformed. */
std::optional<StrokeGlyph> glyphFromJson(QByteArrayView json, QString *error);

} // namespace strokes
