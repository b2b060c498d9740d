// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "strokes/StrokePack.h"

#include "kit/Bundle.h"
#include "kit/RegularFile.h"

#include <QtEndian>

#include <cmath>
#include <limits>

namespace strokes {

namespace {

// Turns glyphs into compact bytes and back, and looks them up by character in one byte array held
// in memory. Loading goes from shared() through the path constructor to fromBytes(), which checks
// the header and the whole index once, so find() and glyph() can later read the index without
// bounds checks. A character's own data is checked only when glyph() hands it to decodeGlyph(),
// and that happens anew on each call. In the other direction, encodeGlyph() makes the data of one
// character and build() joins many into a pack. Encoder and decoder must change together, since
// both rely on the same coordinate limit and the same restarts of the running point.
constexpr char magic[8] = { 'Q', 'L', 'V', 'S', 'T', 'R', 'K', 1 };
constexpr qsizetype indexEntrySize = 12;
// The data of every character of the stroke package packs into about four megabytes.
constexpr qint64 maxFileSize = qint64(64) * 1024 * 1024;
// Coordinates are kept in quarter units, which hold every value of the stroke data but a few.
constexpr int unitsPerPoint = 4;
// Coordinates beyond this many quarter units from the box are not stroke data.
constexpr qint64 coordinateLimit = 1 << 16;

// Reads byte by byte in effect, so `at` needs no alignment: the notice before the index can have
// any length. The caller must have made sure that four bytes are there.
quint32 readU32(const char *at)
{
    return qFromLittleEndian<quint32>(at);
}

void appendU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Writes seven bits per byte, lowest first, with the high bit set on each byte but the last. 300
// becomes 0xAC 0x02: the low seven bits (44) with the flag, then 300 >> 7 = 2.
void appendVarint(QByteArray &out, quint64 value)
{
    while (value >= 0x80) {
        out.append(char(0x80 | (value & 0x7F)));
        value >>= 7;
    }
    out.append(char(value));
}

// Reads the data of one character, keeping track of where it stands and of the first fault.
class Reader
{
public:
    explicit Reader(QByteArrayView data) : m_data(data) { }

