// Qelvo: learn and look up Wubi codes.
// Build-time generator of the code dataset Qelvo_code.json from the two Rime source tables.
#include "DatasetBuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

std::optional<QList<dataset::TableRow>> readTableFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "qelvo_dataset_gen: cannot read %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return std::nullopt;
    }
    QString error;
    auto rows = dataset::readTable(file.readAll(), &error);
    if (!rows)
        std::fprintf(stderr, "qelvo_dataset_gen: %s: %s\n", qPrintable(path), qPrintable(error));
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Generates Qelvo_code.json from the Wubi 86 and 98 tables."));
    parser.addHelpOption();
    const QCommandLineOption table86({QStringLiteral("table86")}, QStringLiteral("The 86 table."), QStringLiteral("file"));
    const QCommandLineOption table98({QStringLiteral("table98")}, QStringLiteral("The 98 table."), QStringLiteral("file"));
    const QCommandLineOption output({QStringLiteral("output")}, QStringLiteral("The dataset to write."), QStringLiteral("file"));
    parser.addOptions({table86, table98, output});
    parser.process(app);
    if (!parser.isSet(table86) || !parser.isSet(table98) || !parser.isSet(output)) {
        std::fprintf(stderr, "usage: qelvo_dataset_gen --table86 FILE --table98 FILE --output FILE\n");
        return 2;
    }

    const auto rows86 = readTableFile(parser.value(table86));
    const auto rows98 = readTableFile(parser.value(table98));
    if (!rows86 || !rows98)
        return 1;
    // The 86 table's weights are usage frequencies; a character is as frequent in 98 as in 86.
    const QHash<QString, double> frequency = dataset::frequencies(*rows86);
    const QList<dataset::Word> words86 = dataset::buildVersion(*rows86, frequency);
    const QList<dataset::Word> words98 = dataset::buildVersion(*rows98, frequency);

    QSaveFile file(parser.value(output));
    if (!file.open(QIODevice::WriteOnly) || file.write(dataset::datasetJson(words86, words98)) < 0
        || !file.commit()) {
        std::fprintf(stderr, "qelvo_dataset_gen: cannot write %s: %s\n",
                     qPrintable(parser.value(output)), qPrintable(file.errorString()));
        return 1;
    }
    std::printf("qelvo_dataset_gen: %lld words of 86, %lld of 98\n", qlonglong(words86.size()),
                qlonglong(words98.size()));
    return 0;
}
