// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "search/LookupCommand.h"

#include "kit/InputLines.h"
#include "kit/Translations.h"
#include "search/KZORSearchMatcher.h"
#include "search/ReverseLookup.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIODevice>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <cstring>
#include <memory>

namespace search {

namespace {

constexpr char usageSynopsis[]
    = "qelvo lookup [-h] [--98] [--phrase] [--code] [--json] [--] [TEXT...]";
QByteArray usageLine()
{
    return kit::translations::usageLine(usageSynopsis);
}

QByteArray helpText()
{
    return QCoreApplication::translate("search::LookupCommand",
        "\n"
        "逐字打印 TEXT 中每个字的五笔编码，每字一行。加 --phrase 时每个 TEXT 当作一个词组，\n"
        "打印一行按词组规则组成的编码。没有 TEXT 时，逐行查询标准输入，每行的结果在等待下一行\n"
        "之前写出。一行最长 64 MiB，更长的一行会结束命令。\n"
        "\n"
        "  --98        用98版（默认86版）\n"
        "  --phrase    把每个 TEXT 当作一个词组查询\n"
        "  --code      把每个 TEXT 当作五笔编码（一到四个 a-y 的字母）查询：先列出这个编码的字，\n"
        "              再列出编码以它开头的字\n"
        "  --json      每个 TEXT 打印一行：由 {\"word\", \"codes\"} 对象组成的 JSON 数组\n"
        "  -h, --help  打印这段帮助\n"
        "  --          选项到此为止：其后都是 TEXT\n"
        "\n"
        "每行依次是字、一个制表符和大写的编码，编码之间以空格分隔；反斜杠、制表符、换行和回车\n"
        "写作 \\\\、\\t、\\n 和 \\r，其他控制字符写作 \\u 加四位十六进制数（\\u001b）。\n"
        "输出为 UTF-8；孤立的代理项写作 U+FFFD。\n"
        "\n"
        "退出状态：每个查询都有回答时为 0；编码数据无法载入、标准输入无法读取或有一行过长、\n"
        "输出无法写出时为 1（并在标准错误上说明）；选项未知或 --code 与 --phrase 同用时为 2\n"
        "（并打印用法）。\n")
        .toUtf8();
}

// Output is handed on in pieces of about this size, and whenever the command is about to wait
// for more input.
constexpr qsizetype flushThreshold = qsizetype(64) * 1024;

// Writes the rows of one query after another in one of the two formats, straight into a buffer
// of its own that is handed on in pieces: nothing is allocated per row. Words and codes are
// encoded here, as UTF-8 with a lone surrogate written as U+FFFD; in JSON a string is escaped
// the way Qt's JSON writer escapes it, so the bytes are what Qt would write.
class RowWriter
{
public:
    RowWriter(QIODevice *output, bool json)
        : m_output(output), m_json(json), m_storage(flushThreshold + 4096, Qt::Uninitialized)
    { }

    bool failed() const { return m_failed; }

    void beginQuery()
    {
        m_firstRow = true;
        if (m_json)
            put('[');
    }

    void row(const WordRecord &record)
    {
        if (m_json && !m_firstRow)
            put(',');
        if (record.wordView().size() == 1)
            cachedRow(record);
        else if (m_json)
            jsonRow(record);
        else
            textRow(record);
        m_firstRow = false;
        if (m_size >= flushThreshold)
            flush();
    }

    void endQuery()
    {
        if (m_json)
            put("]\n");
        if (m_size >= flushThreshold)
            flush();
    }

    // Hands on everything written so far; false once the output has refused it.
    bool flush()
    {
        if (!m_failed && m_size > 0 && m_output
            && m_output->write(m_storage.constData(), m_size) != m_size)
            m_failed = true;
        m_size = 0;
        ++m_flushes;
        return !m_failed;
    }

private:
    // Room for `count` more bytes, handing on what is there first when it would not fit.
    char *room(qsizetype count)
    {
        if (m_size + count > m_storage.size()) {
            flush();
            if (count > m_storage.size())
                m_storage.resize(count);
        }
        return m_storage.data() + m_size;
    }
    void put(char c)
    {
        *room(1) = c;
        ++m_size;
    }
    template <qsizetype N> void put(const char (&text)[N])
    {
        std::memcpy(room(N - 1), text, N - 1);
        m_size += N - 1;
    }

