// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "StrokePacker.h"

#include "strokes/StrokeGlyph.h"
#include "strokes/StrokePack.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <zlib.h>

#include <map>

namespace strokes {

namespace {

// Tar data is laid out in units of this size: each header fills one, and each file's content is
// padded up to a multiple of it.
constexpr qsizetype block = 512;
// Decompressed a megabyte at a time.
constexpr qsizetype chunk = qsizetype(1024) * 1024;
// The package unpacks to about fifty megabytes; a far larger stream is not it.
constexpr qsizetype maxUnpacked = qsizetype(512) * 1024 * 1024;

// Inflates a whole gzip stream into memory. Success requires zlib to report the end of the stream,
// which it does only after the trailer's checksum and length have matched, so a cut-off input
// gives an error, never partial output. Bytes after that end are ignored.
std::optional<QByteArray> gunzip(QByteArrayView compressed, QString *error)
{
    z_stream stream {};
    // 16 above the window bits: a gzip header and trailer around the deflate stream.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        *error = QStringLiteral("cannot start decompressing");
        return std::nullopt;
    }
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    stream.avail_in = uInt(compressed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        // The limit is tested before each growth, so `out` can pass it by less than one chunk.
        // Setting an error status sends this case through the same cleanup and failure message as
        // corrupt data.
        if (out.size() >= maxUnpacked) {
            status = Z_MEM_ERROR;
            break;
        }
        const qsizetype before = out.size();
        out.resize(before + chunk);
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + before);
        stream.avail_out = uInt(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        // Trims the chunk to what inflate wrote: with 1000 bytes of output space left over,
        // 1048576 - 1000 = 1047576 bytes are kept. The next round then appends directly after
        // them.
        out.resize(before + (chunk - qsizetype(stream.avail_out)));
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        *error = QStringLiteral("the tarball does not decompress");
        return std::nullopt;
    }
    return out;
}

// Reads a tar number field: octal digits that may have spaces or NULs before them and end at the
// first one after them. "0001750" followed by NUL gives 1000. A field without digits gives 0; any
// other character gives nothing.
std::optional<qsizetype> octal(QByteArrayView field)
{
    qsizetype value = 0;
    bool any = false;
    for (const char c : field) {
        if (c == '\0' || c == ' ') {
            if (any)
                break;
            continue;
        }
        // The bound is checked before the multiplication, so `value` stays below about 2^43 and
        // cannot overflow 64 bits, however many digits the field holds.
        if (c < '0' || c > '7' || value > (qsizetype(1) << 40))
            return std::nullopt;
        value = value * 8 + (c - '0');
        any = true;
    }
    return value;
}

// A tar text field that fills its whole width has no terminating NUL, so the full field is then
// the string. The result is a view into `field` and copies nothing.
QByteArrayView cString(QByteArrayView field)
{
    const qsizetype end = field.indexOf('\0');
    return end < 0 ? field : field.first(end);
}

// The path that a pax extended header sets, if any: records "<length> <key>=<value>\n".
QByteArray paxPath(QByteArrayView records)
{
    QByteArray path;
    qsizetype at = 0;
    while (at < records.size()) {
        const qsizetype space = records.indexOf(' ', at);
        if (space < 0)
            break;
        bool ok = false;
        // The length counts the entire record: its own digits, the space and the newline. In "18
        // path=package/a\n" that is 2 + 1 + 14 + 1 = 18, so the slice below takes 18 - 2 - 2 = 14
        // bytes, leaving out the space and the newline.
        const qsizetype length = records.sliced(at, space - at).toByteArray().toLongLong(&ok);
        if (!ok || length <= space - at || at + length > records.size())
            break;
        const QByteArrayView record = records.sliced(space + 1, length - (space - at) - 2);
        // A later path record replaces an earlier one. Records with other keys are stepped over.
        if (record.startsWith("path="))
            path = record.sliced(5).toByteArray();
        at += length;
    }
    return path;
}

// Calls `visit(path, content)` for every regular file of the tar `archive`.
template <typename Visit> bool eachFile(QByteArrayView archive, QString *error, Visit visit)
{
    qsizetype at = 0;
    QByteArray nextPath;
    while (at + block <= archive.size()) {
        const QByteArrayView header = archive.sliced(at, block);
        if (header.count('\0') == block)
            return true;
        // The size is checked against the remaining bytes before the content is sliced, since
        // slicing past the end of a view is not allowed.
        const auto size = octal(header.sliced(124, 12));
        if (!size || at + block + *size > archive.size()) {
            *error = QStringLiteral("the tarball is truncated or malformed");
            return false;
        }
        const QByteArrayView content = archive.sliced(at + block, *size);
        const char type = header[156];
        // An 'x' entry describes the entry that follows it, so its path is held over until the
        // next header.
        if (type == 'x') {
            nextPath = paxPath(content);
        } else {
            QByteArray path = nextPath;
            if (path.isEmpty()) {
                // Without a pax path, the name comes from the header: an optional prefix, a slash,
                // then the name field.
                const QByteArrayView prefix = cString(header.sliced(345, 155));
                path = (prefix.isEmpty() ? QByteArray() : prefix.toByteArray() + '/')
                    + cString(header.sliced(0, 100)).toByteArray();
            }
            // Cleared for every entry that is not an 'x' header, even one that is not visited, so
            // that a pax path never carries over to a later file.
            nextPath.clear();
            if (type == '0' || type == '\0')
                visit(path, content);
        }
        // Moves past the header and the content rounded up to whole blocks: 700 bytes give (700 +
        // 511) / 512 * 512 = 1024, so `at` advances by 1536. An empty file advances it by 512, the
        // header alone.
        at += block + (*size + block - 1) / block * block;
    }
    *error = QStringLiteral("the tarball ends without its closing blocks");
    return false;
}

// One bad point rejects the whole median, and so does an empty list; a returned median has at
// least one point.
std::optional<QPolygonF> medianFrom(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QPolygonF median;
    for (const QJsonValue point : value.toArray()) {
        const QJsonArray pair = point.toArray();
        if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
            return std::nullopt;
        median.append(QPointF(pair[0].toDouble(), pair[1].toDouble()));
    }
    if (median.isEmpty())
        return std::nullopt;
    return median;
}

} // namespace

