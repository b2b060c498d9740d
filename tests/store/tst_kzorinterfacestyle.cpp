// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "store/KZORInterfaceStyle.h"

#include "kit/Contrast.h"
#include "kit/Device.h"
#include "store/KZORConstants.h"
#include "store/KZORUserDefaults.h"

#include "support/StoreFixture.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QtTest/QtTest>

namespace {

// Checks how the chosen appearance (dark, light or follow the system) reaches the widgets. Most
// tests open a store from a StoreFixture, show a window and call applyAppearance(), then look at
// palettes, the settings file or painted pixels; a palette reader can play the part of the
// desktop. The look belongs to the whole process, so cleanup() puts reader, device overrides and
// look back after each run.
bool showsDark(const QWidget &widget)
{
    return KZORInterfaceStyle::isDark(widget.palette());
}

} // namespace

// The stored appearance given to the widgets: KZORInterfaceStyle::applyAppearance() and the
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
    void followingSystemTracksDesktopChanges();
    void systemPaletteIsThePlatformsNotOurs();
    void contrastRatio_knownPairs_data();
    void contrastRatio_knownPairs();
    void textRoles_readableOnTheirSurfaces_data();
    void textRoles_readableOnTheirSurfaces();
    void readableOn_codeColoursOnEverySurface_data();
    void readableOn_codeColoursOnEverySurface();
};

void TestKZORInterfaceStyle::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestKZORInterfaceStyle::cleanup()
{
    // One test's reader refers to a local variable of that test, so it has to go before the system
    // palette is asked for again. Without a reader the platform's own palette counts.
    KZORInterfaceStyle::setSystemPaletteReader({});
    // A toolkit version left at 12.4 would make applyAppearance() do nothing in the tests that
    // follow.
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
    KZORInterfaceStyle::applyAppearance(store, appearance);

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
    KZORInterfaceStyle::applyAppearance(store, KZORAppearance::darkStyle);
    QVERIFY(!KZORInterfaceStyle::isDark(QApplication::palette()));
    QCOMPARE(store.appAppearance(), KZORAppearance::darkStyle);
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
    KZORInterfaceStyle::applyAppearance(store, KZORAppearance::followSystem);
    QVERIFY(!showsDark(window));

    // The desktop turns dark; the platform tells every window.
    desktopIsDark = true;
    QEvent themeChange(QEvent::ThemeChange);
    QCoreApplication::sendEvent(&window, &themeChange);
    QTRY_VERIFY(showsDark(window));

    // A fixed choice no longer follows.
    KZORInterfaceStyle::applyAppearance(store, KZORAppearance::lightStyle);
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
    KZORInterfaceStyle::applyAppearance(fixture.open(), KZORAppearance::followSystem);
    QVERIFY(!showsDark(window));
}

void TestKZORInterfaceStyle::contrastRatio_knownPairs_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    QTest::addRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::addRow("white on black, either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::addRow("the same colour") << QColor(120, 30, 200) << QColor(120, 30, 200) << 1.0;
    // The grey the guidelines name as just short of 4.5 on white, and pale secondary text.
    QTest::addRow("#777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::addRow("#C4C4C6 on white") << QColor(0xc4, 0xc4, 0xc6) << QColor(Qt::white) << 1.74;
}

void TestKZORInterfaceStyle::contrastRatio_knownPairs()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(kit::contrastRatio(first, second) - ratio) < 0.01,
        qPrintable(QString::number(kit::contrastRatio(first, second))));
}