    // Almost every row is that of one character, and a batch meets the same characters again
    // and again. Within one run a word of one unit always gets the same row, as its codes come
    // from the one dictionary in force (or it has none), so each such row is written out once
    // and copied from then on.
    void cachedRow(const WordRecord &record)
    {
        const char16_t unit = record.wordView().front().unicode();
        if (!m_cacheSpans)
            m_cacheSpans = std::make_unique<CacheSpan[]>(0x10000);
        CacheSpan &span = m_cacheSpans[unit];
        if (span.length > 0) {
            std::memcpy(room(span.length), m_cache.constData() + span.offset, span.length);
            m_size += span.length;
            return;
        }
        const qsizetype start = m_size;
        const int flushes = m_flushes;
        if (m_json)
            jsonRow(record);
        else
            textRow(record);
        // A row that was handed on in part is written out again next time.
        if (flushes == m_flushes && m_size > start) {
            span = { quint32(m_cache.size()), quint32(m_size - start) };
            m_cache.append(m_storage.constData() + start, m_size - start);
        }
    }

    // The objects are written with "word" before "codes", as they always were.
    void jsonRow(const WordRecord &record)
    {
        put("{\"word\":");
        appendJsonString(record.wordView());
        put(",\"codes\":[");
        bool firstCode = true;
        for (const QString &code : record.codes()) {
            if (!firstCode)
                put(',');
            appendJsonString(code);
            firstCode = false;
        }
        put("]}");
    }

    void textRow(const WordRecord &record)
    {
        appendEscaped(record.wordView());
        put('\t');
        bool firstCode = true;
        for (const QString &code : record.codes()) {
            if (!firstCode)
                put(' ');
            appendUpperCode(code);
            firstCode = false;
        }
        put('\n');
    }

