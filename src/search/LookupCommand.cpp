// Qelvo: learn and look up Wubi codes.
#include "search/LookupCommand.h"

#include "search/KZORSearchMatcher.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QStringEncoder>

namespace search {

namespace {

constexpr char usageLine[] = "usage: qelvo lookup [-h] [--98] [--phrase] [--json] [--] [TEXT...]\n";

constexpr char helpText[]
    = "\n"
      "Prints the Wubi codes of each character of TEXT, one row per character. With --phrase\n"
      "each TEXT is one phrase and gets one row with the code built by the phrase rule.\n"
      "Without TEXT, every line of the standard input is looked up the same way, and each\n"
      "line's rows are written before the next line is waited for.\n"
      "\n"
      "  --98        use the 98 version (default: 86)\n"
      "  --phrase    look each TEXT up as one phrase\n"
      "  --json      print one line per TEXT: a JSON array of {\"word\", \"codes\"} objects\n"
      "  -h, --help  print this help\n"
      "  --          end of options: everything after it is TEXT\n"
      "\n"
      "Rows are printed as the word, a tab and the codes in upper case, separated by spaces;\n"
      "a backslash, tab, line feed or carriage return is written as \\\\, \\t, \\n or \\r, and\n"
      "any other control character as \\u followed by four hex digits (\\u001b).\n"
      "Output is UTF-8; a lone surrogate is written as U+FFFD.\n"
      "\n"
      "Exit status: 0 when every query was answered; 1 when the dataset could not be loaded,\n"
      "the standard input could not be read or the output could not be written (with a\n"
      "message on standard error); 2 for an unknown option (with the usage line).\n";

// Output is handed on in pieces of about this size, and whenever the command is about to wait
// for more input.
constexpr qsizetype flushThreshold = qsizetype(64) * 1024;
// Standard input is read in pieces of this size.
constexpr qint64 readSize = qint64(64) * 1024;

// A lone surrogate has no UTF-8 form; the rows show it as U+FFFD in both formats (the JSON
// writer would otherwise escape it as \udXXX).
QString withoutLoneSurrogates(const QString &text)
{
    const auto lone = [&](qsizetype i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate())
            return i + 1 == text.size() || !text.at(i + 1).isLowSurrogate();
        return c.isLowSurrogate() && (i == 0 || !text.at(i - 1).isHighSurrogate());
    };
    QString result = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isSurrogate() && lone(i))
            result[i] = QChar(QChar::ReplacementCharacter);
    }
    return result;
}

// Writes the rows of one query after another in one of the two formats.
class RowWriter
{
public:
    RowWriter(QIODevice *output, bool json) : m_output(output), m_json(json)
    {
        m_buffer.reserve(flushThreshold + 4096);
    }

    bool failed() const { return m_failed; }

    void beginQuery()
    {
        m_firstRow = true;
        if (m_json)
            m_buffer.append('[');
    }

    void row(const WordRecord &record)
    {
        if (m_json)
            jsonRow(record);
        else
            textRow(record);
        m_firstRow = false;
        if (m_buffer.size() >= flushThreshold)
            flush();
    }

    void endQuery()
    {
        if (m_json)
            m_buffer.append("]\n");
        if (m_buffer.size() >= flushThreshold)
            flush();
    }

    // Hands on everything written so far; false once the output has refused it.
    bool flush()
    {
        if (!m_failed && !m_buffer.isEmpty() && m_output
            && m_output->write(m_buffer) != m_buffer.size())
            m_failed = true;
        m_buffer.clear();
        return !m_failed;
    }

private:
    // The objects are written with "word" before "codes", as they always were (a JSON object
    // of Qt's would order its keys), around Qt's JSON text of the values: one array of the
    // word and its codes, ["word","code",...], is split after the word.
    void jsonRow(const WordRecord &record)
    {
        QJsonArray values { withoutLoneSurrogates(record.word()) };
        for (const QString &code : record.codes())
            values.append(withoutLoneSurrogates(code));
        const QByteArray json = QJsonDocument(values).toJson(QJsonDocument::Compact);
        // The word's string ends at the first quote that no backslash escapes.
        qsizetype end = 2;
        while (json.at(end) != '"')
            end += json.at(end) == '\\' ? 2 : 1;
        const QByteArrayView text(json);
        m_buffer.append(m_firstRow ? "{\"word\":" : ",{\"word\":");
        m_buffer.append(text.sliced(1, end));
        m_buffer.append(",\"codes\":[");
        // The rest is ,"code",...] or just ].
        const QByteArrayView codes = text.sliced(end + 1);
        m_buffer.append(codes.startsWith(',') ? codes.sliced(1) : codes);
        m_buffer.append('}');
    }

    void textRow(const WordRecord &record)
    {
        appendEscaped(record.wordView());
        m_buffer.append('\t');
        bool firstCode = true;
        for (const QString &code : record.codes()) {
            if (!firstCode)
                m_buffer.append(' ');
            appendEscaped(code.toUpper());
            firstCode = false;
        }
        m_buffer.append('\n');
    }

    void appendUtf8(QStringView text)
    {
        if (text.isEmpty())
            return;
        const qsizetype start = m_buffer.size();
        m_buffer.resize(start + m_encoder.requiredSpace(text.size()));
        char *const end = m_encoder.appendToBuffer(m_buffer.data() + start, text);
        m_buffer.truncate(end - m_buffer.constData());
    }

