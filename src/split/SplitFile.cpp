// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "SplitFile.h"

#include "kit/Bundle.h"
#include "kit/RegularFile.h"

namespace split {

namespace {

// Far above the build's file (well under a megabyte); a larger file is not ours.
constexpr qsizetype maxFileSize = qsizetype(64) * 1024 * 1024;

quint64 lineKey(char32_t point, bool is86)
{
    return (quint64(point) << 1) | (is86 ? 1 : 0);
}

// The one code point of `text`, or 0 when it is not exactly one.
char32_t onlyPoint(QStringView text)
{
    const QList<uint> points = text.toUcs4();
    return points.size() == 1 ? char32_t(points[0]) : 0;
}

// The code point that `line` opens with when a tab follows it, else 0: the index is built
// without decoding the whole file.
char32_t leadingPoint(QByteArrayView line)
{
    if (line.isEmpty())
        return 0;
    const auto lead = uchar(line[0]);
    const int length = lead < 0x80 ? 1
        : (lead >> 5) == 0x6       ? 2
        : (lead >> 4) == 0xE       ? 3
        : (lead >> 3) == 0x1E      ? 4
                                   : 0;
    if (length == 0 || line.size() <= length || line[length] != '\t')
        return 0;
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = uchar(line[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (next & 0x3F);
    }
    return point;
}

} // namespace

QString rootsWithKeys(const CharacterSplit &split)
{
    QStringList roots;
    for (const SplitRoot &root : split.roots)
        roots.append(root.root + root.key.toUpper());
    return roots.join(u' ');
}

const SplitFile &SplitFile::shared()
{
    static std::optional<QString> openedPath;
    static SplitFile file;
    const QString path
        = kit::Bundle::pathForResource(QStringLiteral("Qelvo_split"), QStringLiteral("txt"));
    if (openedPath != path) {
        openedPath = path;
        // Built without the decomposition package: no character has a split.
        file = path.isEmpty() ? SplitFile() : SplitFile(path);
    }
    return file;
}

SplitFile::SplitFile(const QString &path, QString *error)
{
    const kit::RegularFile::Result file = kit::RegularFile::read(path, maxFileSize);
    if (!file.ok()) {
        if (error)
            *error = file.errorString;
        return;
    }
    *this = fromBytes(file.bytes);
}

SplitFile SplitFile::fromBytes(const QByteArray &bytes)
{
    SplitFile file;
    file.m_bytes = bytes;
    file.m_lines.reserve(bytes.count('\n') + 1);
    QStringList notice;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line(bytes.constData() + at, end - at);
        if (line.startsWith('#')) {
            notice.append(QString::fromUtf8(line.sliced(1)).trimmed());
        } else if (const char32_t point = leadingPoint(line)) {
            const qsizetype tab = line.indexOf('\t');
            const QByteArrayView version
                = line.sliced(tab + 1).first(std::min<qsizetype>(3, line.size() - tab - 1));
            if (version == "86\t" || version == "98\t")
                file.m_lines.insert(lineKey(point, version == "86\t"), { at, end - at });
        }
        at = end + 1;
    }
    file.m_notice = notice.join(u' ');
    return file;
}

std::optional<CharacterSplit> SplitFile::find(QStringView character, bool is86) const
{
    const char32_t point = onlyPoint(character);
    const auto found = m_lines.constFind(lineKey(point, is86));
    if (!point || found == m_lines.constEnd())
        return std::nullopt;
    const QStringList fields
        = QString::fromUtf8(m_bytes.constData() + found->first, found->second).split(u'\t');
    if (fields.size() < 5 || fields[2].isEmpty() || fields[3].size() != 1)
        return std::nullopt;
    CharacterSplit result;
    result.code = fields[2];
    if (fields[3] != u"-")
        result.tail = fields[3][0];
    for (qsizetype i = 4; i < fields.size(); ++i) {
        // The root may itself be a colon only in theory; the key and strokes are the last two.
        const qsizetype strokesAt = fields[i].lastIndexOf(u':');
        const qsizetype keyAt = fields[i].lastIndexOf(u':', strokesAt - 1);
        if (keyAt <= 0 || strokesAt != keyAt + 2)
            return std::nullopt;
        SplitRoot root { fields[i].first(keyAt), fields[i][keyAt + 1], {} };
        for (const QString &stroke : fields[i].sliced(strokesAt + 1).split(u',')) {
            bool ok = false;
            const int index = stroke.toInt(&ok);
            if (!ok || index < 0)
                return std::nullopt;
            root.strokes.append(index);
        }
        result.roots.append(root);
    }
    return result;
}

} // namespace split