    bool atEnd() const { return m_at == m_data.size(); }
    bool failed() const { return !m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    // Keeps the first reason, so faults that merely follow from it do not hide it.
    void fail(const QString &what)
    {
        if (m_error.isEmpty())
            m_error = what;
    }

    // After a fault this returns 0 without moving on, so callers may read several values in a row
    // and test failed() afterwards.
    quint8 byte()
    {
        if (failed() || m_at >= m_data.size()) {
            fail(QStringLiteral("data ends early"));
            return 0;
        }
        return quint8(m_data[m_at++]);
    }

    quint64 varint()
    {
        quint64 value = 0;
        // At most five bytes, 35 bits, are taken, which keeps the shift within the 64-bit value
        // and stops a run of continuation bytes. Coordinate differences need far less: 131072 at
        // most, 262144 in zigzag form, three bytes.
        for (int shift = 0; shift < 35; shift += 7) {
            const quint8 next = byte();
            if (failed())
                return 0;
            value |= quint64(next & 0x7F) << shift;
            if (!(next & 0x80))
                return value;
        }
        fail(QStringLiteral("number too long"));
        return 0;
    }

    // The next point of a line, from its difference to `last`.
    QPointF point(qint64 &lastX, qint64 &lastY)
    {
        // x and y are read in separate statements because their order in the data matters. The
        // running values stay in whole quarter units, so no error builds up along a line.
        lastX += unzigzag(varint());
        lastY += unzigzag(varint());
        if (std::abs(lastX) > coordinateLimit || std::abs(lastY) > coordinateLimit)
            fail(QStringLiteral("coordinate out of range"));
        return { double(lastX) / unitsPerPoint, double(lastY) / unitsPerPoint };
    }

private:
    // Undoes the zigzag form, in which small negative numbers stay short: 6 gives 3, and 5 gives
    // (5 >> 1) ^ -1 = -3.
    static qint64 unzigzag(quint64 value) { return qint64(value >> 1) ^ -qint64(value & 1); }

    QByteArrayView m_data;
    qsizetype m_at = 0;
    QString m_error;
};

// Appends `point` as its difference to the last one, in quarter units; false when it lies far
// outside the box. A coordinate between quarters is rounded to the nearest one and `rounded` set.
bool appendPoint(QByteArray &out, QPointF point, qint64 &lastX, qint64 &lastY, bool &rounded)
{
    const double fineX = point.x() * unitsPerPoint;
    const double fineY = point.y() * unitsPerPoint;
    // Tested before the conversion to qint64, which is undefined for NaN, infinity and huge
    // values. NaN needs the isfinite() test, as it would pass both comparisons. The limit is the
    // one Reader::point() applies.
    if (!std::isfinite(fineX) || !std::isfinite(fineY) || std::abs(fineX) > double(coordinateLimit)
        || std::abs(fineY) > double(coordinateLimit))
        return false;
    const auto x = qint64(std::round(fineX));
    const auto y = qint64(std::round(fineY));
    // Scaling by four is exact in binary, so any difference here comes from rounding. 10.3 scales
    // to 41.2, is stored as 41 and reads back as 10.25.
    if (double(x) != fineX || double(y) != fineY)
        rounded = true;
    const auto zigzag = [](qint64 value) { return quint64(value << 1) ^ quint64(value >> 63); };
    // The difference is taken from the rounded last point, the one the decoder will have, so
    // rounding errors do not add up.
    appendVarint(out, zigzag(x - lastX));
    appendVarint(out, zigzag(y - lastY));
    lastX = x;
    lastY = y;
    return true;
}

} // namespace

const StrokePack &StrokePack::shared()
{
    // Read again only when the resource folder now names another file (tests switch folders).
    static std::optional<QString> openedPath;
    // Callers get a reference to this one object, so a reload changes what an earlier reference
    // shows.
    static StrokePack pack;
    const QString path
        = kit::Bundle::pathForResource(QStringLiteral("Qelvo_strokes"), QStringLiteral("bin"));
    // The unset optional differs from any path, even an empty one, so the first call always gets
    // in. The path is noted before reading; a file that fails is therefore not tried again, or
    // warned about again, until the path changes.
    if (openedPath != path) {
        openedPath = path;
        // Built without the stroke package: the detail simply has no stroke panel.
        pack = path.isEmpty() ? StrokePack() : StrokePack(path);
    }
    return pack;
}

StrokePack::StrokePack(const QString &path)
{
    const kit::RegularFile::Result file = kit::RegularFile::read(path, maxFileSize);
    if (!file.ok()) {
        qWarning("stroke data unreadable: %s", qUtf8Printable(file.errorString));
        return;
    }
    QString error;
    *this = fromBytes(file.bytes, &error);
    // fromBytes() touches `error` only when it refuses, so an empty text means success.
    if (!error.isEmpty())
        qWarning("stroke data refused: %s", qUtf8Printable(error));
}

StrokePack StrokePack::fromBytes(const QByteArray &bytes, QString *error)
{
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return StrokePack();
    };
    const qsizetype size = bytes.size();
    const char *data = bytes.constData();
    // 16 bytes is the smallest pack: magic, notice size and count, with no notice and no
    // characters. The size test must come first, as the view reads eight bytes. Lengths are given
    // because `magic` has no terminating zero.
    if (size < 16 || !QByteArrayView(data, 8).startsWith(QByteArrayView(magic, 8)))
        return refuse(QStringLiteral("not a stroke pack"));
    const quint32 noticeSize = readU32(data + 8);
    if (qint64(noticeSize) > size - 16)
        return refuse(QStringLiteral("truncated header"));
    // With a notice of 20 bytes the count stands at 32 and the index starts at 36; two entries
    // then put the data at 60.
    const qsizetype countAt = 12 + qsizetype(noticeSize);
    const quint32 count = readU32(data + countAt);
    const qsizetype indexStart = countAt + 4;
    // The product is formed in 64 bits, since a large count times 12 would wrap in 32 bits and
    // pass the test.
    if (qint64(count) * indexEntrySize > size - indexStart)
        return refuse(QStringLiteral("truncated index"));
    const qsizetype dataStart = indexStart + qsizetype(count) * indexEntrySize;
    const qint64 dataSize = size - dataStart;
    quint32 previous = 0;
    for (quint32 i = 0; i < count; ++i) {
        const char *entry = data + indexStart + qsizetype(i) * indexEntrySize;
        const quint32 point = readU32(entry);
        const quint32 offset = readU32(entry + 4);
        const quint32 length = readU32(entry + 8);
        // find() needs strictly ascending code points, so a repeated one is refused as well.
        // `previous` means nothing for the first entry, hence the test of i.
        if ((i > 0 && point <= previous) || point > 0x10FFFF)
            return refuse(QStringLiteral("index out of order"));
        // Added in 64 bits so that two large u32 values cannot wrap. This check lets glyph() form
        // its view directly from the entry.
        if (qint64(offset) + qint64(length) > dataSize)
            return refuse(QStringLiteral("truncated data"));
        previous = point;
    }
    StrokePack pack;
    pack.m_bytes = bytes;
    pack.m_notice = QString::fromUtf8(data + 12, noticeSize);
    pack.m_count = count;
    // Positions are kept as offsets rather than pointers, so they stay valid when the pack is
    // copied or assigned.
    pack.m_indexStart = indexStart;
    pack.m_dataStart = dataStart;
    return pack;
}

// Binary search over the half-open range [low, high). Among five entries, the one at 3 is found by
// trying 2 (too small, low = 3), 4 (too large, high = 4), then 3. An empty pack skips the loop.
qsizetype StrokePack::find(char32_t point) const
{
    qsizetype low = 0;
    qsizetype high = qsizetype(m_count);
    const char *index = m_bytes.constData() + m_indexStart;
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        const quint32 here = readU32(index + middle * indexEntrySize);
        if (here == point)
            return middle;
        if (here < point)
            low = middle + 1;
        else
            high = middle;
    }
    return -1;
}

