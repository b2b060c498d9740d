// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "strokes/StrokeGlyph.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <map>
#include <optional>

namespace strokes {

/**
 * The packed stroke data: one file holding the strokes of every character that has them,
 * read whole into memory on first use.
 *
 * Layout (integers little-endian): the 8 bytes "QLVSTRK" and the format number 1; a u32 byte
 * count and that many bytes of UTF-8 notice (where the data comes from and under which
 * licence); a u32 count of characters; that many index entries of three u32 (code point,
 * offset into the data, byte count), by ascending code point; then the data.
 *
 * One character's data: a byte with the number of strokes; per stroke a varint with the number
 * of outline commands, each command a byte ('M', 'L', 'Q', 'C' or 'Z') and its points, then a
 * varint with the number of median points and those points; last a byte with the number of
 * radical strokes and one byte per stroke index. A coordinate is kept in quarter units, each point
 * as the zigzag varint difference of x and of y from the point before it in the same line.
 */
class StrokePack
{
public:
    /**
     * The pack that ships in the program's resource folder, read on the first call (and again
     * when the resource folder changes). Main thread only.
     */
    static const StrokePack &shared();

    /** An empty pack: no character has strokes. */
    StrokePack() = default;
    /**
     * The pack in `path`. A missing, truncated or malformed file gives an empty pack and one
     * warning line (on standard error unless a message handler takes it).
     */
    explicit StrokePack(const QString &path);
    /** The pack held in `bytes`; on failure an empty pack and the reason in `error`. */
    static StrokePack fromBytes(const QByteArray &bytes, QString *error);

    bool isEmpty() const { return m_count == 0; }
    /** Number of characters. */
    int size() const { return int(m_count); }
    /** The notice in the file's header. */
    QString notice() const { return m_notice; }

    /** True when `word` is one character the pack holds. */
    bool contains(QStringView word) const;
    /**
     * The strokes of `word` when it is one character the pack holds. A character whose data
     * does not decode gives nothing and one warning line.
     */
    std::optional<StrokeGlyph> glyph(QStringView word) const;

    /**
     * A glyph as a character's data; empty with `error` when it does not fit the layout. A
     * coordinate between quarter units is rounded to the nearest one and sets `rounded`.
     */
    static QByteArray encodeGlyph(
        const StrokeGlyph &glyph, QString *error, bool *rounded = nullptr);
    /** A character's data back as a glyph; nothing with `error` when it is malformed. */
    static std::optional<StrokeGlyph> decodeGlyph(QByteArrayView data, QString *error);
    /** A whole pack of characters encoded with encodeGlyph(). */
    static QByteArray build(const QString &notice, const std::map<char32_t, QByteArray> &glyphs);

private:
    // The index entry of `point`, or -1.
    qsizetype find(char32_t point) const;

    QByteArray m_bytes;
    QString m_notice;
    quint32 m_count = 0;
    qsizetype m_indexStart = 0;
    qsizetype m_dataStart = 0;
};

} // namespace strokes
