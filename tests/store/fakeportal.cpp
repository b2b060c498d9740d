// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// A stand-in for the desktop portal's settings on the session bus, for the appearance tests.
// It answers org.freedesktop.portal.Settings.Read for org.freedesktop.appearance color-scheme
// and, for each line on standard input, changes the value and announces it as the portal does:
//   uint N      the scheme N (0 no preference, 1 dark, 2 light)
//   string S    a value of the wrong type
// It prints "ready" once it holds the portal's name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSocketNotifier>

#include <cstdio>
#include <iostream>
#include <string>

class Settings : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QVariant value = QVariant::fromValue(uint(1));

    void change(const QVariant &newValue)
    {
        value = newValue;
        emit SettingChanged(QStringLiteral("org.freedesktop.appearance"),
            QStringLiteral("color-scheme"), QDBusVariant(value));
    }

public slots:
    // The portal wraps the value in a second variant here.
    QDBusVariant Read(const QString &group, const QString &key)
    {
        if (group != QStringLiteral("org.freedesktop.appearance")
            || key != QStringLiteral("color-scheme")) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                QStringLiteral("Requested setting not found"));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(value)));
    }

signals:
    void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Settings settings;
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &settings,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
        || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fputs("cannot take the portal's name\n", stderr);
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            QCoreApplication::quit();
            return;
        }
        const QString command = QString::fromStdString(line);
        if (command.startsWith(QStringLiteral("uint ")))
            settings.change(QVariant::fromValue(command.mid(5).toUInt()));
        else if (command.startsWith(QStringLiteral("string ")))
            settings.change(command.mid(7));
        std::puts("changed");
        std::fflush(stdout);
    });
    return QCoreApplication::exec();
}

#include "fakeportal.moc"
