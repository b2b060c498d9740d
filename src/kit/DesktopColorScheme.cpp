// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/DesktopColorScheme.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>

namespace kit {

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settings = QStringLiteral("org.freedesktop.portal.Settings");
const QString group = QStringLiteral("org.freedesktop.appearance");
const QString key = QStringLiteral("color-scheme");

// The window's first frame should already have the desktop's colours, but a portal that is
// slow to start must not hold the launch up: past this, the answer is taken when it comes.
constexpr int firstAnswerTimeout = 150;

// Settings.Read wraps the value in a second variant; ReadOne and the change signal do not.
QVariant unwrapped(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

// Receives the portal's change signal for the watcher, as the whole message: its value is a
// D-Bus variant, unwrapped like the answer to Read.
class PortalSignals : public QObject
{
    Q_OBJECT

public:
    explicit PortalSignals(DesktopColorScheme *watcher) : QObject(watcher), m_watcher(watcher) { }

public slots:
    void settingChanged(const QDBusMessage &message)
    {
        const QVariantList arguments = message.arguments();
        if (arguments.size() == 3 && arguments.at(0).toString() == group
            && arguments.at(1).toString() == key)
            m_watcher->take(arguments.at(2));
    }

private:
    DesktopColorScheme *m_watcher;
};

DesktopColorScheme &DesktopColorScheme::shared()
{
    // Lives as long as the application object; a second application gets a new one.
    static QPointer<DesktopColorScheme> watcher;
    if (!watcher) {
        watcher = new DesktopColorScheme;
        watcher->setParent(QCoreApplication::instance());
    }
    return *watcher;
}

DesktopColorScheme::DesktopColorScheme()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(service, path, settings, QStringLiteral("SettingChanged"), new PortalSignals(this),
        SLOT(settingChanged(QDBusMessage)));

    QDBusMessage read
        = QDBusMessage::createMethodCall(service, path, settings, QStringLiteral("Read"));
    read << group << key;
    const QDBusMessage answer = bus.call(read, QDBus::Block, firstAnswerTimeout);
    if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()) {
        take(answer.arguments().constFirst());
        return;
    }
    if (answer.errorName() != QLatin1String("org.freedesktop.DBus.Error.NoReply"))
        return; // no portal, or one without the setting
    auto *pending = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(
        pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
            const QDBusMessage late = call->reply();
            if (late.type() == QDBusMessage::ReplyMessage && !late.arguments().isEmpty())
                take(late.arguments().constFirst());
            call->deleteLater();
        });
}

std::optional<DesktopColorScheme::Scheme> DesktopColorScheme::scheme() const
{
    return m_scheme;
}

std::optional<bool> DesktopColorScheme::prefersDark() const
{
    if (m_scheme == Scheme::PrefersDark)
        return true;
    if (m_scheme == Scheme::PrefersLight)
        return false;
    return std::nullopt;
}

void DesktopColorScheme::take(const QVariant &value)
{
    const QVariant plain = unwrapped(value);
    bool ok = false;
    const uint number = plain.toUInt(&ok);
    // A value of a type or a number the portal does not define counts as no preference.
    const bool known = ok && plain.typeId() == QMetaType::UInt && number <= 2;
    const Scheme scheme = known ? Scheme(number) : Scheme::NoPreference;
    if (m_scheme == scheme)
        return;
    m_scheme = scheme;
    emit changed();
}

} // namespace kit

#include "DesktopColorScheme.moc"