namespace {

// The one code point of `word`, or 0 when it is not exactly one.
char32_t singleCodePoint(QStringView word)
{
    if (word.size() == 1 && !word[0].isSurrogate())
        return word[0].unicode();
    // Two units count only as a surrogate pair; a basic character followed by a variation selector
    // gives 0 and is not found.
    if (word.size() == 2 && word[0].isHighSurrogate() && word[1].isLowSurrogate())
        return QChar::surrogateToUcs4(word[0], word[1]);
    return 0;
}

} // namespace

// Looks at the index alone, so glyph() can still give nothing for a character reported here, if
// its data does not decode.
bool StrokePack::contains(QStringView word) const
{
    const char32_t point = singleCodePoint(word);
    return point && find(point) >= 0;
}

std::optional<StrokeGlyph> StrokePack::glyph(QStringView word) const
{
    const char32_t point = singleCodePoint(word);
    const qsizetype entry = point ? find(point) : -1;
    if (entry < 0)
        return std::nullopt;
    const char *at = m_bytes.constData() + m_indexStart + entry * indexEntrySize;
    // The view points into m_bytes without copying; offsets in the index count from the start of
    // the data section.
    const QByteArrayView data(
        m_bytes.constData() + m_dataStart + readU32(at + 4), qsizetype(readU32(at + 8)));
    QString error;
    auto glyph = decodeGlyph(data, &error);
    if (!glyph)
        qWarning("stroke data of %s refused: %s", qUtf8Printable(word.toString()),
            qUtf8Printable(error));
    return glyph;
}

QByteArray StrokePack::encodeGlyph(const StrokeGlyph &glyph, QString *error, bool *rounded)
{
    // Collected locally so that `rounded` is written only on success, and then also set to false
    // when nothing was rounded.
    bool anyRounded = false;
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    const qsizetype count = glyph.strokes.size();
    // The stroke count is stored in one byte, hence at most 255, and each stroke needs its own
    // median.
    if (count == 0 || count > 255 || glyph.medians.size() != count)
        return refuse(QStringLiteral("stroke and median counts do not fit"));
    QByteArray out;
    out.append(char(count));
    for (qsizetype i = 0; i < count; ++i) {
        const StrokePath &path = glyph.strokes[i];
        appendVarint(out, quint64(path.size()));
        // Each outline starts its differences from (0, 0), and so does each median below.
        // decodeGlyph() resets at the same places; otherwise every later point would be shifted.
        qint64 x = 0;
        qint64 y = 0;
        for (const PathCommand &command : path) {
            const int points = PathCommand::pointCount(command.op);
            if (points < 0)
                return refuse(QStringLiteral("unknown path command"));
            out.append(command.op);
            for (int p = 0; p < points; ++p) {
                if (!appendPoint(out, command.points[size_t(p)], x, y, anyRounded))
                    return refuse(QStringLiteral("a coordinate lies far outside the box"));
            }
        }
        const QPolygonF &median = glyph.medians[i];
        appendVarint(out, quint64(median.size()));
        x = 0;
        y = 0;
        for (const QPointF &point : median) {
            if (!appendPoint(out, point, x, y, anyRounded))
                return refuse(QStringLiteral("a coordinate lies far outside the box"));
        }
    }
    if (glyph.radicalStrokes.size() > count)
        return refuse(QStringLiteral("more radical strokes than strokes"));
    out.append(char(glyph.radicalStrokes.size()));
    for (const int stroke : glyph.radicalStrokes) {
        if (stroke < 0 || stroke >= count)
            return refuse(QStringLiteral("radical stroke out of range"));
        out.append(char(stroke));
    }
    if (rounded)
        *rounded = anyRounded;
    return out;
}

