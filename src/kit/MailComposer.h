// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QObject;

namespace kit {

/**
 * Writing a mail on the desktop: the recipients, subject and body go into a `mailto:` address
 * that the user's mail program opens as a new message, ready to send.
 */
class MailComposer
{
public:
    MailComposer() = delete;

    /** How long the registration may take to answer before it counts as no mail program. */
    static constexpr int queryTimeoutMs = 3000;

    /**
     * Finds out in the background whether a mail program is registered for `mailto:` addresses:
     * on Linux, whether `xdg-mime query default x-scheme-handler/mailto` names a desktop file.
     * Never waits: `answer` runs once, later, from the event loop, unless `context` is gone by
     * then; a query that takes longer than queryTimeoutMs counts as none. Asked anew on every
     * call, so a mail program installed meanwhile counts.
     */
    static void checkCanSendMail(QObject *context, std::function<void(bool)> answer);
    /**
     * Asks `program` with `arguments` in place of xdg-mime from now on (tests give a script);
     * an empty program goes back to xdg-mime.
     */
    static void setHandlerQuery(const QString &program, const QStringList &arguments = {});

    /**
     * The `mailto:` address of a plain-text mail: each part percent-encoded as UTF-8, line
     * breaks in the body as CR LF.
     */
    static QUrl mailtoUrl(
        const QStringList &recipients, const QString &subject, const QString &body);

    /**
     * Hands the mail to the mail program once checkCanSendMail() has answered; `done` then runs
     * with false when there is none or it cannot be started. Never waits.
     */
    static void compose(const QStringList &recipients, const QString &subject, const QString &body,
        QObject *context, std::function<void(bool)> done = {});
};

} // namespace kit
