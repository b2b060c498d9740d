// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "SplitCommand.h"

#include "SplitFile.h"
#include "kit/Translations.h"
#include "model/KZORModel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>

namespace split {

// Implements a command that breaks text into characters and prints one line for each, as
// tab-separated text or JSON, with the character's code and the roots it splits into. The public
// entry point parses the arguments first and fetches the shared splits only when there is text to
// process; it then hands over to the overload that does the work on a given set of splits. There a
// character is looked up in the splits, with the dataset supplying a code when no split is found,
// and the line is formatted and written at once. The exit status gathers the outcome over the
// whole run.
QByteArray usageSynopsis()
{
    return QByteArrayLiteral("qelvo split [-h] [--98] [--json] TEXT...");
}

namespace {

QByteArray usageLine()
{
    return kit::translations::usageLine(usageSynopsis());
}

QByteArray helpText()
{
    return QCoreApplication::translate("split::SplitCommand",
        "逐字打印 TEXT 中每个字拆成的五笔字根（按书写顺序），附上每个字根的键位，编码以识别码\n"
        "结尾时附上识别码。只列出字根合成的编码与字的编码相同的拆法。\n"
        "\n"
        "  --98        98版（默认86版）\n"
        "  --json      每行一个 JSON 对象\n"
        "  -h, --help  这段说明\n"
        "\n"
        "退出状态：每个字都有拆法时为 0；有字没有拆法或编码数据无法载入时为 1；用法错误时为 2。\n")
        .toUtf8();
}

// A message of the command on the standard error.
QByteArray said(const char *message)
{
    // The message arrives as a variable, so callers wrap the literal in QT_TRANSLATE_NOOP with
    // this same context; otherwise lupdate would not collect it and it would stay untranslated.
    return "qelvo split: " + QCoreApplication::translate("split::SplitCommand", message).toUtf8()
        + '\n';
}

// A null device and a short write both count as failure, so callers need no null check of their
// own.
bool write(QIODevice *device, const QByteArray &bytes)
{
    return device && device->write(bytes) == bytes.size();
}

QString printable(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QByteArray jsonString(const QString &text)
{
    // QJsonDocument holds only an array or an object at its top level, so the string is wrapped in
    // an array to get Qt's escaping, and the brackets are cut off again: ["a"] becomes "a".
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return array.sliced(1, array.size() - 2);
}

QByteArray textLine(
    const QString &character, const QString &code, const std::optional<CharacterSplit> &split)
{
    QString line = printable(character) + u'\t'
        + (code.isEmpty() ? QStringLiteral("-") : code.toUpper()) + u'\t';
    if (!split) {
        line += u'-';
    } else {
        line += rootsWithKeys(*split);
        if (!split->tail.isNull())
            line += u'\t' + split->tail.toUpper();
    }
    return line.toUtf8() + '\n';
}

QByteArray jsonLine(const QString &character, bool is86, const QString &code,
    const std::optional<CharacterSplit> &split)
{
    QByteArray line = "{\"char\":" + jsonString(character) + ",\"version\":" + (is86 ? "86" : "98")
        + ",\"code\":" + (code.isEmpty() ? QByteArray("null") : jsonString(code)) + ",\"roots\":";
    // Returns before the tail is considered, so a line with null roots has no "tail" key.
    if (!split)
        return line + "null}\n";
    line += '[';
    for (qsizetype i = 0; i < split->roots.size(); ++i) {
        const SplitRoot &root = split->roots[i];
        QByteArray strokes;
        for (const int stroke : root.strokes)
            strokes += (strokes.isEmpty() ? "" : ",") + QByteArray::number(stroke);
        line += (i ? "," : "") + QByteArray("{\"root\":") + jsonString(root.root)
            + ",\"key\":" + jsonString(QString(root.key)) + ",\"strokes\":[" + strokes + "]}";
    }
    line += ']';
    if (!split->tail.isNull())
        line += ",\"tail\":" + jsonString(QString(split->tail));
    return line + "}\n";
}

// Parses the arguments; 0 to go on, else the exit status.
int parse(QCommandLineParser &parser, const QStringList &arguments, QIODevice *output,
    QIODevice *error, bool *done)
{
    const QCommandLineOption version98(QStringLiteral("98"));
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    parser.addOptions({ version98, json, help });
    *done = true;
    // QCommandLineParser takes the first entry as the program's name and skips it; without the one
    // put in front, the first real argument would be lost.
    if (!parser.parse(QStringList { QStringLiteral("qelvo split") } + arguments)) {
        write(error, "qelvo split: " + parser.errorText().toUtf8() + '\n' + usageLine());
        return 2;
    }
    // Help is tested before the check for missing text, so -h alone succeeds. It leaves `done`
    // true, since its status of 0 would otherwise look like permission to go on.
    if (parser.isSet(help))
        return write(output, usageLine() + helpText()) ? 0 : 1;
    if (parser.positionalArguments().isEmpty()) {
        write(error, said(QT_TRANSLATE_NOOP("split::SplitCommand", "没有要拆的字")) + usageLine());
        return 2;
    }
    *done = false;
    return 0;
}

} // namespace

int runSplitCommand(
    const QStringList &arguments, QIODevice * /*input*/, QIODevice *output, QIODevice *error)
{
    // Asking for help or a usage error never reads the splits.
    QCommandLineParser parser;
    bool done = false;
    if (const int status = parse(parser, arguments, output, error, &done); done)
        return status;
    // The raw arguments are passed on and parsed a second time; a parse that lets the command
    // continue writes nothing, so no message appears twice.
    return runSplitCommand(arguments, SplitFile::shared(), output, error);
}

int runSplitCommand(
    const QStringList &arguments, const SplitFile &splits, QIODevice *output, QIODevice *error)
{
    QCommandLineParser parser;
    bool done = false;
    if (const int status = parse(parser, arguments, output, error, &done); done)
        return status;
    const bool is86 = !parser.isSet(QStringLiteral("98"));
    const bool json = parser.isSet(QStringLiteral("json"));
    const KZORModel model(KZORModel::searchMapOf(is86));
    if (!model.isLoaded()) {
        write(error, said(QT_TRANSLATE_NOOP("split::SplitCommand", "没能载入编码数据")));
        return 1;
    }
    // Only a warning: the loop still runs, printing codes from the dataset with no roots, and the
    // status becomes 1 once a character is processed.
    if (splits.isEmpty())
        write(error, said(QT_TRANSLATE_NOOP("split::SplitCommand", "这个版本的程序没有拆分数据")));
    bool allSplit = true;
    for (const QString &text : parser.positionalArguments()) {
        // Goes by code point, not QChar, so a character beyond U+FFFF, stored as two surrogates,
        // stays whole and gives one line.
        for (const uint point : text.toUcs4()) {
            const char32_t one = point;
            const QString character = QString::fromUcs4(&one, 1);
            // Skipped white space doesn't touch the status, so a text of spaces alone prints
            // nothing and returns 0.
            if (character.trimmed().isEmpty())
                continue;
            const std::optional<CharacterSplit> split = splits.find(character, is86);
            QString code;
            // The split's own code is preferred so that the code shown agrees with the roots
            // beside it; failing that, the last entry of the dataset's code list is used, or an
            // empty string, which the formatters show as missing.
            if (split) {
                code = split->code;
            } else if (const WordRef record = model.searchDict(is86).value(character)) {
                const QStringList codes = record->codeList();
                code = codes.isEmpty() ? QString() : codes.constLast();
            }
            allSplit = allSplit && split.has_value();
            const QByteArray line
                = json ? jsonLine(character, is86, code, split) : textLine(character, code, split);
            // A failed write ends the run at once; lines already written stay in the output.
            if (!write(output, line)) {
                write(error, said(QT_TRANSLATE_NOOP("split::SplitCommand", "写不了输出")));
                return 1;
            }
        }
    }
    return allSplit ? 0 : 1;
}

} // namespace split