// The result is compared as exact text, so an expected integrity must be this single string,
// base64 padding included.
QByteArray tarballIntegrity(QByteArrayView tarball)
{
    return "sha512-" + QCryptographicHash::hash(tarball, QCryptographicHash::Sha512).toBase64();
}

std::optional<StrokeGlyph> glyphFromJson(QByteArrayView json, QString *error)
{
    QJsonParseError parse {};
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &parse);
    if (!document.isObject()) {
        *error = parse.error != QJsonParseError::NoError ? parse.errorString()
                                                         : QStringLiteral("not an object");
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const QJsonArray strokes = object.value(QLatin1String("strokes")).toArray();
    const QJsonArray medians = object.value(QLatin1String("medians")).toArray();
    // A missing or non-array member reads as an empty array, so this test also catches absent
    // "strokes" or "medians".
    if (strokes.isEmpty() || strokes.size() != medians.size()) {
        *error = QStringLiteral("strokes and medians do not pair up");
        return std::nullopt;
    }
    StrokeGlyph glyph;
    for (qsizetype i = 0; i < strokes.size(); ++i) {
        QString pathError;
        const auto path = parseSvgPath(strokes[i].toString(), &pathError);
        if (!strokes[i].isString() || !path) {
            *error = QStringLiteral("stroke %1: %2").arg(i + 1).arg(pathError);
            return std::nullopt;
        }
        const auto median = medianFrom(medians[i]);
        if (!median) {
            *error = QStringLiteral("median %1 is malformed").arg(i + 1);
            return std::nullopt;
        }
        // Both lists grow together, so index i in one belongs to index i in the other.
        glyph.strokes.append(*path);
        glyph.medians.append(*median);
    }
    for (const QJsonValue stroke : object.value(QLatin1String("radStrokes")).toArray()) {
        // Indexes count from 0. With 5 strokes, 0 to 4 are accepted; a fractional number falls
        // back to -1 and is refused. A missing "radStrokes" gives an empty list, not an error.
        const int index = stroke.toInt(-1);
        if (!stroke.isDouble() || index < 0 || index >= strokes.size()) {
            *error = QStringLiteral("radical stroke out of range");
            return std::nullopt;
        }
        glyph.radicalStrokes.append(index);
    }
    return glyph;
}