// Faults are gathered in the reader, and the loops stop once it has failed. The partly filled
// glyph is dropped at the end, so a caller gets a whole glyph or nothing.
std::optional<StrokeGlyph> StrokePack::decodeGlyph(QByteArrayView data, QString *error)
{
    Reader reader(data);
    StrokeGlyph glyph;
    const int count = reader.byte();
    if (count == 0)
        reader.fail(QStringLiteral("no strokes"));
    for (int i = 0; i < count && !reader.failed(); ++i) {
        const quint64 commands = reader.varint();
        // Every command takes at least a byte, so a count beyond the data is a fault.
        if (commands == 0 || commands > quint64(data.size()))
            reader.fail(QStringLiteral("bad command count"));
        StrokePath path;
        qint64 x = 0;
        qint64 y = 0;
        for (quint64 c = 0; c < commands && !reader.failed(); ++c) {
            PathCommand command;
            command.op = char(reader.byte());
            const int points = PathCommand::pointCount(command.op);
            // An outline has to begin with a move, which gives the commands after it a point to
            // start from.
            if (points < 0 || (c == 0 && command.op != 'M')) {
                reader.fail(QStringLiteral("path command outside M L Q C Z"));
                break;
            }
            for (int p = 0; p < points; ++p)
                command.points[size_t(p)] = reader.point(x, y);
            path.append(command);
        }
        const quint64 medianSize = reader.varint();
        // Each point takes at least two bytes, so a count above the data size cannot be true;
        // refusing it here avoids a long loop.
        if (medianSize == 0 || medianSize > quint64(data.size()))
            reader.fail(QStringLiteral("bad median"));
        QPolygonF median;
        x = 0;
        y = 0;
        for (quint64 p = 0; p < medianSize && !reader.failed(); ++p)
            median.append(reader.point(x, y));
        glyph.strokes.append(path);
        glyph.medians.append(median);
    }
    // Each radical stroke is one of the strokes, so there are never more of them.
    const int radicals = reader.byte();
    if (radicals > count)
        reader.fail(QStringLiteral("more radical strokes than strokes"));
    for (int i = 0; i < radicals && !reader.failed(); ++i) {
        const int stroke = reader.byte();
        // Stroke indices count from 0: with 9 strokes, 8 is the last one accepted.
        if (stroke >= count)
            reader.fail(QStringLiteral("bad radical stroke"));
        glyph.radicalStrokes.append(stroke);
    }
    // The data must be used up exactly; leftover bytes mean that the length in the index and the
    // content disagree.
    if (!reader.failed() && !reader.atEnd())
        reader.fail(QStringLiteral("trailing bytes"));
    if (reader.failed()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    return glyph;
}

// The map iterates by ascending code point, which is the order fromBytes() demands. Both loops
// walk the same map, so data lands where its entry says: glyphs of 40 and 25 bytes get offsets 0
// and 40.
QByteArray StrokePack::build(const QString &notice, const std::map<char32_t, QByteArray> &glyphs)
{
    const QByteArray text = notice.toUtf8();
    QByteArray out(magic, 8);
    appendU32(out, quint32(text.size()));
    out.append(text);
    appendU32(out, quint32(glyphs.size()));
    quint32 offset = 0;
    for (const auto &[point, data] : glyphs) {
        appendU32(out, quint32(point));
        appendU32(out, offset);
        appendU32(out, quint32(data.size()));
        offset += quint32(data.size());
    }
    for (const auto &entry : glyphs)
        out.append(entry.second);
    return out;
}

} // namespace strokes
