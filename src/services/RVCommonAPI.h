// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace kit {
class ViewController;
}

/**
 * The small services and texts that several me-tab screens share: writing a mail, the
 * feedback mail, the share and introduction texts, the version, and the name of the device the
 * feedback mail reports.
 */
class RVCommonAPI
{
public:
    /** The one instance, made on first use. */
    static RVCommonAPI &shared();

    /** The program's display name. */
    static QString displayName();
    /** The invitation shared with the program's download address. */
    static QString appShareText();
    /** The introduction on the about screen, with its line breaks. */
    static QString appIntroText();
    /** The version of this build, e.g. "0.1.0". */
    static QString appVersion();

    /**
     * Hands a plain-text mail to the user's mail program, once the question whether there is
     * one has been answered in the background. Without a mail program, or when it cannot be
     * started, an alert over `host` says so and offers the recipients' address to copy, and
     * with `offerText` the mail's subject and body too (a mail that says more than the user
     * would type again). False without a host, or while an earlier mail is still on its way (a
     * second tap sends no second mail).
     */
    bool sendEmail(const QStringList &recipients, const QString &subject, const QString &body,
        kit::ViewController *host, bool offerText = false);
    /**
     * Tells, over `host`, that no mail program took the mail to `recipients`; with `mailText`,
     * offers it to copy as well.
     */
    static void showNoMailProgram(
        const QStringList &recipients, kit::ViewController *host, const QString &mailText = {});

    /** The feedback mail to the program's feedback address, with the version and the device. */
    bool sendFeedbackMail(kit::ViewController *host);
    /** Its subject: the display name and " Feedback". */
    static QString feedbackSubject();
    /** Its body: a greeting, three empty lines, a rule, and the version, system and device. */
    static QString feedbackBody();

    /**
     * The system version as the mail writes it: the leading number of the system's version
     * text as a single-precision number, in its shortest form, always with a fraction
     * ("13.4", "14.0", "10.15").
     */
    static QString systemVersionText();

    /**
     * The device's name: the machine identifier looked up in the table of known devices, or
     * the identifier itself when the table does not have it.
     */
    static QString modelName();
    /** The name of a machine identifier from the table; the identifier itself otherwise. */
    static QString modelName(const QString &identifier);
    /**
     * The device as the feedback mail reports it: modelName(), except where the table would
     * call this desktop a simulator: then the system's name and the machine identifier.
     */
    static QString deviceInfoText();
    /**
     * The machine identifier: where the system names the machine's model (on Linux the DMI
     * product name, when readable), that; else the machine field of `uname`, zero bytes left
     * out.
     */
    static QString machineIdentifier();
    /** Reads the model name from `path` in place of the system's DMI file (tests); empty: the
     * system's. */
    static void setModelNamePath(const QString &path);

private:
    RVCommonAPI() = default;

    QPointer<QObject> m_mailHost; // set while a mail waits for the mail program's check
};
