// Qelvo: learn and look up Wubi codes.
#include "search/LookupCommand.h"

#include "search/KZORSearchMatcher.h"

#include <QFileDevice>
#include <QIODevice>
#include <QStringDecoder>

namespace search {

namespace {

constexpr char usageLine[] = "usage: qelvo lookup [--98] [--phrase] [--json] [TEXT...]\n";

constexpr char helpText[] =
    "\n"
    "Prints the Wubi codes of each character of TEXT, one row per character. With --phrase\n"
    "each TEXT is one phrase and gets one row with the code built by the phrase rule.\n"
    "Without TEXT, every line of the standard input is looked up the same way.\n"
    "\n"
    "  --98        use the 98 version (default: 86)\n"
    "  --phrase    look each TEXT up as one phrase\n"
    "  --json      print one line per TEXT: a JSON array of {\"word\", \"codes\"} objects\n"
    "  -h, --help  print this help\n"
    "  --          end of options: everything after it is TEXT\n"
    "\n"
    "Rows are printed as the word, a tab and the codes in upper case, separated by spaces;\n"
    "a backslash, tab, line feed or carriage return is written as \\\\, \\t, \\n or \\r.\n"
    "Output is UTF-8; a lone surrogate is written as U+FFFD.\n";

// Larger rows lists are written out in pieces of about this size, so a huge query does not
// build its whole output first.
constexpr qsizetype flushThreshold = 64 * 1024;

enum class Escape { Text, Json };

void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

// Appends `s` as UTF-8 with the escapes of one output format. A lone surrogate has no UTF-8
// form, so it becomes U+FFFD, the same in both formats.
void appendEscaped(QByteArray &out, QStringView s, Escape escape)
{
    static constexpr char hex[] = "0123456789abcdef";
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t unit = s[i].unicode();
        char32_t c = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unit, s[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            c = QChar::ReplacementCharacter;
        }

        const char *escaped = nullptr;
        switch (c) {
        case '\\': escaped = "\\\\"; break;
        case '\t': escaped = "\\t"; break;
        case '\n': escaped = "\\n"; break;
        case '\r': escaped = "\\r"; break;
        case '"':
            if (escape == Escape::Json)
                escaped = "\\\"";
            break;
        case '\b':
            if (escape == Escape::Json)
                escaped = "\\b";
            break;
        case '\f':
            if (escape == Escape::Json)
                escaped = "\\f";
            break;
        default: break;
        }
        if (escaped) {
            out.append(escaped);
        } else if (c < 0x20 && escape == Escape::Json) {
            out.append("\\u00");
            out.append(hex[c >> 4]);
            out.append(hex[c & 0xF]);
        } else {
            appendUtf8(out, c);
        }
    }
}

// Writes the rows of one query after another in one of the two formats.
class RowWriter
{
public:
    RowWriter(QIODevice *output, bool json) : m_output(output), m_json(json) {}

    bool failed() const { return m_failed; }

    void beginQuery()
    {
        m_firstRow = true;
        if (m_json)
            m_buffer.append('[');
    }

    void row(const WordRecord &record)
    {
        if (m_json) {
            if (!m_firstRow)
                m_buffer.append(',');
            m_buffer.append("{\"word\":\"");
            appendEscaped(m_buffer, record.word(), Escape::Json);
            m_buffer.append("\",\"codes\":[");
            bool firstCode = true;
            for (const QString &code : record.codes()) {
                m_buffer.append(firstCode ? "\"" : ",\"");
                appendEscaped(m_buffer, code, Escape::Json);
                m_buffer.append('"');
                firstCode = false;
            }
            m_buffer.append("]}");
        } else {
            appendEscaped(m_buffer, record.word(), Escape::Text);
            m_buffer.append('\t');
            bool firstCode = true;
            for (const QString &code : record.codes()) {
                if (!firstCode)
                    m_buffer.append(' ');
                appendEscaped(m_buffer, code.toUpper(), Escape::Text);
                firstCode = false;
            }
            m_buffer.append('\n');
        }
        m_firstRow = false;
        if (m_buffer.size() >= flushThreshold)
            writeBuffer();
    }

