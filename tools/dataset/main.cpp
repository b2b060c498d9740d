// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// Build-time generator of the code dataset Qelvo_code.json from the two Rime source tables and
// of the character facts beside it from Unicode's Unihan database.
#include "DatasetBuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <bzlib.h>

#include <cstdio>

namespace {

// Unihan as Debian ships it is bzip2-compressed; a plain copy is read as it is.
std::optional<QByteArray> decompressed(const QByteArray &data, QString *error)
{
    if (!data.startsWith("BZh"))
        return data;
    QByteArray out;
    bz_stream stream {};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) {
        *error = QStringLiteral("cannot start bzip2");
        return std::nullopt;
    }
    stream.next_in = const_cast<char *>(data.constData());
    stream.avail_in = uint(data.size());
    char buffer[1 << 16];
    for (;;) {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        const int result = BZ2_bzDecompress(&stream);
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        if (result == BZ_STREAM_END && stream.avail_in > 0) {
            // Concatenated streams, as `bzip2` writes for joined files.
            BZ2_bzDecompressEnd(&stream);
            char *next = stream.next_in;
            const uint left = stream.avail_in;
            stream = bz_stream {};
            if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK)
                break;
            stream.next_in = next;
            stream.avail_in = left;
            continue;
        }
        if (result == BZ_STREAM_END) {
            BZ2_bzDecompressEnd(&stream);
            return out;
        }
        if (result != BZ_OK || (stream.avail_in == 0 && stream.avail_out != 0))
            break;
    }
    BZ2_bzDecompressEnd(&stream);
    *error = QStringLiteral("not a complete bzip2 file");
    return std::nullopt;
}

std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "qelvo_dataset_gen: cannot read %s: %s\n", qPrintable(path),
            qPrintable(file.errorString()));
        return std::nullopt;
    }
    return file.readAll();
}

std::optional<QList<dataset::TableRow>> readTableFile(const QString &path)
{
    const auto text = readFile(path);
    if (!text)
        return std::nullopt;
    QString error;
    auto rows = dataset::readTable(*text, &error);
    if (!rows)
        std::fprintf(stderr, "qelvo_dataset_gen: %s: %s\n", qPrintable(path), qPrintable(error));
    return rows;
}

bool readUnihanFile(const QString &path, QHash<QString, dataset::CharacterFacts> *facts)
{
    const auto data = readFile(path);
    if (!data)
        return false;
    QString error;
    const auto text = decompressed(*data, &error);
    if (!text || !dataset::readUnihan(*text, facts, &error)) {
        std::fprintf(stderr, "qelvo_dataset_gen: %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    return true;
}

// A save renames a new file over the old one; over a device node, a pipe or a folder (even
// through a link) that would put a plain file in its place, so only plain files are replaced.
bool isReplaceable(const QString &path)
{
    // Both follow links: a link to a plain file is written through, a dangling one creates its
    // target.
    const QFileInfo info(path);
    return !info.exists() || info.isFile();
}

bool save(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) < 0 || !file.commit()) {
        std::fprintf(stderr, "qelvo_dataset_gen: cannot write %s: %s\n", qPrintable(path),
            qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Generates Qelvo_code.json from the Wubi 86 and 98 tables, in the order of the national "
        "standard list of characters as Unihan records it, and the character facts beside it."));
    parser.addHelpOption();
    const QCommandLineOption table86(
        { QStringLiteral("table86") }, QStringLiteral("The 86 table."), QStringLiteral("file"));
    const QCommandLineOption table98(
        { QStringLiteral("table98") }, QStringLiteral("The 98 table."), QStringLiteral("file"));
    const QCommandLineOption unihan({ QStringLiteral("unihan") },
        QStringLiteral("A Unihan data file, plain or bzip2-compressed; give every file that holds "
                       "kTGH, kMandarin, kTotalStrokes and the variants."),
        QStringLiteral("file"));
    const QCommandLineOption output({ QStringLiteral("output") },
        QStringLiteral("The dataset to write."), QStringLiteral("file"));
    const QCommandLineOption factsOutput({ QStringLiteral("facts") },
        QStringLiteral("The character facts to write."), QStringLiteral("file"));
    const QCommandLineOption phrases86Output({ QStringLiteral("phrases86") },
        QStringLiteral("The 86 phrase file to write."), QStringLiteral("file"));
    const QCommandLineOption phrases98Output({ QStringLiteral("phrases98") },
        QStringLiteral("The 98 phrase file to write."), QStringLiteral("file"));
    parser.addOptions(
        { table86, table98, unihan, output, factsOutput, phrases86Output, phrases98Output });
    parser.process(app);
    if (!parser.isSet(table86) || !parser.isSet(table98) || !parser.isSet(unihan)
        || !parser.isSet(output)) {
        std::fprintf(stderr,
            "usage: qelvo_dataset_gen --table86 FILE --table98 FILE --unihan FILE... "
            "--output FILE [--facts FILE] [--phrases86 FILE] [--phrases98 FILE]\n");
        return 2;
    }

    QStringList outputs { parser.value(output) };
    for (const QCommandLineOption *option : { &factsOutput, &phrases86Output, &phrases98Output }) {
        if (parser.isSet(*option))
            outputs.append(parser.value(*option));
    }
    for (const QString &path : std::as_const(outputs)) {
        if (!isReplaceable(path)) {
            std::fprintf(stderr,
                "qelvo_dataset_gen: %s exists and is not a regular file; not "
                "replacing it\n",
                qPrintable(path));
            return 1;
        }
    }

    const auto rows86 = readTableFile(parser.value(table86));
    const auto rows98 = readTableFile(parser.value(table98));
    if (!rows86 || !rows98)
        return 1;
    QHash<QString, dataset::CharacterFacts> facts;
    for (const QString &path : parser.values(unihan)) {
        if (!readUnihanFile(path, &facts))
            return 1;
    }

    // The 86 table's weights are usage frequencies; a character is as frequent in 98 as in 86.
    const QHash<QString, double> frequency = dataset::frequencies(*rows86);
    const QHash<QString, int> levels = dataset::listLevels(facts);
    const QList<dataset::Word> words86 = dataset::buildVersion(*rows86, frequency, levels);
    const QList<dataset::Word> words98 = dataset::buildVersion(*rows98, frequency, levels);

    if (!save(parser.value(output), dataset::datasetJson(words86, words98)))
        return 1;
    if (parser.isSet(factsOutput)
        && !save(parser.value(factsOutput), dataset::factsText(words86, words98, facts)))
        return 1;
    // Each version's phrases come from its own table alone: a phrase's code differs between the
    // versions wherever one of its characters does.
    if (parser.isSet(phrases86Output)
        && !save(
            parser.value(phrases86Output), dataset::phrasesText(dataset::buildPhrases(*rows86))))
        return 1;
    if (parser.isSet(phrases98Output)
        && !save(
            parser.value(phrases98Output), dataset::phrasesText(dataset::buildPhrases(*rows98))))
        return 1;
    std::printf("qelvo_dataset_gen: %lld words of 86, %lld of 98, %lld in the standard list\n",
        qlonglong(words86.size()), qlonglong(words98.size()), qlonglong(levels.size()));
    return 0;
}
