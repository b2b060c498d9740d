// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "practice/DrillCommand.h"

#include "kit/InputLines.h"
#include "kit/Translations.h"
#include "practice/Deck.h"
#include "practice/DrillInterrupt.h"
#include "practice/DrillSession.h"
#include "practice/ScheduleFile.h"

#include "kit/SaveFailures.h"
#include "model/KZORModel.h"
#include "split/RootFile.h"
#include "store/KZORUserDefaults.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QIODevice>

#include <optional>

namespace practice {

namespace {

// Runs the drill in a terminal: it checks the options, loads the model, the deck and the schedule,
// then asks card after card until the session finishes, input ends, output fails or Ctrl+C is
// pressed. Each line read is stripped of escape sequences and handed to a DrillSession, whose
// verdict is printed, and the schedule is saved along the way. Faults met while drilling are kept
// in `status`, `saved` and the Printer and reported at the end. Wrong usage exits with 2, other
// failures with 1.
constexpr char usageSynopsis[]
    = "qelvo drill [-h] [--98] [--deck ID | --roots | --keys] [--count N]";

QByteArray usageLine()
{
    return kit::translations::usageLine(usageSynopsis);
}

QByteArray helpText()
{
    // The default deck, the card limits and the longest line are written out in this text, so a
    // change to any of them has to be made here too. The whole text is the key of its translation:
    // after an edit, a translation of the old text is no longer found.
    return QCoreApplication::translate("practice::DrillCommand",
        "\n"
        "在终端里练习输入五笔编码。每张卡片打印一个字；输入它的一个编码（大小写均可）后回车，\n"
        "或输入空行查看答案；发送转义序列的键（方向键）不算输入。练完 N 张卡、输入结束或按\n"
        "Ctrl+C 时，练习结束并打印已作答卡片的小结。答错的卡片过几张后会再出现。每次作答都记在\n"
        "与窗口相同的练习计划里（云端文件夹中的 practice.json），计划先挑到期的卡片，再挑新卡。\n"
        "\n"
        "字根练习则练键盘上的字根：用 --roots 时每张卡片打印一个字根，输入它的键；用 --keys 时\n"
        "每张卡片打印一个键和编号 1 到 6 的六个字根，输入属于这个键的字根的编号（\"25\" 或 \"2 "
        "5\"）。\n"
        "一个字输错后，如果知道它的拆分，就以拆成的字根作提示。\n"
        "\n"
        "  --98        用98版（默认86版）\n"
        "  --deck ID   要练的卡组（默认 top500）：\n"
        "                level1, level2, level3, level4   编码为该长度的字\n"
        "                top500, top1500, top3500         最常用的字\n"
        "                phrase2, phrase3                 最常用的二字词、多字词\n"
        "                favorites                        收藏中的单字\n"
        "                roots                            字根，输入它们的键（--roots）\n"
        "                keyroots                         键，选出它们的字根（--keys）\n"
        "  --roots     等于 --deck roots\n"
        "  --keys      等于 --deck keyroots\n"
        "  --count N   这次练习的卡数，1 到 1000（默认 20）\n"
        "  -h, --help  打印这段帮助\n"
        "\n"
        "退出状态：练习结束后为 0；编码数据无法载入、卡组为空、输入或输出出错、输入中有一行超过\n"
        "64 MiB，或练习计划、设置无法保存时为 1（并说明原因）；\n"
        "选项或卡组未知、卡数不对时为 2（并打印用法）。\n")
        .toUtf8();
}

constexpr int defaultCount = 20;
constexpr int largestCount = 1000;

// Remembers the first failed write. After it nothing more is written, and the drill's loop ends on
// failed() instead of asking cards that cannot be shown. A null device counts as a failure, unlike
// in writeTo().
class Printer
{
public:
    explicit Printer(QIODevice *output) : m_output(output) { }
    bool failed() const { return m_failed; }
    void line(const QString &text)
    {
        const QByteArray bytes = text.toUtf8() + '\n';
        if (!m_failed && (!m_output || m_output->write(bytes) != bytes.size()))
            m_failed = true;
    }

private:
    QIODevice *m_output;
    bool m_failed = false;
};

// `line` without the escape sequences that keys send (ECMA-48: a control sequence, ESC [ or
// CSI, up to its final byte; a command string, ESC ] and the like, up to BEL or ST; ESC and the
// one character after it) and without other control characters but the tab.
QString withoutEscapeSequences(const QString &line)
{
    // The loop's own ++i steps over the last unit of a sequence, so each branch below leaves `i`
    // on that unit. For a, ESC, [, A, b: at ESC `i` is 1 and moves by 2 to A, the final byte; the
    // next round starts at b, and "ab" is kept.
    QString kept;
    kept.reserve(line.size());
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = line[i].unicode();
        const bool csi = c == 0x9B || (c == 0x1B && i + 1 < size && line[i + 1] == u'[');
        const bool commandString
            = (c == 0x1B && i + 1 < size && QStringView(u"]P^_X").contains(line[i + 1]))
            || c == 0x9D || c == 0x90;
        if (csi) {
            i += c == 0x1B ? 2 : 1;
            // Parameters and intermediates, then the final byte.
            while (i < size && line[i].unicode() >= 0x20 && line[i].unicode() <= 0x3F)
                ++i;
            // Stepping back lets the loop look at the unit that broke the sequence: in ESC [ 1 上
            // the 上 is no final byte and is kept. `i` is past the start of the sequence by then,
            // so the loop still advances.
            if (i >= size || line[i].unicode() < 0x40 || line[i].unicode() > 0x7E)
                --i; // no final byte: what follows is kept
            continue;
        }
        if (commandString) {
            i += c == 0x1B ? 2 : 1;
            while (i < size && line[i].unicode() != 0x07 && line[i].unicode() != 0x9C
                && !(line[i].unicode() == 0x1B && i + 1 < size && line[i + 1] == u'\\'))
                ++i;
            // The scan above stops on an ESC only when a backslash follows, so this moves on to
            // the backslash, the second half of that terminator. A string without a terminator
            // swallows the rest of the line.
            if (i < size && line[i].unicode() == 0x1B)
                ++i;
            continue;
        }
        if (c == 0x1B) {
            // SS3 (ESC O and a letter: the arrows in application mode) and Alt with a key.
            if (i + 1 < size)
                i += line[i + 1] == u'O' && i + 2 < size ? 2 : 1;
            continue;
        }
        // Each unit dropped makes the result shorter than the line, which runDrillCommand() uses
        // to tell a blank line from one of bare key sequences.
        if ((c < 0x20 && c != u'\t') || c == 0x7F || (c >= 0x80 && c < 0xA0))
            continue;
        kept.append(line[i]);
    }
    return kept;
}

void writeTo(QIODevice *device, const QByteArray &bytes)
{
    if (device)
        device->write(bytes);
}

// An option's name as it was written: one dash for a letter, two for a word.
QString optionName(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

int usageFault(QIODevice *error, const QString &why)
{
    writeTo(error, QStringLiteral("qelvo drill: %1\n").arg(why).toUtf8());
    writeTo(error, usageLine());
    return 2;
}

QString seconds(qint64 millis)
{
    return QString::number(double(millis) / 1000.0, 'f', 1)
        + QCoreApplication::translate("practice::DrillCommand", " 秒");
}

QString versionName(bool is86)
{
    return is86 ? QCoreApplication::translate("practice::DrillCommand", "86版")
                : QCoreApplication::translate("practice::DrillCommand", "98版");
}

QString verdictLine(const Verdict &verdict)
{
    QString line;
    // `right` is asked before `skipped`. The shorter code and the split hint depend only on their
    // own fields, so a right answer can still be followed by a shorter code. The hint begins with
    // a line break, so the result may fill two lines.
    if (verdict.right)
        line = QCoreApplication::translate("practice::DrillCommand", "对");
    else if (verdict.skipped)
        line = QCoreApplication::translate("practice::DrillCommand", "跳过，应为 ")
            + verdict.fullCode;
    else
        line
            = QCoreApplication::translate("practice::DrillCommand", "错，应为 ") + verdict.fullCode;
    if (!verdict.right && !verdict.rightRoots.isEmpty())
        line += QCoreApplication::translate("practice::DrillCommand", "（")
            + verdict.rightRoots.join(u' ')
            + QCoreApplication::translate("practice::DrillCommand", "）");
    if (!verdict.shorterCode.isEmpty())
        line += QCoreApplication::translate("practice::DrillCommand", "，也可以用")
            + verdict.shorterLevel + u' ' + verdict.shorterCode;
    if (!verdict.splitHint.isEmpty())
        line += QCoreApplication::translate("practice::DrillCommand", "\n拆分：")
            + verdict.splitHint;
    return line;
}

// A card's prompt: the progress and what the card shows; a key's card adds its options.
QString promptOf(const DrillSession &session)
{
    QString prompt = session.isRetry()
        ? QCoreApplication::translate("practice::DrillCommand", "[再来] ") + session.shown()
        : QStringLiteral("[%1/%2] %3")
              .arg(session.shownCount())
              .arg(session.cardCount())
              .arg(session.shown());
    const QStringList options = session.options();
    if (options.isEmpty())
        return prompt;
    // Numbered from 1, as the learner answers a key's card with these numbers.
    QStringList numbered;
    for (qsizetype i = 0; i < options.size(); ++i)
        numbered.append(QString::number(i + 1) + u' ' + options[i]);
    return prompt + QCoreApplication::translate("practice::DrillCommand", "  选出这个键上的字根：")
        + numbered.join(QStringLiteral("  "));
}

// `answers` counts every answer, a missed card's returns among them; the figures of `summary`
// are over each card's first answer.
void printSummary(Printer &out, const DrillSession &session, int answers)
{
    const SessionSummary summary = session.summary();
    if (summary.cards == 0) {
        out.line(QCoreApplication::translate("practice::DrillCommand", "没有练习任何卡片"));
        return;
    }
    // More answers than cards means that missed cards came back: 20 cards with 3 returns are 23
    // answers, and only then is the second number printed. `accuracy` is a fraction, so 0.856
    // prints as 86%.
    if (answers > summary.cards)
        out.line(QCoreApplication::translate("practice::DrillCommand",
            "练习 %1 张卡，%2 次作答，首次答对 %3 张，正确率 %4%，中位用时 %5")
                     .arg(summary.cards)
                     .arg(answers)
                     .arg(summary.right)
                     .arg(qRound(summary.accuracy * 100))
                     .arg(seconds(summary.medianMillis)));
    else
        out.line(QCoreApplication::translate(
            "practice::DrillCommand", "练习 %1 张卡，对 %2 张，正确率 %3%，中位用时 %4")
                     .arg(summary.cards)
                     .arg(summary.right)
                     .arg(qRound(summary.accuracy * 100))
                     .arg(seconds(summary.medianMillis)));
    if (!summary.slowest.isEmpty()) {
        QStringList slowest;
        for (const SessionSummary::Timed &timed : summary.slowest)
            slowest.append(session.cardText(timed.character) + u' ' + seconds(timed.millis));
        out.line(QCoreApplication::translate("practice::DrillCommand", "最慢：")
            + slowest.join(QCoreApplication::translate("practice::DrillCommand", "，")));
    }
    if (!summary.missed.isEmpty()) {
        QStringList missed;
        for (const QString &card : summary.missed)
            missed.append(session.cardText(card));
        out.line(
            QCoreApplication::translate("practice::DrillCommand", "没答对：") + missed.join(u' '));
    }
}

QString deckLine(const Schedule &schedule, const Deck &deck, bool is86)
{
    // Counted anew at each call against the current time, so the lines before and after a session
    // can differ.
    return QCoreApplication::translate(
        "practice::DrillCommand", "%1（%2）：今天到期 %3 张，新卡 %4 张，共 %5 张")
        .arg(deck.title, versionName(is86))
        .arg(schedule.dueCount(deck, is86, QDateTime::currentDateTime()))
        .arg(schedule.newCount(deck, is86))
        .arg(deck.characters.size());
}

} // namespace

QByteArray drillUsageSynopsis()
{
    return usageSynopsis;
}

int runDrillCommand(
    const QStringList &arguments, QIODevice *input, QIODevice *output, QIODevice *error)
{
    QCommandLineParser parser;
    const QCommandLineOption version98(QStringLiteral("98"));
    const QCommandLineOption deckOption(QStringLiteral("deck"), {}, QStringLiteral("ID"));
    const QCommandLineOption countOption(QStringLiteral("count"), {}, QStringLiteral("N"));
    const QCommandLineOption rootsOption(QStringLiteral("roots"));
    const QCommandLineOption keysOption(QStringLiteral("keys"));
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    parser.addOptions({ version98, deckOption, countOption, rootsOption, keysOption, help });
    // Makes a single dash before a word mean the long option: -deck is read as --deck, not as the
    // letters d, e, c and k.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parse() returns false on an error where process() would end the program itself, so the
    // message and the status are chosen here. The parser skips the first entry as the program's
    // name, hence the one put in front. An option without its value gets the parser's own text.
    if (!parser.parse(QStringList { QStringLiteral("qelvo-drill") } + arguments))
        return usageFault(error,
            parser.unknownOptionNames().isEmpty()
                ? parser.errorText()
                : QCoreApplication::translate("practice::DrillCommand", "未知选项 %1")
                      .arg(optionName(parser.unknownOptionNames().front())));
    // Comes before the remaining checks, so -h together with a stray argument or a bad count still
    // prints the help; an option the parser rejects has already failed above.
    if (parser.isSet(help)) {
        writeTo(output, usageLine() + helpText());
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageFault(error,
            QCoreApplication::translate("practice::DrillCommand", "多出的参数“%1”")
                .arg(parser.positionalArguments().front()));
    const bool is86 = !parser.isSet(version98);
    // An option written twice counts once, so the sum passes 1 only when different ones are
    // combined.
    if (int(parser.isSet(deckOption)) + int(parser.isSet(rootsOption))
            + int(parser.isSet(keysOption))
        > 1)
        return usageFault(error,
            QCoreApplication::translate(
                "practice::DrillCommand", "--deck、--roots 和 --keys 只能选一个"));
    const QString deckId = parser.isSet(rootsOption) ? QStringLiteral("roots")
        : parser.isSet(keysOption)                   ? QStringLiteral("keyroots")
        : parser.isSet(deckOption)                   ? parser.value(deckOption)
                                                     : QStringLiteral("top500");
    // The dereference of practice::deck() further down relies on this check: that function returns
    // nothing only for an id that deckIds() lacks.
    if (!deckIds().contains(deckId))
        return usageFault(error,
            QCoreApplication::translate("practice::DrillCommand", "没有“%1”这个卡组；卡组有 %2")
                .arg(deckId, deckIds().join(QStringLiteral(", "))));
    int count = defaultCount;
    if (parser.isSet(countOption)) {
        bool ok = false;
        // toInt() clears `ok` for text such as "abc" or "2.5". The range includes both ends, so 1
        // and 1000 pass while 0 and 1001 are refused.
        count = parser.value(countOption).toInt(&ok);
        if (!ok || count < 1 || count > largestCount)
            return usageFault(error,
                QCoreApplication::translate(
                    "practice::DrillCommand", "卡数要是 1 到 %1 的整数，不是“%2”")
                    .arg(largestCount)
                    .arg(parser.value(countOption)));
    }

    // Saves that fail anywhere below (the schedule, the device's id in the preferences) tell
    // of it there, and end the command with a failure.
    const int failuresBefore = kit::SaveFailures::instance().count();
    // Declared before the deck and the session, so it is destroyed after them: the deck's strings
    // may point into the model's text.
    const KZORModel model(KZORModel::searchMapOf(is86));
    if (!model.isLoaded()) {
        writeTo(error,
            QCoreApplication::translate("practice::DrillCommand", "qelvo drill: 没能载入编码数据\n")
                .toUtf8());
        return 1;
    }
    const QStringList favorites
        = deckId == u"favorites" ? KZORUserDefaults::shared().favoritesItems() : QStringList();
    // The root drill's file is read only for its decks, and for the list of decks to offer.
    const split::RootFile noRoots;
    const bool rootDeck = deckId == u"roots" || deckId == u"keyroots";
    const Deck deck = *practice::deck(
        model, is86, deckId, favorites, rootDeck ? split::RootFile::shared() : noRoots);

    const ScheduleFile file;
    Schedule schedule = file.load();
    if (deck.characters.isEmpty()) {
        QString text = (rootDeck ? QCoreApplication::translate("practice::DrillCommand",
                            "“%1”里没有%2的字根：字根表没能载入。可以练习的卡组：\n")
                                 : QCoreApplication::translate("practice::DrillCommand",
                                     "“%1”里没有%2能练习的单字。可以练习的卡组：\n"))
                           .arg(deck.title, versionName(is86));
        // Ids are padded to nine characters, the length of "favorites", the longest of them, so
        // that the titles line up.
        for (const Deck &other : decks(model, is86, favorites, split::RootFile::shared())) {
            if (!other.characters.isEmpty())
                text += QCoreApplication::translate("practice::DrillCommand", "  %1  %2（%3 张）\n")
                            .arg(other.id.leftJustified(9), other.title)
                            .arg(other.characters.size());
        }
        writeTo(error, text.toUtf8());
        return 1;
    }

    Printer out(output);
    out.line(deckLine(schedule, deck, is86));
    DrillSession session(model, schedule, deck, is86, count);
    kit::InputLines lines(input);
    kit::InputLines::Status status = kit::InputLines::Status::Line;
    bool saved = true;
    int answers = 0;
    while (!session.finished() && !out.failed()) {
        const QString prompt = promptOf(session);
        out.line(prompt);
        // Started once for each card: a line of bare key sequences asks again without a restart,
        // so the time it took counts towards the answer.
        QElapsedTimer timer;
        timer.start();
        // No value means that no answer came and the drill ends, an empty text asks to see the
        // answer, and other text is judged.
        std::optional<QString> code;
        QByteArrayView line;
        // `status` lives outside the loops because its last value tells, after them, why reading
        // stopped: Failed and TooLong are reported, a plain end of input is not.
        while ((status = lines.next(&line)) == kit::InputLines::Status::Line) {
            // A line cut short by Ctrl+C is no answer.
            if (drillInterrupt::happened())
                break;
            // Keys that send escape sequences (the arrows, say) type no letter of a code; a
            // line of nothing else asks again.
            const QString text = QString::fromUtf8(line);
            // The sizes tell an intended blank line from a stray key. An empty line or one of two
            // spaces keeps its size and counts as a skip; an up arrow, ESC [ A, shrinks from 3
            // units to 0 and asks again; the same arrow followed by hhg leaves hhg, which is
            // judged.
            const QString typed = withoutEscapeSequences(text);
            code = typed.trimmed();
            if (!code->isEmpty() || typed.size() == text.size())
                break;
            // Without this, an end of input right after a stray key would leave the empty text
            // behind and be taken for a skip.
            code.reset();
            out.line(prompt);
        }
        if (!code)
            break;
        const Verdict verdict = code->isEmpty() ? session.skip(timer.elapsed())
                                                : session.answer(*code, timer.elapsed());
        ++answers;
        out.line(verdictLine(verdict));
        // Kept as it is given, so a session cut short loses nothing it recorded.
        if (!verdict.retry)
            saved = file.save(schedule);
    }
    // Also reached after Ctrl+C, an end of input or a read error, so the answers given until then
    // are still summed up.
    if (!out.failed()) {
        // The summary starts on a line of its own, after the ^C that the terminal shows.
        if (drillInterrupt::happened())
            out.line(QString());
        printSummary(out, session, answers);
        out.line(deckLine(schedule, deck, is86));
    }

    // The checks below are mostly independent, so several messages can appear for one run. Ctrl+C
    // and an early end of input set no fault and leave 0.
    int exitStatus = 0;
    if (status == kit::InputLines::Status::Failed) {
        writeTo(error,
            QCoreApplication::translate("practice::DrillCommand", "qelvo drill: 读不了标准输入\n")
                .toUtf8());
        exitStatus = 1;
    }
    if (status == kit::InputLines::Status::TooLong) {
        writeTo(error,
            QCoreApplication::translate(
                "practice::DrillCommand", "qelvo drill: 输入中有一行超过 %1 MiB\n")
                .arg(kit::InputLines::longestLineMiB)
                .toUtf8());
        exitStatus = 1;
    }
    if (out.failed()) {
        writeTo(error,
            QCoreApplication::translate("practice::DrillCommand", "qelvo drill: 写不了输出\n")
                .toUtf8());
        exitStatus = 1;
    }
    // The counter is shared, so it is compared with its value from before the model was loaded. It
    // is consulted only when the last save of the schedule succeeded: a schedule that could not be
    // saved is reported with its path and not as a settings failure too.
    if (!saved) {
        writeTo(error,
            QCoreApplication::translate(
                "practice::DrillCommand", "qelvo drill: 练习记录没能写入 %1\n")
                .arg(QDir::toNativeSeparators(file.path()))
                .toUtf8());
        exitStatus = 1;
    } else if (kit::SaveFailures::instance().count() > failuresBefore) {
        writeTo(error,
            QCoreApplication::translate("practice::DrillCommand", "qelvo drill: 设置没能保存\n")
                .toUtf8());
        exitStatus = 1;
    }
    return exitStatus;
}

} // namespace practice