    // Ends the query and hands its output on at once, so a reader waiting for this answer
    // before it sends the next query gets it.
    void endQuery()
    {
        if (m_json)
            m_buffer.append("]\n");
        writeBuffer();
        if (auto *file = qobject_cast<QFileDevice *>(m_output); file && !m_failed)
            file->flush();
    }

private:
    void writeBuffer()
    {
        if (!m_failed && !m_buffer.isEmpty() && m_output
            && m_output->write(m_buffer) != m_buffer.size())
            m_failed = true;
        m_buffer.clear();
    }

    QIODevice *const m_output;
    const bool m_json;
    QByteArray m_buffer;
    bool m_firstRow = true;
    bool m_failed = false;
};

void writeText(QIODevice *device, const char *text)
{
    if (device)
        device->write(text);
}

} // namespace

int runLookupCommand(const QStringList &arguments, QIODevice *input, QIODevice *output,
                     QIODevice *error)
{
    bool is86 = true;
    bool phrase = false;
    bool json = false;
    bool optionsEnded = false;
    QStringList queries;
    for (const QString &argument : arguments) {
        // A lone "-" is ordinary text, as in most command-line tools.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument.size() == 1) {
            queries.append(argument);
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--98")) {
            is86 = false;
        } else if (argument == QLatin1String("--phrase")) {
            phrase = true;
        } else if (argument == QLatin1String("--json")) {
            json = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            writeText(output, usageLine);
            writeText(output, helpText);
            return 0;
        } else {
            QByteArray message = "qelvo lookup: unknown option: ";
            appendEscaped(message, argument, Escape::Text);
            message.append('\n');
            if (error) {
                error->write(message);
                error->write(usageLine);
            }
            return 2;
        }
    }

    // The model is touched only now, so asking for help never loads the dataset.
    KZORSearchMatcher matcher;
    matcher.setIs86Word(is86);
    matcher.setSingleWord(!phrase);
    RowWriter writer(output, json);
    const auto answer = [&](const QString &query) {
        writer.beginQuery();
        matcher.matchRows(query, [&writer](const WordRecord &row) { writer.row(row); });
        writer.endQuery();
        return !writer.failed();
    };

    bool written = true;
    if (!queries.isEmpty()) {
        for (const QString &query : queries) {
            if (!(written = answer(query)))
                break;
        }
    } else if (input) {
        // Each line is decoded on its own: a UTF-8 sequence never contains a line feed byte, and
        // invalid bytes turn into U+FFFD without affecting the next line.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                         | QStringDecoder::Flag::ConvertInitialBom);
        bool firstLine = true;
        QByteArray line;
        const auto answerLine = [&] {
            QByteArrayView bytes(line);
            if (firstLine && bytes.startsWith("\xEF\xBB\xBF"))
                bytes = bytes.sliced(3);
            firstLine = false;
            const bool ok = answer(decoder.decode(bytes));
            line.clear();
            return ok;
        };
        for (;;) {
            const QByteArray part = input->readLine();
            if (part.isEmpty()) {
                // A device that delivers its data later (a pipe, a socket) can be waited for;
                // at the end of a file or buffer this returns false at once.
                if (input->waitForReadyRead(-1))
                    continue;
                break;
            }
            line += part;
            if (!line.endsWith('\n'))
                continue;
            line.chop(line.endsWith("\r\n") ? 2 : 1);
            if (!(written = answerLine()))
                break;
        }
        // A last line without a line feed is a query too.
        if (written && !line.isEmpty())
            written = answerLine();
    }

    if (!written) {
        if (error) {
            QByteArray message = "qelvo lookup: cannot write the output";
            if (output && !output->errorString().isEmpty()) {
                message += ": ";
                appendEscaped(message, output->errorString(), Escape::Text);
            }
            message.append('\n');
            error->write(message);
        }
        return 1;
    }
    return 0;
}

} // namespace search
