// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "services/RVCommonAPI.h"

#include "kit/AlertController.h"
#include "kit/Device.h"
#include "kit/MailComposer.h"
#include "kit/ViewController.h"
#include "store/KZORConstants.h"
#include "store/KZORLinks.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPushButton>
#include <QSysInfo>

#include <charconv>

#ifndef QELVO_VERSION
#error "the build gives the program's version as QELVO_VERSION"
#endif

namespace {

// Supplies the program's shared texts, names the machine it runs on and hands mails to the user's
// mail program. A feedback mail draws its body from the version, systemVersionText() and
// deviceInfoText(), which looks up machineIdentifier() in the device table, and then goes through
// sendEmail(). The mail program's answer comes back through a callback, which ends the wait marked
// by `m_mailHost` and, on failure, leads to showNoMailProgram(). The variable here is the other
// changeable state: while it is empty, the default DMI path is read.
QString modelNamePath;

const QString &defaultModelNamePath()
{
    static const QString path = QStringLiteral("/sys/class/dmi/id/product_name");
    return path;
}

// Names a board maker leaves in the DMI table when nobody filled it in: no model name at all.
bool isPlaceholderModel(const QString &name)
{
    // The comparison is exact and minds case, which is why the O.E.M. text stands here in two
    // spellings.
    static const QStringList placeholders { QStringLiteral("To Be Filled By O.E.M."),
        QStringLiteral("To be filled by O.E.M."), QStringLiteral("System Product Name"),
        QStringLiteral("Default string"), QStringLiteral("None") };
    // An empty name counts as a placeholder too, so a blank DMI file makes machineIdentifier()
    // fall back to the machine field.
    return name.isEmpty() || placeholders.contains(name);
}

const QHash<QString, QString> &deviceNames()
{
    // Filled once, by the lambda on the first call, and constant afterwards, so the returned
    // reference stays good for later callers. Several identifiers share one name ("iPhone9,1" and
    // "iPhone9,3" are both "iPhone 7"), so the table cannot be read backwards.
    static const QHash<QString, QString> names = [] {
        const std::initializer_list<std::pair<const char *, const char *>> rows {
            { "iPod5,1", "iPod Touch 5" },
            { "iPod7,1", "iPod Touch 6" },
            { "iPod9,1", "7th Gen iPod" },
            { "iPhone3,1", "iPhone 4" },
            { "iPhone3,2", "iPhone 4" },
            { "iPhone3,3", "iPhone 4" },
            { "iPhone4,1", "iPhone 4s" },
            { "iPhone5,1", "iPhone 5" },
            { "iPhone5,2", "iPhone 5" },
            { "iPhone5,3", "iPhone 5c" },
            { "iPhone5,4", "iPhone 5c" },
            { "iPhone6,1", "iPhone 5s" },
            { "iPhone6,2", "iPhone 5s" },
            { "iPhone7,2", "iPhone 6" },
            { "iPhone7,1", "iPhone 6 Plus" },
            { "iPhone8,1", "iPhone 6s" },
            { "iPhone8,2", "iPhone 6s Plus" },
            { "iPhone9,1", "iPhone 7" },
            { "iPhone9,3", "iPhone 7" },
            { "iPhone9,2", "iPhone 7 Plus" },
            { "iPhone9,4", "iPhone 7 Plus" },
            { "iPhone8,4", "iPhone SE" },
            { "iPhone10,1", "iPhone 8" },
            { "iPhone10,4", "iPhone 8" },
            { "iPhone10,2", "iPhone 8 Plus" },
            { "iPhone10,5", "iPhone 8 Plus" },
            { "iPhone10,3", "iPhone X" },
            { "iPhone10,6", "iPhone X" },
            { "iPhone11,1", "iPhone XS" },
            { "iPhone11,2", "iPhone XS" },
            { "iPhone11,4", "iPhone XS Max" },
            { "iPhone11,6", "iPhone XS Max" },
            { "iPhone11,8", "iPhone XR" },
            { "iPhone11,9", "iPhone XR" },
            { "iPhone12,1", "iPhone 11" },
            { "iPhone12,3", "iPhone 11 Pro" },
            { "iPhone12,5", "iPhone 11 Pro Max" },
            { "iPhone12,8", "iPhone SE 2nd Gen" },
            { "iPhone13,1", "iPhone 12 Mini" },
            { "iPhone13,2", "iPhone 12" },
            { "iPhone13,3", "iPhone 12 Pro" },
            { "iPhone13,4", "iPhone 12 Pro Max" },
            { "iPad2,1", "iPad 2" },
            { "iPad2,2", "iPad 2" },
            { "iPad2,3", "iPad 2" },
            { "iPad2,4", "iPad 2" },
            { "iPad3,1", "iPad 3" },
            { "iPad3,2", "iPad 3" },
            { "iPad3,3", "iPad 3" },
            { "iPad3,4", "iPad 4" },
            { "iPad3,5", "iPad 4" },
            { "iPad3,6", "iPad 4" },
            { "iPad4,1", "iPad Air" },
            { "iPad4,2", "iPad Air" },
            { "iPad4,3", "iPad Air" },
            { "iPad5,3", "iPad Air 2" },
            { "iPad5,4", "iPad Air 2" },
            { "iPad2,5", "iPad Mini" },
            { "iPad2,6", "iPad Mini" },
            { "iPad2,7", "iPad Mini" },
            { "iPad4,4", "iPad Mini 2" },
            { "iPad4,5", "iPad Mini 2" },
            { "iPad4,6", "iPad Mini 2" },
            { "iPad4,7", "iPad Mini 3" },
            { "iPad4,8", "iPad Mini 3" },
            { "iPad4,9", "iPad Mini 3" },
            { "iPad5,1", "iPad Mini 4" },
            { "iPad5,2", "iPad Mini 4" },
            { "iPad6,3", "iPad Pro 9.7" },
            { "iPad6,4", "iPad Pro 9.7" },
            { "iPad6,7", "iPad Pro 12.9" },
            { "iPad6,8", "iPad Pro 12.9" },
            { "iPad6,11", "iPad (5th Gen)" },
            { "iPad6,12", "iPad (5th Gen)" },
            { "iPad7,1", "iPad Pro 12.9 (2nd Gen)" },
            { "iPad7,2", "iPad Pro 12.9 (2nd Gen)" },
            { "iPad7,3", "iPad Pro 10.5" },
            { "iPad7,4", "iPad Pro 10.5" },
            { "iPad7,5", "iPad 6th Gen (WiFi)" },
            { "iPad7,6", "iPad 6th Gen (WiFi+Cellular)" },
            { "iPad7,11", "iPad 7th Gen 10.2-inch (WiFi)" },
            { "iPad7,12", "iPad 7th Gen 10.2-inch (WiFi+Cellular)" },
            { "iPad8,1", "iPad Pro 3rd Gen (11 inch, WiFi)" },
            { "iPad8,2", "iPad Pro 3rd Gen (11 inch, 1TB, WiFi)" },
            { "iPad8,3", "iPad Pro 3rd Gen (11 inch, WiFi+Cellular)" },
            { "iPad8,4", "iPad Pro 3rd Gen (11 inch, 1TB, WiFi+Cellular)" },
            { "iPad8,5", "iPad Pro 3rd Gen (12.9 inch, WiFi)" },
            { "iPad8,6", "iPad Pro 3rd Gen (12.9 inch, 1TB, WiFi)" },
            { "iPad8,7", "iPad Pro 3rd Gen (12.9 inch, WiFi+Cellular)" },
            { "iPad8,8", "iPad Pro 3rd Gen (12.9 inch, 1TB, WiFi+Cellular)" },
            { "iPad8,9", "iPad Pro 4th Gen (11 inch, WiFi)" },
            { "iPad8,10", "iPad Pro 4th Gen (11 inch, WiFi+Cellular)" },
            { "iPad8,11", "iPad Pro 4th Gen (12.9 inch, WiFi)" },
            { "iPad8,12", "iPad Pro 4th Gen (12.9 inch, WiFi+Cellular)" },
            { "iPad11,1", "iPad mini 5th Gen (WiFi)" },
            { "iPad11,2", "iPad mini 5th Gen" },
            { "iPad11,3", "iPad Air 3rd Gen (WiFi)" },
            { "iPad11,4", "iPad Air 3rd Gen" },
            { "iPad11,6", "iPad 8th Gen (WiFi)" },
            { "iPad11,7", "iPad 8th Gen (WiFi+Cellular)" },
            { "iPad13,1", "iPad Air 4th Gen (WiFi)" },
            { "iPad13,2", "iPad Air 4th Gen (WiFi+Celular)" },
            { "AppleTV2,1", "Apple TV 2G" },
            { "AppleTV3,1", "Apple TV 3" },
            { "AppleTV3,2", "Apple TV 3 (2013)" },
            { "AppleTV5,3", "Apple TV 4" },
            { "AppleTV6,2", "Apple TV 4K" },
            { "i386", "Simulator" },
            { "x86_64", "Simulator" },
        };
        QHash<QString, QString> table;
        table.reserve(qsizetype(rows.size()));
        // QLatin1String fits because the rows are plain ASCII. A repeated identifier would
        // silently replace the earlier row, since insert() overwrites.
        for (const auto &[identifier, name] : rows)
            table.insert(QLatin1String(identifier), QLatin1String(name));
        return table;
    }();
    return names;
}

} // namespace

