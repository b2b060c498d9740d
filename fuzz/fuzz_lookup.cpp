// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// `qelvo lookup` on arbitrary input lines, its options taken from the first byte. The output is
// well-formed UTF-8 without control characters but the row's tab and line feed; in JSON, one
// valid array per input line; in single-character mode, for a line of well-formed UTF-8, one
// row per user-perceived character, the rows spelling the line again.
#include "FuzzSupport.h"

#include "model/KZORModel.h"
#include "search/LookupCommand.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <algorithm>

namespace {

/**
 * No C0 control but tab and line feed; in text, which may go to a terminal, no DEL and no C1
 * control either. JSON escapes only the C0 controls.
 */
bool hasNoControls(const QString &text, bool json)
{
    return std::none_of(text.begin(), text.end(), [json](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n') || (!json && u >= 0x7F && u <= 0x9F);
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    fuzz::useSmallDataset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QStringList arguments;
    if (flags & 1)
        arguments << QStringLiteral("--98");
    if (flags & 2)
        arguments << QStringLiteral("--phrase");
    const bool json = flags & 4;
    if (json)
        arguments << QStringLiteral("--json");

    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    QByteArray outBytes;
    QBuffer out(&outBytes);
    out.open(QIODevice::WriteOnly);
    QByteArray errBytes;
    QBuffer err(&errBytes);
    err.open(QIODevice::WriteOnly);
    FUZZ_CHECK(search::runLookupCommand(arguments, &in, &out, &err) == 0);
    FUZZ_CHECK(errBytes.isEmpty());

    FUZZ_CHECK(fuzz::isWellFormedUtf8(outBytes));
    const QString output = QString::fromUtf8(outBytes);
    FUZZ_CHECK(hasNoControls(output, json));
    FUZZ_CHECK(outBytes.isEmpty() || outBytes.endsWith('\n'));
    const QList<QByteArray> outLines
        = outBytes.isEmpty() ? QList<QByteArray>() : outBytes.chopped(1).split('\n');
    if (!json) {
        for (const QByteArray &line : outLines)
            FUZZ_CHECK(line.count('\t') == 1);
        return 0;
    }

    // The queries as the command reads them: lines without "\n" or "\r\n", a byte-order mark
    // at the start skipped, no line after a final line feed.
    QByteArray queries = input;
    const bool marked = queries.startsWith("\xEF\xBB\xBF");
    if (marked)
        queries.remove(0, 3);
    QList<QByteArray> lines = queries.split('\n');
    const bool lastEnded = lines.last().isEmpty();
    if (lastEnded)
        lines.removeLast();
    // An input of a byte-order mark alone is answered as one empty line.
    if (marked && queries.isEmpty() && outLines.size() == 1)
        lines = { QByteArray() };
    FUZZ_CHECK(outLines.size() == lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Qt's JSON parser drops a U+FEFF that opens a string, so it reads that one escaped;
        // U+FEFF can stand only inside a string of ours.
        QByteArray outLine = outLines.at(i);
        outLine.replace("\xEF\xBB\xBF", "\\ufeff");
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(outLine, &error);
        FUZZ_CHECK(error.error == QJsonParseError::NoError && document.isArray());
        const QJsonArray rows = document.array();
        QStringList words;
        for (const QJsonValue row : rows) {
            FUZZ_CHECK(row.isObject() && row.toObject().size() == 2);
            FUZZ_CHECK(row[QStringLiteral("word")].isString());
            FUZZ_CHECK(row[QStringLiteral("codes")].isArray());
            for (const QJsonValue code : row[QStringLiteral("codes")].toArray())
                FUZZ_CHECK(code.isString());
            words.append(row[QStringLiteral("word")].toString());
        }
        QByteArray line = lines.at(i);
        const bool ended = i + 1 < lines.size() || lastEnded;
        if (!ended && line.endsWith('\r'))
            continue; // whether a carriage return that ends the input belongs to it is open
        if (line.endsWith('\r'))
            line.chop(1);
        if (!fuzz::isWellFormedUtf8(line))
            continue;
        // A U+FEFF that opens a line is a character of it; QString::fromUtf8() would drop it.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        const QString text = decoder(line);
        if (flags & 2) {
            FUZZ_CHECK(rows.size() == (text.isEmpty() ? 0 : 1));
            FUZZ_CHECK(words.join(QString()) == text);
        } else {
            fuzz::checkOneRowPerCharacter(words, text);
        }
    }
    return 0;
}
