// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// "Follow the system" with the desktop portal's colour scheme: a bus of the test's own, with a
// stand-in portal in a process of its own, before anything in this process uses a session bus.
#include "kit/DesktopColorScheme.h"
#include "store/KZORInterfaceStyle.h"
#include "store/KZORUserDefaults.h"

#include "support/StoreFixture.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QtTest/QtTest>

namespace {

// Whether `widget` is drawn dark: the colour of its background as it appears on screen.
bool drawnDark(QWidget &widget)
{
    const QImage picture = widget.grab().toImage();
    return QColor(picture.pixel(picture.width() / 2, picture.height() - 2)).lightness() < 100;
}

} // namespace

class TestDesktopPortal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void followSystem_followsPortalScheme_data();
    void followSystem_followsPortalScheme();
    void fixedAppearance_ignoresPortal();

private:
    void tellPortal(const QByteArray &command);

    QProcess m_bus;
    QProcess m_portal;
};

void TestDesktopPortal::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The platform theme's palette says light throughout, so that only the portal turns dark.
    KZORInterfaceStyle::setSystemPaletteReader([] { return KZORInterfaceStyle::lightPalette(); });

    m_bus.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--session"), QStringLiteral("--nofork"),
            QStringLiteral("--print-address=1") });
    QVERIFY2(m_bus.waitForStarted(), "dbus-daemon is not installed");
    QTRY_VERIFY(m_bus.canReadLine());
    const QByteArray address = m_bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    m_portal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_portal.start(QStringLiteral(QELVO_BIN_DIR "/fakeportal"), {});
    QVERIFY(m_portal.waitForStarted());
    QTRY_VERIFY(m_portal.canReadLine());
    QCOMPARE(m_portal.readLine(), QByteArray("ready\n"));
}

void TestDesktopPortal::cleanupTestCase()
{
    for (QProcess *process : { &m_portal, &m_bus }) {
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished();
    }
}

void TestDesktopPortal::tellPortal(const QByteArray &command)
{
    m_portal.write(command + '\n');
    QTRY_VERIFY(m_portal.canReadLine());
    QCOMPARE(m_portal.readLine(), QByteArray("changed\n"));
}

void TestDesktopPortal::followSystem_followsPortalScheme_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("dark");
    // In order, each from the state the one before left.
    QTest::addRow("light") << QByteArray("uint 2") << false;
    QTest::addRow("dark again") << QByteArray("uint 1") << true;
    QTest::addRow("no preference: the platform's palette") << QByteArray("uint 0") << false;
    QTest::addRow("dark after no preference") << QByteArray("uint 1") << true;
    QTest::addRow("a value the portal does not define") << QByteArray("uint 7") << false;
    QTest::addRow("dark once more") << QByteArray("uint 1") << true;
    QTest::addRow("a string") << QByteArray("string dark") << false;
}

void TestDesktopPortal::followSystem_followsPortalScheme()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, dark);

    StoreFixture fixture;
    KZORUserDefaults &store = fixture.open();
    QLabel window(QStringLiteral("五笔"));
    window.resize(200, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KZORInterfaceStyle::applyAppearance(store, KZORAppearance::followSystem);
    if (QTest::currentDataTag() == QByteArrayLiteral("light")) {
        // The portal starts out dark: the first look already asks it.
        QCOMPARE(kit::DesktopColorScheme::shared().prefersDark(), std::optional<bool>(true));
        QVERIFY(drawnDark(window));
    }

    tellPortal(command);
    QTRY_COMPARE(drawnDark(window), dark);
    QCOMPARE(KZORInterfaceStyle::isDark(QApplication::palette()), dark);
}

void TestDesktopPortal::fixedAppearance_ignoresPortal()
{
    StoreFixture fixture;
    KZORUserDefaults &store = fixture.open();
    QLabel window(QStringLiteral("五笔"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KZORInterfaceStyle::applyAppearance(store, KZORAppearance::lightStyle);
    tellPortal("uint 1");
    QTRY_COMPARE(kit::DesktopColorScheme::shared().prefersDark(), std::optional<bool>(true));
    QVERIFY(!drawnDark(window));

    // Following the system again takes the portal's dark at once.
    KZORInterfaceStyle::applyAppearance(store, KZORAppearance::followSystem);
    QVERIFY(drawnDark(window));
}

QTEST_MAIN(TestDesktopPortal)
#include "tst_desktopportal.moc"
