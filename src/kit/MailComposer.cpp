// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/MailComposer.h"

#include <QDesktopServices>
#include <QProcess>

namespace kit {

namespace {

// Process-wide override of the question canSendMail() asks; while the program is empty, the
// arguments are ignored.
QString queryProgram;
QStringList queryArguments;

// How long the mail program's registration may take to answer before we take it as none.
constexpr int queryTimeoutMs = 3000;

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

bool MailComposer::canSendMail()
{
#if defined(Q_OS_MACOS) || defined(Q_OS_WIN)
    if (queryProgram.isEmpty())
        return true; // the system always has a handler for mailto: there
#endif
    QProcess query;
    if (queryProgram.isEmpty())
        query.start(QStringLiteral("xdg-mime"),
            { QStringLiteral("query"), QStringLiteral("default"),
                QStringLiteral("x-scheme-handler/mailto") });
    else
        query.start(queryProgram, queryArguments);
    // A program that cannot be started fails here as well, so a missing xdg-mime counts as no mail
    // program, just like an answer that comes too late.
    if (!query.waitForFinished(queryTimeoutMs)) {
        query.kill();
        query.waitForFinished(100);
        return false;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    const QString answer = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    // An empty answer, or one of several lines, names no single desktop file and counts as none.
    return answer.endsWith(QLatin1String(".desktop")) && !answer.contains(u'\n');
}

QUrl MailComposer::mailtoUrl(
    const QStringList &recipients, const QString &subject, const QString &body)
{
    QByteArray address = "mailto:";
    for (qsizetype i = 0; i < recipients.size(); ++i) {
        if (i > 0)
            address += ',';
        // "@" stays readable, while a comma inside a recipient becomes %2C and cannot pass for the
        // separator between two.
        address += QUrl::toPercentEncoding(recipients.at(i), "@");
    }
    QString lines = body;
    // Existing CR LF pairs are reduced to LF first; otherwise the next step would turn them into
    // CR CR LF.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(u'\n', QLatin1String("\r\n"));
    address += "?subject=" + encoded(subject) + "&body=" + encoded(lines);
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

bool MailComposer::compose(
    const QStringList &recipients, const QString &subject, const QString &body)
{
    // Asked on every call, so compose() can hold up its caller for as long as the query may take.
    if (!canSendMail())
        return false;
    return QDesktopServices::openUrl(mailtoUrl(recipients, subject, body));
}

} // namespace kit
