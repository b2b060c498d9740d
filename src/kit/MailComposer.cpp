// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/MailComposer.h"

#include <QDesktopServices>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace kit {

namespace {

// Builds a mailto: address, asks a background process whether the desktop has a handler for such
// addresses, and opens the address if it has. compose() builds the address first and passes it
// through checkCanSendMail(), whose single answer decides whether QDesktopServices is called at
// all. The command to ask with is state shared by all calls, and an empty program selects
// xdg-mime.
QString queryProgram;
QStringList queryArguments;

QByteArray encoded(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

} // namespace

void MailComposer::setHandlerQuery(const QString &program, const QStringList &arguments)
{
    queryProgram = program;
    queryArguments = arguments;
}

void MailComposer::checkCanSendMail(QObject *context, std::function<void(bool)> answer)
{
    // Without a context or an answer function nothing is started and nothing is called back.
    if (!context || !answer)
        return;
#if defined(Q_OS_MACOS) || defined(Q_OS_WIN)
    // A query set with setHandlerQuery() is run on these systems too; only the default skips the
    // process.
    if (queryProgram.isEmpty()) {
        // The system always has a handler for mailto: there.
        QMetaObject::invokeMethod(
            context, [answer] { answer(true); }, Qt::QueuedConnection);
        return;
    }
#endif
    // The context owns the query and the query owns the timer, so deleting the context ends both
    // and no answer comes.
    auto *query = new QProcess(context);
    auto *deadline = new QTimer(query);
    deadline->setSingleShot(true);
    // Shared by all copies of `reply`: killing a query at the deadline makes it finish as well,
    // and that second report must not answer again.
    auto answered = std::make_shared<bool>(false);
    const auto reply = [query, answered, answer](bool found) {
        if (*answered)
            return;
        *answered = true;
        if (query->state() == QProcess::NotRunning) {
            query->deleteLater();
        } else {
            // A query that hangs is stopped; it goes once it has ended, without anyone waiting.
            QObject::connect(query, &QProcess::finished, query, &QObject::deleteLater);
            query->kill();
        }
        // A copy: the answer may delete the context, and with it the query and this function.
        const std::function<void(bool)> call = answer;
        call(found);
    };
    QObject::connect(query, &QProcess::finished, query,
        [query, reply](int exitCode, QProcess::ExitStatus status) {
            // Success alone is not enough: empty output with exit code 0 counts as no mail
            // program, while "mail.desktop" with a trailing line break passes once trimmed.
            const QString said = QString::fromUtf8(query->readAllStandardOutput()).trimmed();
            reply(status == QProcess::NormalExit && exitCode == 0
                && said.endsWith(QLatin1String(".desktop")) && !said.contains(u'\n'));
        });
    // A process that failed to start never emits finished(), so this is where it gets its answer.
    // Other errors are left to finished() or the deadline.
    QObject::connect(
        query, &QProcess::errorOccurred, query, [query, reply](QProcess::ProcessError error) {
            // Told from inside start() at times: the caller hears it later all the same.
            if (error == QProcess::FailedToStart)
                QMetaObject::invokeMethod(
                    query, [reply] { reply(false); }, Qt::QueuedConnection);
        });
    QObject::connect(deadline, &QTimer::timeout, query, [reply] { reply(false); });
    query->setStandardInputFile(QProcess::nullDevice());
    query->setStandardErrorFile(QProcess::nullDevice());
    deadline->start(queryTimeoutMs);
    if (queryProgram.isEmpty())
        query->start(QStringLiteral("xdg-mime"),
            { QStringLiteral("query"), QStringLiteral("default"),
                QStringLiteral("x-scheme-handler/mailto") });
    else
        query->start(queryProgram, queryArguments);
}

QUrl MailComposer::mailtoUrl(
    const QStringList &recipients, const QString &subject, const QString &body)
{
    QByteArray address = "mailto:";
    for (qsizetype i = 0; i < recipients.size(); ++i) {
        if (i > 0)
            address += ',';
        // A comma inside a recipient becomes %2C, so the literal commas only ever separate
        // recipients.
        address += QUrl::toPercentEncoding(recipients.at(i), "@");
    }
    QString lines = body;
    // Reduced to plain line feeds first, or an existing CR LF would turn into CR CR LF below.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(u'\n', QLatin1String("\r\n"));
    address += "?subject=" + encoded(subject) + "&body=" + encoded(lines);
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

void MailComposer::compose(const QStringList &recipients, const QString &subject,
    const QString &body, QObject *context, std::function<void(bool)> done)
{
    const QUrl url = mailtoUrl(recipients, subject, body);
    checkCanSendMail(context, [url, done](bool found) {
        const bool handed = found && QDesktopServices::openUrl(url);
        if (done)
            done(handed);
    });
}

} // namespace kit
