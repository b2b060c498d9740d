// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "practice/DrillCommand.h"

#include "kit/InputLines.h"
#include "practice/Deck.h"
#include "practice/DrillSession.h"
#include "practice/ScheduleFile.h"

#include "model/KZORModel.h"
#include "store/KZORUserDefaults.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QIODevice>

#include <optional>

namespace practice {

namespace {

constexpr char usageLine[] = "usage: qelvo drill [-h] [--98] [--deck ID] [--count N]\n";

constexpr char helpText[]
    = "\n"
      "Practises typing Wubi codes in the terminal. Each card prints a character; type one\n"
      "of its codes (either case) and Return, or an empty line to see the answer. The session\n"
      "ends after N cards or at the end of the input, with a summary. Cards missed come back\n"
      "a few cards later. Every answer is kept in the same practice schedule as the window's\n"
      "(practice.json in the cloud folder), which picks the cards due first, then new ones.\n"
      "\n"
      "  --98        use the 98 version (default: 86)\n"
      "  --deck ID   the deck to practise (default: top500):\n"
      "                level1, level2, level3, level4   characters with a code of that length\n"
      "                top500, top1500, top3500         the most used characters\n"
      "                favorites                        the single characters of the favourites\n"
      "  --count N   cards in the session, 1 to 1000 (default: 20)\n"
      "  -h, --help  print this help\n"
      "\n"
      "Exit status: 0 after a session; 1 when the dataset cannot be loaded, the deck is\n"
      "empty, the input or output fails, a line of the input is longer than 64 MiB, or the\n"
      "schedule cannot be saved (with a message);\n"
      "2 for an unknown option or deck or a bad count (with the usage line).\n";

constexpr int defaultCount = 20;
constexpr int largestCount = 1000;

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

void writeTo(QIODevice *device, const QByteArray &bytes)
{
    if (device)
        device->write(bytes);
}

int usageFault(QIODevice *error, const QString &why)
{
    writeTo(error, QStringLiteral("qelvo drill: %1\n").arg(why).toUtf8());
    writeTo(error, usageLine);
    return 2;
}

QString seconds(qint64 millis)
{
    return QString::number(double(millis) / 1000.0, 'f', 1) + QStringLiteral(" 秒");
}

QString versionName(bool is86)
{
    return is86 ? QStringLiteral("86版") : QStringLiteral("98版");
}

QString verdictLine(const Verdict &verdict)
{
    QString line;
    if (verdict.right)
        line = QStringLiteral("对");
    else if (verdict.skipped)
        line = QStringLiteral("跳过，应为 ") + verdict.fullCode;
    else
        line = QStringLiteral("错，应为 ") + verdict.fullCode;
    if (!verdict.shorterCode.isEmpty())
        line += QStringLiteral("，也可以用") + verdict.shorterLevel + u' ' + verdict.shorterCode;
    return line;
}

void printSummary(Printer &out, const SessionSummary &summary)
{
    if (summary.cards == 0) {
        out.line(QStringLiteral("没有练习任何卡片"));
        return;
    }
    out.line(QStringLiteral("练习 %1 张，对 %2 张，正确率 %3%，中位用时 %4")
                 .arg(summary.cards)
                 .arg(summary.right)
                 .arg(qRound(summary.accuracy * 100))
                 .arg(seconds(summary.medianMillis)));
    if (!summary.slowest.isEmpty()) {
        QStringList slowest;
        for (const SessionSummary::Timed &timed : summary.slowest)
            slowest.append(timed.character + u' ' + seconds(timed.millis));
        out.line(QStringLiteral("最慢：") + slowest.join(QStringLiteral("，")));
    }
    if (!summary.missed.isEmpty())
        out.line(QStringLiteral("没答对：") + summary.missed.join(u' '));
}

QString deckLine(const Schedule &schedule, const Deck &deck, bool is86)
{
    return QStringLiteral("%1（%2）：今天到期 %3 张，新卡 %4 张，共 %5 张")
        .arg(deck.title, versionName(is86))
        .arg(schedule.dueCount(deck, is86, QDateTime::currentDateTime()))
        .arg(schedule.newCount(deck, is86))
        .arg(deck.characters.size());
}

} // namespace

int runDrillCommand(
    const QStringList &arguments, QIODevice *input, QIODevice *output, QIODevice *error)
{
    QCommandLineParser parser;
    const QCommandLineOption version98(QStringLiteral("98"));
    const QCommandLineOption deckOption(QStringLiteral("deck"), {}, QStringLiteral("ID"));
    const QCommandLineOption countOption(QStringLiteral("count"), {}, QStringLiteral("N"));
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    parser.addOptions({ version98, deckOption, countOption, help });
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!parser.parse(QStringList { QStringLiteral("qelvo-drill") } + arguments))
        return usageFault(error, parser.errorText());
    if (parser.isSet(help)) {
        writeTo(output, QByteArray(usageLine) + helpText);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageFault(error,
            QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().front()));
    const bool is86 = !parser.isSet(version98);
    const QString deckId
        = parser.isSet(deckOption) ? parser.value(deckOption) : QStringLiteral("top500");
    if (!deckIds().contains(deckId))
        return usageFault(error,
            QStringLiteral("unknown deck \"%1\"; the decks are %2")
                .arg(deckId, deckIds().join(QStringLiteral(", "))));
    int count = defaultCount;
    if (parser.isSet(countOption)) {
        bool ok = false;
        count = parser.value(countOption).toInt(&ok);
        if (!ok || count < 1 || count > largestCount)
            return usageFault(error,
                QStringLiteral("the count must be a whole number from 1 to %1, not \"%2\"")
                    .arg(largestCount)
                    .arg(parser.value(countOption)));
    }

