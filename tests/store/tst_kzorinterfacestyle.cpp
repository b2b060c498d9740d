// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "store/KZORInterfaceStyle.h"

#include "kit/Device.h"
#include "store/KZORUserDefaults.h"

#include "support/StoreFixture.h"

#include <QApplication>
#include <QListWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QtTest/QtTest>

namespace {

bool showsDark(const QWidget &widget)
{
    return KZORInterfaceStyle::isDark(widget.palette());
}

} // namespace

// The stored appearance given to the widgets: KZORUserDefaults::applyAppearance() and the
// palettes it applies.
class TestKZORInterfaceStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void applyAppearance_data();
    void applyAppearance();
    void applyAppearanceWithoutWindowOnlyStores();
    void applyAppearanceNeedsToolkitStyles();
    void followingSystemTracksDesktopChanges();
    void systemPaletteIsThePlatformsNotOurs();
};

void TestKZORInterfaceStyle::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestKZORInterfaceStyle::cleanup()
{
    KZORInterfaceStyle::setSystemPaletteReader({});
    kit::Device::resetOverrides();
    // A fixed look stops any following of the desktop into the next test.
    KZORInterfaceStyle::apply(KZORAppearance::lightStyle);
}

void TestKZORInterfaceStyle::applyAppearance_data()
{
    QTest::addColumn<KZORAppearance>("appearance");
    QTest::addColumn<bool>("systemIsDark");
    QTest::addColumn<bool>("dark");

    QTest::addRow("dark") << KZORAppearance::darkStyle << false << true;
    QTest::addRow("light on a dark desktop") << KZORAppearance::lightStyle << true << false;
    QTest::addRow("follow a dark desktop") << KZORAppearance::followSystem << true << true;
    QTest::addRow("follow a light desktop") << KZORAppearance::followSystem << false << false;
}

void TestKZORInterfaceStyle::applyAppearance()
{
    QFETCH(KZORAppearance, appearance);
    QFETCH(bool, systemIsDark);
    QFETCH(bool, dark);

    KZORInterfaceStyle::setSystemPaletteReader([systemIsDark] {
        return systemIsDark ? KZORInterfaceStyle::darkPalette()
                            : KZORInterfaceStyle::lightPalette();
    });
    StoreFixture fixture;
    KZORUserDefaults &store = fixture.open();
    QWidget window;
    auto *list = new QListWidget(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Start from the opposite look, so that every row has to change something.
    KZORInterfaceStyle::apply(dark ? KZORAppearance::lightStyle : KZORAppearance::darkStyle);
    store.applyAppearance(appearance);

    QCOMPARE(showsDark(window), dark);
    QCOMPARE(KZORInterfaceStyle::isDark(list->palette()), dark);
    QCOMPARE(QApplication::style()->name(), "fusion");
    QCOMPARE(store.appAppearance(), appearance);
    QCOMPARE(StoreFixture::readObject(fixture.settingsPath()).value("KZORAppAppearanceKey"),
        QJsonValue(rawValue(appearance)));
    // What a user sees: the window's background is painted dark or light.
    const QImage shot = window.grab().toImage();
    QCOMPARE(shot.pixelColor(shot.width() - 1, shot.height() - 1).lightness() < 128, dark);
}

void TestKZORInterfaceStyle::applyAppearanceWithoutWindowOnlyStores()
{
    StoreFixture fixture;
    KZORUserDefaults &store = fixture.open();
    KZORInterfaceStyle::apply(KZORAppearance::lightStyle);
    store.applyAppearance(KZORAppearance::darkStyle);
    QVERIFY(!KZORInterfaceStyle::isDark(QApplication::palette()));
    QCOMPARE(store.appAppearance(), KZORAppearance::darkStyle);
}

void TestKZORInterfaceStyle::applyAppearanceNeedsToolkitStyles()
{
    kit::Device::setToolkitVersionOverride(12.4);
    StoreFixture fixture;
    KZORUserDefaults &store = fixture.open();
    QWidget window;
    window.show();
    KZORInterfaceStyle::apply(KZORAppearance::lightStyle);
    store.applyAppearance(KZORAppearance::darkStyle);
    QVERIFY(!showsDark(window));
    QVERIFY(!QFile::exists(fixture.settingsPath()));
}

void TestKZORInterfaceStyle::followingSystemTracksDesktopChanges()
{
    bool desktopIsDark = false;
    KZORInterfaceStyle::setSystemPaletteReader([&desktopIsDark] {
        return desktopIsDark ? KZORInterfaceStyle::darkPalette()
                             : KZORInterfaceStyle::lightPalette();
    });
    StoreFixture fixture;
    KZORUserDefaults &store = fixture.open();
    QWidget window;
    window.show();
    store.applyAppearance(KZORAppearance::followSystem);
    QVERIFY(!showsDark(window));

    // The desktop turns dark; the platform tells every window.
    desktopIsDark = true;
    QEvent themeChange(QEvent::ThemeChange);
    QCoreApplication::sendEvent(&window, &themeChange);
    QTRY_VERIFY(showsDark(window));

    // A fixed choice no longer follows.
    store.applyAppearance(KZORAppearance::lightStyle);
    QCoreApplication::sendEvent(&window, &themeChange);
    // Following looks once the event loop comes round; a timer started after the event fires
    // after that look would have.
    bool cameRound = false;
    QTimer::singleShot(0, &window, [&cameRound] { cameRound = true; });
    QTRY_VERIFY(cameRound);
    QVERIFY(!showsDark(window));
}

// The offscreen platform's own palette is light; our dark palette must not hide it.
void TestKZORInterfaceStyle::systemPaletteIsThePlatformsNotOurs()
{
    KZORInterfaceStyle::apply(KZORAppearance::darkStyle);
    QVERIFY(KZORInterfaceStyle::isDark(QApplication::palette()));
    QVERIFY(!KZORInterfaceStyle::isDark(KZORInterfaceStyle::systemPalette()));

    QWidget window;
    window.show();
    StoreFixture fixture;
    fixture.open().applyAppearance(KZORAppearance::followSystem);
    QVERIFY(!showsDark(window));
}

QTEST_MAIN(TestKZORInterfaceStyle)
#include "tst_kzorinterfacestyle.moc"
