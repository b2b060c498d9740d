// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace kit {

/**
 * Writing a mail on the desktop: the recipients, subject and body go into a `mailto:` address
 * that the user's mail program opens as a new message, ready to send.
 */
class MailComposer
{
public:
    MailComposer() = delete;

    /**
     * Whether a mail program is registered for `mailto:` addresses: on Linux, whether
     * `xdg-mime query default x-scheme-handler/mailto` names a desktop file. Asked anew on every
     * call, so a mail program installed meanwhile counts.
     */
    static bool canSendMail();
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

    /** Hands the mail to the mail program; false when there is none or it cannot be started. */
    static bool compose(const QStringList &recipients, const QString &subject, const QString &body);
};

} // namespace kit