    const KZORModel model(KZORModel::searchMapOf(is86));
    if (!model.isLoaded()) {
        writeTo(error, "qelvo drill: the dataset could not be loaded\n");
        return 1;
    }
    const QStringList favorites
        = deckId == u"favorites" ? KZORUserDefaults::shared().favoritesItems() : QStringList();
    const Deck deck = *practice::deck(model, is86, deckId, favorites);

    const ScheduleFile file;
    Schedule schedule = file.load();
    if (deck.characters.isEmpty()) {
        QString text = QStringLiteral("“%1”里没有%2能练习的单字。可以练习的卡组：\n")
                           .arg(deck.title, versionName(is86));
        for (const Deck &other : decks(model, is86, favorites)) {
            if (!other.characters.isEmpty())
                text += QStringLiteral("  %1  %2（%3 张）\n")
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
    while (!session.finished() && !out.failed()) {
        if (session.isRetry())
            out.line(QStringLiteral("[再来] ") + session.current());
        else
            out.line(QStringLiteral("[%1/%2] %3")
                         .arg(session.shownCount())
                         .arg(session.cardCount())
                         .arg(session.current()));
        QElapsedTimer timer;
        timer.start();
        QByteArrayView line;
        if ((status = lines.next(&line)) != kit::InputLines::Status::Line)
            break;
        const QString code = QString::fromUtf8(line).trimmed();
        const Verdict verdict = code.isEmpty() ? session.skip(timer.elapsed())
                                               : session.answer(code, timer.elapsed());
        out.line(verdictLine(verdict));
        // Kept as it is given, so a session cut short loses nothing it recorded.
        if (!verdict.retry)
            saved = file.save(schedule);
    }
    if (!out.failed()) {
        printSummary(out, session.summary());
        out.line(deckLine(schedule, deck, is86));
    }

    int exitStatus = 0;
    if (status == kit::InputLines::Status::Failed) {
        writeTo(error, "qelvo drill: the standard input could not be read\n");
        exitStatus = 1;
    }
    if (status == kit::InputLines::Status::TooLong) {
        writeTo(error,
            QStringLiteral("qelvo drill: a line of the input is longer than %1 MiB\n")
                .arg(kit::InputLines::longestLineMiB)
                .toUtf8());
        exitStatus = 1;
    }
    if (out.failed()) {
        writeTo(error, "qelvo drill: the output could not be written\n");
        exitStatus = 1;
    }
    if (!saved) {
        writeTo(error,
            QStringLiteral("qelvo drill: the practice schedule could not be written to %1\n")
                .arg(QDir::toNativeSeparators(file.path()))
                .toUtf8());
        exitStatus = 1;
    }
    return exitStatus;
}

} // namespace practice