    // Writes `text` so that it stays on its row and sends nothing to a terminal: every control
    // character (C0, DEL and C1) is escaped, and so is the backslash that escapes them.
    void appendEscaped(QStringView text)
    {
        static constexpr char hex[] = "0123456789abcdef";
        qsizetype run = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c >= 0xA0 || (c >= 0x20 && c < 0x7F && c != u'\\'))
                continue;
            appendUtf8(text.sliced(run, i - run));
            run = i + 1;
            switch (c) {
            case u'\\':
                m_buffer.append("\\\\");
                break;
            case u'\t':
                m_buffer.append("\\t");
                break;
            case u'\n':
                m_buffer.append("\\n");
                break;
            case u'\r':
                m_buffer.append("\\r");
                break;
            default:
                m_buffer.append("\\u00");
                m_buffer.append(hex[c >> 4]);
                m_buffer.append(hex[c & 0xF]);
            }
        }
        appendUtf8(text.sliced(run));
    }

    QIODevice *const m_output;
    const bool m_json;
    QStringEncoder m_encoder { QStringEncoder::Utf8, QStringEncoder::Flag::Stateless };
    QByteArray m_buffer;
    bool m_firstRow = true;
    bool m_failed = false;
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
    QString line = QStringLiteral("qelvo lookup: ") + what;
    if (!detail.isEmpty())
        line += QStringLiteral(": ") + detail;
    for (QChar &c : line) {
        if (c.category() == QChar::Other_Control)
            c = u'?';
    }
    return line.toUtf8() + '\n';
}

} // namespace

int runLookupCommand(
    const QStringList &arguments, QIODevice *input, QIODevice *output, QIODevice *error)
{
    QCommandLineParser parser;
    const QCommandLineOption version98(QStringLiteral("98"));
    const QCommandLineOption phraseOption(QStringLiteral("phrase"));
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    const QCommandLineOption helpOption(
        QStringList { QStringLiteral("h"), QStringLiteral("help") });
    parser.addOptions({ version98, phraseOption, jsonOption, helpOption });
    if (!parser.parse(QStringList { QStringLiteral("qelvo lookup") } + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString &name = unknown.constFirst();
            const QString dashes = name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
            writeText(error, message(QStringLiteral("unknown option"), dashes + name));
        } else {
            writeText(error, message(parser.errorText()));
        }
        writeText(error, usageLine);
        return 2;
    }
    if (parser.isSet(helpOption)) {
        const QByteArray help = QByteArray(usageLine) + helpText;
        if (!output || output->write(help) != help.size()) {
            writeText(error,
                message(QStringLiteral("cannot write the output"),
                    output ? output->errorString() : QString()));
            return 1;
        }
        return 0;
    }

    // The model is touched only now, so asking for help never loads the dataset.
    const KZORModel &model = KZORModel::shared();
    if (!model.isLoaded()) {
        // The model has told why on its message output already.
        writeText(error, message(QStringLiteral("the dataset could not be loaded")));
        return 1;
    }
    KZORSearchMatcher matcher(model);
    matcher.setIs86Word(!parser.isSet(version98));
    matcher.setSingleWord(!parser.isSet(phraseOption));
    RowWriter writer(output, parser.isSet(jsonOption));
    const auto answer = [&](const QString &query) {
        writer.beginQuery();
        matcher.matchRows(query, [&writer](const WordRecord &row) { writer.row(row); });
        writer.endQuery();
        return !writer.failed();
    };

    bool readFailed = false;
    const QStringList queries = parser.positionalArguments();
    if (!queries.isEmpty()) {
        for (const QString &query : queries) {
            if (!answer(query))
                break;
        }
    } else if (input) {
        // Each line is decoded on its own: a UTF-8 sequence never contains a line feed byte, and
        // invalid bytes turn into U+FFFD without affecting the next line. A NUL is a character
        // of its line like any other.
        QStringDecoder decoder(QStringDecoder::Utf8,
            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        bool firstLine = true;
        const auto answerLine = [&](QByteArrayView line) {
            if (firstLine && line.startsWith("\xEF\xBB\xBF"))
                line = line.sliced(3);
            firstLine = false;
            return answer(decoder.decode(line));
        };
        QByteArray pending; // read, not yet answered
        qsizetype searchFrom = 0; // where the search for the next line feed goes on
        bool written = true;
        while (written) {
            qsizetype start = 0;
            for (qsizetype end; written && (end = pending.indexOf('\n', searchFrom)) >= 0;) {
                const qsizetype length = end - start - (end > start && pending.at(end - 1) == '\r');
                written = answerLine(QByteArrayView(pending).sliced(start, length));
                start = searchFrom = end + 1;
            }
            pending.remove(0, start);
            searchFrom = pending.size();
            // Whoever sends a line may wait for its answer before sending the next (a person
            // at a terminal, a coprocess): the answers go out before the command waits.
            if (!written || !(written = writer.flush()))
                break;
            const qsizetype old = pending.size();
            pending.resize(old + readSize);
            const qint64 n = input->read(pending.data() + old, readSize);
            pending.truncate(old + qMax<qint64>(n, 0));
            if (n > 0)
                continue;
            // A device that delivers its data later (a socket, a process) can be waited for;
            // at the end of a file or buffer this returns false at once.
            if (n == 0 && input->waitForReadyRead(-1))
                continue;
            readFailed = n < 0 && !input->atEnd();
            break;
        }
        // A last line without a line feed is a query too.
        if (written && !readFailed && !pending.isEmpty())
            answerLine(pending);
    }

    if (!writer.flush()) {
        writeText(error,
            message(QStringLiteral("cannot write the output"),
                output ? output->errorString() : QString()));
        return 1;
    }
    if (readFailed) {
        writeText(error, message(QStringLiteral("cannot read the input"), input->errorString()));
        return 1;
    }
    return 0;
}

} // namespace search
