// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "app/WindowState.h"
#include "kit/TabBarController.h"
#include "kit/UserDefaults.h"
#include "kit/Window.h"
#include "store/KZORUserDefaults.h"

#include "support/BundleFixture.h"
#include "support/PrivateHome.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Checks that a window's geometry and selected tab carry over from one launch to the next, and
// that stored values of the wrong form are passed over. The cases inside this process fill a
// kit::UserDefaults on a file in a shared temporary folder, build a window with MainInterface and
// hand both to launch(), which applies geometry before showing and the tab after. The last case
// runs the real program and reads the preferences it leaves. initTestCase() prepares the bundle
// and the delegate before any window is made.
kit::TabBarController *tabsOf(kit::Window *window)
{
    return qobject_cast<kit::TabBarController *>(window->rootViewController());
}

// Shows `window` as the program does at launch: the stored tab once the first screen has had
// its first appearance.
void launch(kit::Window *window, const kit::UserDefaults &defaults)
{
    WindowState::restoreGeometry(window, defaults);
    window->show();
    // The zero timer fires once events are processed, inside the wait below. It holds `defaults`
    // by reference, so the caller's object must outlive that wait; a destroyed window cancels it.
    QTimer::singleShot(
        0, window, [window, &defaults] { WindowState::selectStoredTab(window, defaults); });
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The first screen's tab switch and the stored tab's both come within the next rounds.
    QTest::qWait(50);
}

} // namespace

class TestWindowState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void geometry_comesBackAtNextLaunch();
    void malformedGeometry_keepsTheWindowAsMade_data();
    void malformedGeometry_keepsTheWindowAsMade();
    void storedTab_selectedAtLaunch_data();
    void storedTab_selectedAtLaunch();
    void program_storesItsWindowWhenItQuits();

private:
    std::unique_ptr<BundleFixture> m_emptyBundle;
    QTemporaryDir m_dir;
};

void TestWindowState::initTestCase()
{
    // Test mode comes before the delegate starts, so standard paths already lead to the test
    // locations by then.
    QStandardPaths::setTestModeEnabled(true);
    qunsetenv("QELVO_CLOUD_DIR");
    QVERIFY(m_dir.isValid());
    m_emptyBundle = std::make_unique<BundleFixture>();
    AppDelegate delegate;
    QVERIFY(delegate.applicationDidFinishLaunching());
}

void TestWindowState::geometry_comesBackAtNextLaunch()
{
    const QString file = m_dir.filePath(QStringLiteral("geometry.json"));
    {
        // This scope ends the first launch: its window and defaults are destroyed before the same
        // file is opened again.
        kit::UserDefaults defaults(file);
        std::unique_ptr<kit::Window> window(MainInterface::makeWindow());
        launch(window.get(), defaults);
        window->setGeometry(QRect(QPoint(60, 40), QSize(720, 640)));
        // A window system may apply a resize late, so the size is awaited before save() records
        // it.
        QTRY_COMPARE(window->size(), QSize(720, 640));
        tabsOf(window.get())->setSelectedIndex(3);
        WindowState::save(window.get(), defaults);
    }
    // The next launch reads the file anew.
    kit::UserDefaults defaults(file);
    std::unique_ptr<kit::Window> window(MainInterface::makeWindow());
    // If a new window already had this size, the comparison after launch would pass without
    // restoring anything.
    QVERIFY(window->size() != QSize(720, 640));
    launch(window.get(), defaults);
    QCOMPARE(window->size(), QSize(720, 640));
    QCOMPARE(window->geometry().topLeft(), QPoint(60, 40));
    QCOMPARE(tabsOf(window.get())->selectedIndex(), 3);
    QVERIFY(tabsOf(window.get())->selectedViewController()->isVisible());
}

void TestWindowState::malformedGeometry_keepsTheWindowAsMade_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addRow("not base 64") << QVariant(QStringLiteral("%%% not base 64 %%%"));
    QTest::addRow("base 64 of nonsense") << QVariant(QStringLiteral("bm9uc2Vuc2U="));
    QTest::addRow("empty") << QVariant(QString());
    QTest::addRow("a number") << QVariant(12.0);
}

