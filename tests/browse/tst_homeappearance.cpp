// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "browse/KZORVersionHomeViewController.h"

#include "kit/Window.h"
#include "store/KZORInterfaceStyle.h"
#include "store/KZORUserDefaults.h"

#include "support/StoreFixture.h"

#include <QStandardPaths>
#include <QtTest/QtTest>

// The home screen that loads first gives the window the appearance stored in the preferences.
class TestHomeAppearance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void homeScreenAppliesStoredAppearanceOnLoad();
};

void TestHomeAppearance::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestHomeAppearance::cleanup()
{
    // The fixture is local to the test and gone by now, so the shared pointer to its store must be
    // dropped.
    KZORUserDefaults::setShared(nullptr);
    KZORInterfaceStyle::apply(KZORAppearance::lightStyle);
}

void TestHomeAppearance::homeScreenAppliesStoredAppearanceOnLoad()
{
    StoreFixture fixture;
    // The setting is written before open(), so the store finds it when it reads the file.
    QVERIFY(
        StoreFixture::write(fixture.settingsPath(), R"({"KZORAppAppearanceKey": "DarkStyle"})"));
    KZORUserDefaults::setShared(&fixture.open());
    // Starting from light means the dark palette checked below can only come from the home screen
    // loading.
    KZORInterfaceStyle::apply(KZORAppearance::lightStyle);

    // Declared after the fixture, the window is destroyed first, while the store still exists.
    kit::Window window;
    window.setRootViewController(new KZOR86WordViewController);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(KZORInterfaceStyle::isDark(window.palette()));
    // Applying light above must not have overwritten the stored choice.
    QCOMPARE(fixture.store().appAppearance(), KZORAppearance::darkStyle);
}

QTEST_MAIN(TestHomeAppearance)
#include "tst_homeappearance.moc"