    // The UTF-8 form of the code point at `*i`, which moves past it; a lone surrogate is
    // written as U+FFFD. `out` has room for four bytes.
    static char *encodeAt(QStringView text, qsizetype *i, char *out)
    {
        char32_t c = text[*i].unicode();
        ++*i;
        if (c < 0x80) {
            *out++ = char(c);
            return out;
        }
        if (c < 0x800) {
            *out++ = char(0xC0 | c >> 6);
            *out++ = char(0x80 | (c & 0x3F));
            return out;
        }
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && *i < text.size() && text[*i].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(char16_t(c), text[*i].unicode());
                ++*i;
                *out++ = char(0xF0 | c >> 18);
                *out++ = char(0x80 | (c >> 12 & 0x3F));
                *out++ = char(0x80 | (c >> 6 & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
                return out;
            }
            c = QChar::ReplacementCharacter;
        }
        *out++ = char(0xE0 | c >> 12);
        *out++ = char(0x80 | (c >> 6 & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
        return out;
    }

    // Writes `text` so that it stays on its row and sends nothing to a terminal: every control
    // character (C0, DEL and C1) is escaped, and so is the backslash that escapes them.
    void appendEscaped(QStringView text)
    {
        // Six bytes are the most that one unit can take (\u0085), four the most of a pair.
        char *out = room(6 * text.size());
        for (qsizetype i = 0; i < text.size();) {
            const char16_t c = text[i].unicode();
            if (c >= 0xA0 || (c >= 0x20 && c < 0x7F && c != u'\\')) {
                out = encodeAt(text, &i, out);
                continue;
            }
            ++i;
            *out++ = '\\';
            switch (c) {
            case u'\\':
                *out++ = '\\';
                break;
            case u'\t':
                *out++ = 't';
                break;
            case u'\n':
                *out++ = 'n';
                break;
            case u'\r':
                *out++ = 'r';
                break;
            default:
                out = hexEscape(c, out);
            }
        }
        m_size = out - m_storage.constData();
    }

    // A code in upper case. The dataset's codes are ASCII letters, upper-cased here; any other
    // code takes the full Unicode mapping, which may change its length.
    void appendUpperCode(QStringView code)
    {
        char *const start = room(code.size());
        char *out = start;
        for (const QChar unit : code) {
            const char16_t c = unit.unicode();
            if (c < 0x20 || c >= 0x7F || c == u'\\') {
                appendEscaped(code.toString().toUpper());
                return;
            }
            *out++ = char(c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c);
        }
        m_size += out - start;
    }

    // A JSON string: a quote, a backslash and the C0 controls are escaped, all else is UTF-8.
    void appendJsonString(QStringView text)
    {
        char *out = room(6 * text.size() + 2);
        *out++ = '"';
        for (qsizetype i = 0; i < text.size();) {
            const char16_t c = text[i].unicode();
            if (c >= 0x20 && c != u'"' && c != u'\\') {
                out = encodeAt(text, &i, out);
                continue;
            }
            ++i;
            *out++ = '\\';
            switch (c) {
            case u'"':
            case u'\\':
                *out++ = char(c);
                break;
            case u'\b':
                *out++ = 'b';
                break;
            case u'\f':
                *out++ = 'f';
                break;
            case u'\n':
                *out++ = 'n';
                break;
            case u'\r':
                *out++ = 'r';
                break;
            case u'\t':
                *out++ = 't';
                break;
            default:
                out = hexEscape(c, out);
            }
        }
        *out++ = '"';
        m_size = out - m_storage.constData();
    }

    // "u00" and two lower-case hex digits, after the backslash already written.
    static char *hexEscape(char16_t c, char *out)
    {
        static constexpr char hex[] = "0123456789abcdef";
        *out++ = 'u';
        *out++ = '0';
        *out++ = '0';
        *out++ = hex[c >> 4 & 0xF];
        *out++ = hex[c & 0xF];
        return out;
    }

    QIODevice *const m_output;
    const bool m_json;
    QByteArray m_storage; // its first m_size bytes are written, not yet handed on
    qsizetype m_size = 0;
    int m_flushes = 0;
    // Where the row of each one-unit word lies in m_cache; a length of 0 means not written yet.
    struct CacheSpan
    {
        quint32 offset = 0;
        quint32 length = 0;
    };
    std::unique_ptr<CacheSpan[]> m_cacheSpans;
    QByteArray m_cache;
    bool m_firstRow = true;
    bool m_failed = false;
};

// Turns lines of UTF-8 into UTF-16, into one buffer that each line reuses. Well-formed text is
// decoded here; a line with any ill-formed byte goes to Qt's decoder, which decides how many
// U+FFFD stand in for the bytes.
class LineDecoder
{
public:
    // The line's text, valid until the next call.
    QStringView decode(QByteArrayView line)
    {
        // A line takes at most one unit per byte.
        if (m_units.size() < line.size())
            m_units.resize(line.size());
        const auto *p = reinterpret_cast<const uchar *>(line.data());
        const auto *const end = p + line.size();
        char16_t *out = m_units.data();
        while (p < end) {
            const uchar lead = *p;
            if (lead < 0x80) {
                *out++ = lead;
                ++p;
                continue;
            }
            const qsizetype length = sequenceLength(p, end);
            if (length == 0)
                return slowly(line);
            char32_t c = lead & (0x7F >> length);
            for (qsizetype i = 1; i < length; ++i)
                c = c << 6 | (p[i] & 0x3F);
            p += length;
            if (c >= 0x10000) {
                *out++ = QChar::highSurrogate(c);
                *out++ = QChar::lowSurrogate(c);
            } else {
                *out++ = char16_t(c);
            }
        }
        return { m_units.data(), out - m_units.data() };
    }

private:
    // The length of the well-formed sequence at `p` that starts with a byte above 0x7F (no
    // overlong form, no surrogate, nothing above U+10FFFF), or 0.
    static qsizetype sequenceLength(const uchar *p, const uchar *end)
    {
        const uchar lead = p[0];
        const auto trail = [&](qsizetype i, uchar low = 0x80, uchar high = 0xBF) {
            return p + i < end && p[i] >= low && p[i] <= high;
        };
        if (lead >= 0xC2 && lead <= 0xDF)
            return trail(1) ? 2 : 0;
        if (lead >= 0xE0 && lead <= 0xEF) {
            const uchar low = lead == 0xE0 ? 0xA0 : 0x80;
            const uchar high = lead == 0xED ? 0x9F : 0xBF;
            return trail(1, low, high) && trail(2) ? 3 : 0;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            const uchar low = lead == 0xF0 ? 0x90 : 0x80;
            const uchar high = lead == 0xF4 ? 0x8F : 0xBF;
            return trail(1, low, high) && trail(2) && trail(3) ? 4 : 0;
        }
        return 0;
    }

    QStringView slowly(QByteArrayView line)
    {
        const qsizetype room = m_qtDecoder.requiredSpace(line.size());
        if (m_units.size() < room)
            m_units.resize(room);
        QChar *const start = reinterpret_cast<QChar *>(m_units.data());
        const QChar *const end = m_qtDecoder.appendToBuffer(start, line);
        return { start, end - start };
    }

    QVarLengthArray<char16_t, 256> m_units;
    QStringDecoder m_qtDecoder { QStringDecoder::Utf8,
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom };
};

void writeText(QIODevice *device, const QByteArray &text)
{
    if (device)
        device->write(text);
}

// One line for standard error. A control character in it (an option given on the command line
// may hold any) is shown as "?", so the line stays one line and sends nothing to the terminal.
QByteArray message(const QString &what, const QString &detail = {})
{
    QString line = QStringLiteral("qelvo lookup: ")
        + (detail.isEmpty()
                ? what
                //: A message and what it is about, "unknown option: --86".
                : QCoreApplication::translate("search::LookupCommand", "%1：%2").arg(what, detail));
    for (QChar &c : line) {
        if (c.category() == QChar::Other_Control)
            c = u'?';
    }
    return line.toUtf8() + '\n';
}

} // namespace

QByteArray lookupUsageSynopsis()
{
    return usageSynopsis;
}

int runLookupCommand(
    const QStringList &arguments, QIODevice *input, QIODevice *output, QIODevice *error)
{
    QCommandLineParser parser;
    const QCommandLineOption version98(QStringLiteral("98"));
    const QCommandLineOption phraseOption(QStringLiteral("phrase"));
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    const QCommandLineOption codeOption(QStringLiteral("code"));
    const QCommandLineOption helpOption(
        QStringList { QStringLiteral("h"), QStringLiteral("help") });
    parser.addOptions({ version98, phraseOption, jsonOption, codeOption, helpOption });
    if (!parser.parse(QStringList { QStringLiteral("qelvo lookup") } + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString &name = unknown.constFirst();
            const QString dashes = name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
            writeText(error,
                message(QCoreApplication::translate("search::LookupCommand", "未知选项"),
                    dashes + name));
        } else {
            writeText(error, message(parser.errorText()));
        }
        writeText(error, usageLine());
        return 2;
    }
    if (parser.isSet(helpOption)) {
        const QByteArray help = usageLine() + helpText();
        if (!output || output->write(help) != help.size()) {
            writeText(error,
                message(QCoreApplication::translate("search::LookupCommand", "写不了输出"),
                    output ? output->errorString() : QString()));
            return 1;
        }
        return 0;
    }
    const bool byCode = parser.isSet(codeOption);
    if (byCode && parser.isSet(phraseOption)) {
        writeText(error,
            message(QCoreApplication::translate(
                "search::LookupCommand", "--code 和 --phrase 不能同用")));
        writeText(error, usageLine());
        return 2;
    }

    // The dataset is loaded only now, so asking for help never reads it; and only the search
    // map of the version asked for is built, as that is all the command reads.
    const KZORModel model(KZORModel::searchMapOf(!parser.isSet(version98)));
    if (!model.isLoaded()) {
        // The model has told why on its message output already.
        writeText(error,
            message(QCoreApplication::translate("search::LookupCommand", "没能载入编码数据")));
        return 1;
    }
    KZORSearchMatcher matcher(model);
    matcher.setIs86Word(!parser.isSet(version98));
    matcher.setSingleWord(!parser.isSet(phraseOption));
    RowWriter writer(output, parser.isSet(jsonOption));
    const KZORSearchMatcher::RowSink sink = [&writer](const WordRecord &row) { writer.row(row); };
    const bool is86 = matcher.is86Word();
    const auto answer = [&](QStringView query) {
        writer.beginQuery();
        if (byCode) {
            // A text that is no code has no rows, as an empty query.
            for (WordRef row : reverseLookup(model, query, is86).rows)
                writer.row(*row);
        } else {
            matcher.matchRows(query, sink);
        }
        writer.endQuery();
        return !writer.failed();
    };

    bool readFailed = false;
    bool tooLong = false;
    const QStringList queries = parser.positionalArguments();
    if (!queries.isEmpty()) {
        for (const QString &query : queries) {
            if (!answer(query))
                break;
        }
    } else if (input) {
        // Each line is decoded on its own: a UTF-8 sequence never contains a line feed byte, and
        // invalid bytes turn into U+FFFD without affecting the next line. A NUL is a character
        // of its line like any other. The lines are decoded into one buffer, which keeps its
        // room from line to line.
        LineDecoder decoder;
        // Whoever sends a line may wait for its answer before sending the next (a person at a
        // terminal, a coprocess): unless more input is there already, the answers go out before
        // the command waits.
        kit::InputLines lines(input, [&writer] { return writer.flush(); });
        QByteArrayView line;
        kit::InputLines::Status status;
        while ((status = lines.next(&line)) == kit::InputLines::Status::Line) {
            if (!answer(decoder.decode(line)))
                break;
        }
        readFailed = status == kit::InputLines::Status::Failed;
        tooLong = status == kit::InputLines::Status::TooLong;
    }

    if (!writer.flush()) {
        writeText(error,
            message(QCoreApplication::translate("search::LookupCommand", "写不了输出"),
                output ? output->errorString() : QString()));
        return 1;
    }
    if (tooLong) {
        writeText(error,
            message(QCoreApplication::translate("search::LookupCommand", "输入中有一行超过 %1 MiB")
                        .arg(kit::InputLines::longestLineMiB)));
        return 1;
    }
    if (readFailed) {
        writeText(error,
            message(QCoreApplication::translate("search::LookupCommand", "读不了输入"),
                input->errorString()));
        return 1;
    }
    return 0;
}

} // namespace search