void TestWindowState::malformedGeometry_keepsTheWindowAsMade()
{
    QFETCH(QVariant, stored);
    kit::UserDefaults defaults(m_dir.filePath(QStringLiteral("malformed.json")));
    defaults.setObject(stored, QLatin1String(WindowState::geometryKey));
    // Never launched, so it gives the reference size that unusable geometry must leave unchanged.
    std::unique_ptr<kit::Window> made(MainInterface::makeWindow());
    std::unique_ptr<kit::Window> window(MainInterface::makeWindow());
    launch(window.get(), defaults);
    QCOMPARE(window->size(), made->size());
}

void TestWindowState::storedTab_selectedAtLaunch_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("default86");
    QTest::addColumn<int>("expected");

    QTest::addRow("nothing stored, 86") << QVariant() << true << 0;
    QTest::addRow("nothing stored, 98 default") << QVariant() << false << 1;
    // A stored 0 does not hold against the 98 default, which still ends on tab 1, whereas a stored
    // 2 below stays.
    QTest::addRow("86 tab stored, 98 default") << QVariant(0.0) << false << 1;
    QTest::addRow("98 tab stored, 86 default") << QVariant(1.0) << true << 1;
    QTest::addRow("learning tab, 98 default") << QVariant(2.0) << false << 2;
    QTest::addRow("me tab") << QVariant(3.0) << true << 3;
    QTest::addRow("past the last tab") << QVariant(4.0) << true << 0;
    QTest::addRow("negative") << QVariant(-1.0) << true << 0;
    // Only whole numbers from 0 to 3 select a tab: 2.5 becomes neither 2 nor 3, and the text "2"
    // and a boolean are not converted, so these rows expect 0.
    QTest::addRow("fraction") << QVariant(2.5) << true << 0;
    QTest::addRow("a string") << QVariant(QStringLiteral("2")) << true << 0;
    QTest::addRow("a boolean") << QVariant(true) << true << 0;
}

void TestWindowState::storedTab_selectedAtLaunch()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, default86);
    QFETCH(int, expected);

    // The version is set before launch because it decides the tab when no usable one is stored.
    KZORUserDefaults::shared().saveValue(default86, KZORUserDefaults::wubiVersionKey());
    kit::UserDefaults defaults(m_dir.filePath(QStringLiteral("tab.json")));
    defaults.setObject(stored, QLatin1String(WindowState::selectedTabKey));
    std::unique_ptr<kit::Window> window(MainInterface::makeWindow());
    launch(window.get(), defaults);
    kit::TabBarController *tabs = tabsOf(window.get());
    QTRY_COMPARE(tabs->selectedIndex(), expected);
    QVERIFY(tabs->selectedViewController()->isVisible());
    // The bar's button is checked as well as the index, so the two cannot drift apart unnoticed.
    QVERIFY(tabs->tabBar()->button(expected)->isChecked());
    KZORUserDefaults::shared().saveValue(QVariant(), KZORUserDefaults::wubiVersionKey());
}

void TestWindowState::program_storesItsWindowWhenItQuits()
{
    PrivateHome home;
    QProcess program;
    program.setProcessEnvironment(home.environment());
    program.start(
        QStringLiteral(QELVO_BIN_DIR "/qelvo"), { QStringLiteral("--quit-after-first-paint") });
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    QFile file(home.preferencesPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    QVERIFY(!stored.value(QLatin1String(WindowState::geometryKey)).toString().isEmpty());
    // The fallback of -1 makes a missing or non-numeric entry fail here; the usual fallback of 0
    // would look like the first tab.
    QCOMPARE(stored.value(QLatin1String(WindowState::selectedTabKey)).toDouble(-1), 0.0);
}

QTEST_MAIN(TestWindowState)
#include "tst_windowstate.moc"