RVCommonAPI &RVCommonAPI::shared()
{
    // Callers must share one instance: the refusal of a second mail rests on its `m_mailHost`.
    static RVCommonAPI api;
    return api;
}

QString RVCommonAPI::displayName()
{
    return QStringLiteral("Qelvo");
}

QString RVCommonAPI::appShareText()
{
    // Put together on the first call and then kept, so the translation and the store address of
    // that moment stay until the program ends. Translators have to be installed before it.
    static const QString text = QStringLiteral("Hello, ") + displayName()
        + QCoreApplication::translate("RVCommonAPI",
            " 是一款五笔学习的工具，支持86版和98版，简体和繁体字显示！30000+词库，"
            "满足你五笔求知欲望！让大家在零碎时间也可以快速和简单的学习get! ")
        + QCoreApplication::translate("RVCommonAPI", "下载链接：")
        + KZORLinks::shared().storePageAddress;
    return text;
}

QString RVCommonAPI::appIntroText()
{
    // Kept from the first call as in appShareText(), so a later change of language does not reach
    // it.
    static const QString text = displayName()
        + QCoreApplication::translate("RVCommonAPI",
            " 为一款五笔学习的工具，不断努力打造更多更好方式呈现更有趣的知识，"
            "让大家在零碎时间也可以快速和简单的学习get! \n \n"
            "1、30000+词库，满足你五笔求知欲望！\n"
            "2、支持86版和98版，简体和繁体字显示！");
    return text;
}

