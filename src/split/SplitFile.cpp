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

} // namespace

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
    QStringList notice;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line(bytes.constData() + at, end - at);
        if (line.startsWith('#')) {
            notice.append(QString::fromUtf8(line.sliced(1)).trimmed());
        } else {
            const qsizetype tab = line.indexOf('\t');
            const char32_t point = tab > 0 ? onlyPoint(QString::fromUtf8(line.first(tab))) : 0;
            const QByteArrayView version = tab > 0
                ? line.sliced(tab + 1).first(std::min<qsizetype>(3, line.size() - tab - 1))
                : QByteArrayView();
            if (point && (version == "86\t" || version == "98\t"))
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