void TestKZORInterfaceStyle::textRoles_readableOnTheirSurfaces_data()
{
    QTest::addColumn<KZORAppearance>("appearance");
    QTest::addColumn<QPalette::ColorRole>("text");
    QTest::addColumn<QPalette::ColorRole>("surface");
    struct Pair
    {
        const char *name;
        QPalette::ColorRole text;
        QPalette::ColorRole surface;
    };
    // Every text colour of the palettes on each surface it is drawn on. Secondary text (the
    // placeholder role) carries instructions, counts and subtitles on pages and in lists.
    const Pair pairs[] = {
        { "text on window", QPalette::WindowText, QPalette::Window },
        { "text on base", QPalette::Text, QPalette::Base },
        { "text on alternate base", QPalette::Text, QPalette::AlternateBase },
        { "secondary on window", QPalette::PlaceholderText, QPalette::Window },
        { "secondary on base", QPalette::PlaceholderText, QPalette::Base },
        { "secondary on alternate base", QPalette::PlaceholderText, QPalette::AlternateBase },
        { "secondary on button", QPalette::PlaceholderText, QPalette::Button },
        { "button text", QPalette::ButtonText, QPalette::Button },
        { "link on base", QPalette::Link, QPalette::Base },
        { "link on window", QPalette::Link, QPalette::Window },
        { "visited link on base", QPalette::LinkVisited, QPalette::Base },
        { "visited link on window", QPalette::LinkVisited, QPalette::Window },
        { "tool tip", QPalette::ToolTipText, QPalette::ToolTipBase },
    };
    for (KZORAppearance appearance : { KZORAppearance::lightStyle, KZORAppearance::darkStyle }) {
        for (const Pair &pair : pairs)
            QTest::addRow(
                "%s, %s", appearance == KZORAppearance::darkStyle ? "dark" : "light", pair.name)
                << appearance << pair.text << pair.surface;
    }
}

void TestKZORInterfaceStyle::textRoles_readableOnTheirSurfaces()
{
    QFETCH(KZORAppearance, appearance);
    QFETCH(QPalette::ColorRole, text);
    QFETCH(QPalette::ColorRole, surface);
    QWidget window;
    auto *label = new QLabel(QStringLiteral("按任意键继续"), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KZORInterfaceStyle::apply(appearance);
    // The colours as a shown widget gets them, in the active window and in another one.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        const QColor ink = label->palette().color(group, text);
        const QColor ground = label->palette().color(group, surface);
        // Seen as painted: a colour with transparency is read over its surface.
        QCOMPARE(ink.alpha(), 255);
        const double ratio = kit::contrastRatio(ink, ground);
        QVERIFY2(ratio >= 4.5,
            qPrintable(QStringLiteral("%1 on %2: %3:1")
                           .arg(ink.name(), ground.name(), QString::number(ratio, 'f', 2))));
    }
}

void TestKZORInterfaceStyle::readableOn_codeColoursOnEverySurface_data()
{
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("surface");
    for (const bool dark : { false, true }) {
        const QPalette palette
            = dark ? KZORInterfaceStyle::darkPalette() : KZORInterfaceStyle::lightPalette();
        for (int code = 0; code < 4; ++code) {
            for (QPalette::ColorRole role : { QPalette::Window, QPalette::Base })
                QTest::addRow("%s, code colour %d on %s", dark ? "dark" : "light", code + 1,
                    role == QPalette::Window ? "window" : "base")
                    << codeColor(code) << palette.color(role);
        }
    }
}

void TestKZORInterfaceStyle::readableOn_codeColoursOnEverySurface()
{
    QFETCH(QColor, ink);
    QFETCH(QColor, surface);
    const QColor readable = kit::readableOn(ink, surface);
    QVERIFY2(kit::contrastRatio(readable, surface) >= 4.5,
        qPrintable(readable.name() + QStringLiteral(" on ") + surface.name()));
    // A colour that reads already is kept; one that does not keeps its hue.
    if (kit::contrastRatio(ink, surface) >= 4.5)
        QCOMPARE(readable, ink);
    else
        QVERIFY2(qAbs(readable.hsvHue() - ink.hsvHue()) <= 2 || readable.hsvSaturation() < 20,
            qPrintable(readable.name() + QStringLiteral(" from ") + ink.name()));
}

QTEST_MAIN(TestKZORInterfaceStyle)
#include "tst_kzorinterfacestyle.moc"