QString RVCommonAPI::appVersion()
{
    // QStringLiteral needs a string literal, so the build must define QELVO_VERSION with its
    // quotes.
    return QStringLiteral(QELVO_VERSION);
}

bool RVCommonAPI::sendEmail(const QStringList &recipients, const QString &subject,
    const QString &body, kit::ViewController *host, bool offerText)
{
    // The mail program shows the message in a window of its own, over any screen; the host
    // only has to exist. Whatever the user then does with it is the mail program's business.
    if (!host || m_mailHost)
        return false;
    // Set before compose(), so that the callback clears the mark whenever it runs, even from
    // inside that call. As a QPointer it also becomes null when the host is destroyed.
    m_mailHost = host;
    // The answer may come after the screen has closed. This guarded pointer is null by then, and
    // the alert is left out instead of being shown over a deleted host.
    const QPointer<kit::ViewController> screen = host;
    // Subject "A" and body "B" become "A", an empty line, then "B". Left empty without
    // `offerText`, which showNoMailProgram() takes as the sign to add no second copy button.
    const QString text = offerText ? subject + QStringLiteral("\n\n") + body : QString();
    kit::MailComposer::compose(
        recipients, subject, body, host, [this, screen, recipients, text](bool handed) {
            // Cleared on success and failure alike, and before the alert opens; otherwise later
            // calls would be refused for as long as the host lives.
            m_mailHost = nullptr;
            if (!handed && screen)
                showNoMailProgram(recipients, screen, text);
        });
    // True means only that the mail was accepted for handing over. Whether a mail program took it
    // is known later, in the callback.
    return true;
}

void RVCommonAPI::showNoMailProgram(
    const QStringList &recipients, kit::ViewController *host, const QString &mailText)
{
    // The same joined text is shown in the message and copied by the button, so two recipients "a"
    // and "b" reach the clipboard as "a, b".
    const QString address = recipients.join(QStringLiteral(", "));
    auto *alert
        = new kit::AlertController(QCoreApplication::translate("RVCommonAPI", "没有找到邮件程序"),
            QCoreApplication::translate(
                "RVCommonAPI", "这台电脑上没有可以写邮件的程序。欢迎用任何邮箱写信到：\n")
                + address);
    alert->setObjectName(QStringLiteral("noMailProgramAlert"));
    // Adds a button that copies `text` and then shows `done` as its own label. The alert stays
    // open, so the user can copy the address and the mail one after the other.
    const auto addCopy = [alert](const QString &title, const QString &done, const QString &text) {
        QPushButton *copy = alert->addActionKeepingOpen(title, {});
        // The strings are captured by value because the click comes after this function has
        // returned. With the button as context object, the connection ends when the button is
        // destroyed.
        QObject::connect(copy, &QPushButton::clicked, copy, [copy, done, text] {
            QGuiApplication::clipboard()->setText(text);
            copy->setText(done);
        });
    };
    addCopy(QCoreApplication::translate("RVCommonAPI", "复制邮件地址"),
        QCoreApplication::translate("RVCommonAPI", "已复制邮件地址"), address);
    if (!mailText.isEmpty())
        addCopy(QCoreApplication::translate("RVCommonAPI", "复制邮件内容"),
            QCoreApplication::translate("RVCommonAPI", "已复制邮件内容"), mailText);
    alert->addAction(QCoreApplication::translate("RVCommonAPI", "好"),
        kit::AlertController::ActionStyle::Cancel);
    kit::AlertController::present(alert, host);
}