std::optional<std::map<QByteArray, QByteArray>> filesFromTarball(QByteArrayView tarball,
    QByteArrayView integrity, const QList<QByteArray> &paths, QString *error)
{
    // The hash covers the compressed bytes and is compared before anything is decompressed, so a
    // wrong download never reaches the tar reader.
    const QByteArray actual = tarballIntegrity(tarball);
    if (actual != integrity) {
        *error = QStringLiteral("integrity mismatch: expected %1, the tarball has %2")
                     .arg(QString::fromLatin1(integrity), QString::fromLatin1(actual));
        return std::nullopt;
    }
    const auto archive = gunzip(tarball, error);
    if (!archive)
        return std::nullopt;
    std::map<QByteArray, QByteArray> files;
    const bool read
        = eachFile(*archive, error, [&](const QByteArray &path, QByteArrayView content) {
              // Paths must match exactly as the archive stores them, leading folder included. If a
              // path occurs twice, the later content wins.
              if (paths.contains(path))
                  files[path] = content.toByteArray();
          });
    if (!read)
        return std::nullopt;
    for (const QByteArray &path : paths) {
        if (!files.contains(path)) {
            *error = QStringLiteral("the tarball has no %1").arg(QString::fromUtf8(path));
            return std::nullopt;
        }
    }
    return files;
}

// On failure `licence`, `skipped` and `rounded` may already hold entries from the part that was
// read, so `error` is what tells success from failure.
PackedStrokes packStrokePackage(
    QByteArrayView tarball, QByteArrayView integrity, const QString &notice)
{
    PackedStrokes result;
    const QByteArray actual = tarballIntegrity(tarball);
    if (actual != integrity) {
        result.error = QStringLiteral("integrity mismatch: expected %1, the tarball has %2")
                           .arg(QString::fromLatin1(integrity), QString::fromLatin1(actual));
        return result;
    }
    const auto archive = gunzip(tarball, &result.error);
    if (!archive)
        return result;

    // Keyed by code point, so the glyphs reach the packed file's builder in ascending order,
    // whatever their order in the tarball.
    std::map<char32_t, QByteArray> glyphs;
    const bool read
        = eachFile(*archive, &result.error, [&](const QByteArray &path, QByteArrayView content) {
              if (path == "package/ARPHICPL.TXT") {
                  result.licence = content.toByteArray();
                  return;
              }
              if (!path.startsWith("package/") || !path.endsWith(".json"))
                  return;
              // Cuts off the 8 bytes of "package/" and the 5 of ".json". The two tests above
              // ensure at least 13 bytes, so the length cannot be negative.
              const QString name = QString::fromUtf8(path.sliced(8, path.size() - 8 - 5));
              // Counted in code points because a character beyond U+FFFF takes two units in a
              // QString and would otherwise look like two characters.
              const QList<uint> points = name.toUcs4();
              // package.json and the like: not a character.
              if (points.size() != 1 || points[0] < 0x2E80)
                  return;
              QString why;
              const auto glyph = glyphFromJson(content, &why);
              bool rounded = false;
              QByteArray data
                  = glyph ? StrokePack::encodeGlyph(*glyph, &why, &rounded) : QByteArray();
              // Covers both a glyph that did not parse and one that could not be encoded; `why` is
              // handed to both steps. One bad character does not stop the rest.
              if (data.isEmpty()) {
                  result.skipped.append(name + QStringLiteral(": ") + why);
                  return;
              }
              if (rounded)
                  result.rounded.append(name);
              glyphs[char32_t(points[0])] = data;
          });
    if (!read)
        return result;
    if (result.licence.isEmpty()) {
        result.error = QStringLiteral("the package holds no ARPHICPL.TXT");
        return result;
    }
    if (glyphs.empty()) {
        result.error = QStringLiteral("the package holds no character");
        return result;
    }
    // Taken from the map, so a character that occurs twice counts once.
    result.characters = int(glyphs.size());
    result.pack = StrokePack::build(notice, glyphs);
    return result;
}

} // namespace strokes