bool RVCommonAPI::sendFeedbackMail(kit::ViewController *host)
{
    // `offerText` keeps its default of false, so when no mail program takes the mail the alert
    // offers just the address.
    return sendEmail(
        KZORLinks::shared().feedbackRecipients, feedbackSubject(), feedbackBody(), host);
}

QString RVCommonAPI::feedbackSubject()
{
    return displayName() + QStringLiteral(" Feedback");
}

QString RVCommonAPI::feedbackBody()
{
    // The first of the four line breaks ends the greeting's line; the other three make the empty
    // lines in which the user can write.
    QString body = QCoreApplication::translate("RVCommonAPI", "欢迎来信，写下你的问题吧")
        + QStringLiteral("\n\n\n\n");
    // The rule is 23 em dashes in a row, setting the user's text apart from the details below.
    body += QString(23, QChar(0x2014));
    body += QCoreApplication::translate("RVCommonAPI", "\n 当前") + displayName()
        + QCoreApplication::translate("RVCommonAPI", "版本：");
    body += appVersion();
    body += QCoreApplication::translate("RVCommonAPI", "， 系统版本：");
    body += systemVersionText();
    body += QCoreApplication::translate("RVCommonAPI", "， 设备信息：");
    body += deviceInfoText();
    return body;
}

QString RVCommonAPI::systemVersionText()
{
    // The narrowing to float matters for the text: std::to_chars writes the fewest digits that
    // lead back to the same value of the given type. As a float 10.15 gives "10.15"; the same
    // float widened to double would show its rounding error in many more digits.
    const auto version = float(systemVersionNumber());
    char digits[32];
    // The fixed format rules out an exponent, and std::to_chars ignores the locale, so the
    // separator is a point everywhere. It writes no terminating zero, hence the length taken from
    // `written.ptr` below.
    const std::to_chars_result written
        = std::to_chars(digits, digits + sizeof digits, version, std::chars_format::fixed);
    QString text
        = QString::fromLatin1(digits, written.ec == std::errc() ? written.ptr - digits : 0);
    // A whole number comes out without a point: 14 gives "14" and becomes "14.0", while "13.4"
    // stays as it is.
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString RVCommonAPI::modelName()
{
    return modelName(machineIdentifier());
}

QString RVCommonAPI::modelName(const QString &identifier)
{
    // The second argument is the fallback for an unknown identifier: "iPhone9,3" gives "iPhone 7",
    // but "aarch64", which has no row, comes back unchanged.
    return deviceNames().value(identifier, identifier);
}

QString RVCommonAPI::deviceInfoText()
{
    // Read once and used for both the lookup and the text below, so the two cannot disagree.
    const QString identifier = machineIdentifier();
    QString name = modelName(identifier);
    // The table's desktop processors stand for a phone simulator; here they are this computer.
    if (name != QLatin1String("Simulator"))
        return name;
    const QString system = QSysInfo::prettyProductName();
    // For "x86_64" the table says "Simulator", so the result is the system's name, a space and
    // "x86_64". A DMI product name without a row has already been returned above as it stands.
    return system.isEmpty() ? identifier : system + u' ' + identifier;
}

void RVCommonAPI::setModelNamePath(const QString &path)
{
    // Takes effect with the next machineIdentifier() call, since nothing read from the file is
    // kept. The setting holds for the whole process, so a test has to pass an empty path to undo
    // it.
    modelNamePath = path;
}

QString RVCommonAPI::machineIdentifier()
{
    QFile product(modelNamePath.isEmpty() ? defaultModelNamePath() : modelNamePath);
    // A file that is missing or may not be read is no error: the code goes on to the machine
    // field.
    if (product.open(QIODevice::ReadOnly)) {
        // At most 256 bytes are read, whatever the path points to. Trimming takes off the line
        // break at the end of the DMI file, with which neither the placeholder check nor the table
        // lookup would match.
        QString name = QString::fromUtf8(product.read(256)).trimmed();
        if (!isPlaceholderModel(name))
            return name;
    }
    // The machine field, every zero byte left out (not only a terminating one).
    QString identifier = kit::Device::machineIdentifier();
    // QString can hold zero characters, and one left inside would make the lookup in the table
    // miss.
    identifier.remove(QChar(0));
    return identifier;
}
