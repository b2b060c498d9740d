// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "store/KZORConstants.h"

#include "kit/Device.h"

#include <QApplication>
#include <QMarginsF>
#include <QtTest/QtTest>

using kit::Device;
using kit::InterfaceIdiom;
using kit::InterfaceOrientation;

// Checks the colours and the device-dependent constants and helpers against a simulated device.
// Tests set overrides on kit::Device for idiom, screen size, system version or orientation, then
// call the free functions and compare the results with the rows from the _data methods. Several of
// those functions keep the first value they read, so an override has to come before the first
// read. For the same reason init() and cleanup() forget the kept values around each run, a single
// data row counting as a run.
class TestKZORConstants : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void colors_data();
    void colors();
    void codeColorByIndex_data();
    void codeColorByIndex();
    void deviceFlagsAndMetrics_data();
    void deviceFlagsAndMetrics();
    void valuesAreKeptFromTheirFirstRead();
    void systemVersionNumber_data();
    void systemVersionNumber();
    void screenWidthDivided_data();
    void screenWidthDivided();
    void currentKeyWindow_data();
    void currentKeyWindow();
    void noWindowMeansNoKeyWindow();
};

void TestKZORConstants::init()
{
    // A value kept from the previous row would otherwise answer for this row's device.
    resetSharedConstants();
}

void TestKZORConstants::cleanup()
{
    // The overrides go before the kept values do, so that a read after this starts from the real
    // device.
    Device::resetOverrides();
    resetSharedConstants();
}

void TestKZORConstants::colors_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QList<float>>("components");
    QTest::addRow("theme") << themeColor() << QList<float> { 0.979f, 0.322f, 0.0f };
    QTest::addRow("code 1") << codeColor1() << QList<float> { 0.255f, 0.698f, 0.984f };
    QTest::addRow("code 2") << codeColor2() << QList<float> { 0.302f, 0.751f, 0.337f };
    QTest::addRow("code 3") << codeColor3() << QList<float> { 0.784f, 0.212f, 0.153f };
    QTest::addRow("code 4") << codeColor4() << QList<float> { 0.512f, 0.572f, 0.63f };
}

void TestKZORConstants::colors()
{
    QFETCH(QColor, color);
    QFETCH(QList<float>, components);
    // QColor keeps 16 bits a component.
    const float step = 1.0f / 65535;
    // The comparison needs this tolerance: 0.979 is 64158.765 steps of 65535, and only whole steps
    // are stored, so the component comes back slightly off the number in the table.
    QVERIFY(qAbs(color.redF() - components[0]) <= step);
    QVERIFY(qAbs(color.greenF() - components[1]) <= step);
    QVERIFY(qAbs(color.blueF() - components[2]) <= step);
    // Full opacity is exactly 65535 of 65535 steps, so it needs no tolerance.
    QCOMPARE(color.alphaF(), 1.0f);
}

void TestKZORConstants::codeColorByIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("expected");
    // An index outside 0 to 3 takes the nearest colour rather than failing: -1 gives the first and
    // 4, in the last row, the fourth.
    QTest::addRow("below range") << -1 << codeColor1();
    QTest::addRow("first") << 0 << codeColor1();
    QTest::addRow("second") << 1 << codeColor2();
    QTest::addRow("third") << 2 << codeColor3();
    QTest::addRow("fourth") << 3 << codeColor4();
    QTest::addRow("fifth code") << 4 << codeColor4();
}

void TestKZORConstants::codeColorByIndex()
{
    QFETCH(int, index);
    QFETCH(QColor, expected);
    QCOMPARE(codeColor(index), expected);
}

// Each row is a device: its idiom, screen, system version and the key window's safe area.
void TestKZORConstants::deviceFlagsAndMetrics_data()
{
    QTest::addColumn<InterfaceIdiom>("idiom");
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QVariant>("insets");
    QTest::addColumn<bool>("pad");
    QTest::addColumn<bool>("smallPhone");
    QTest::addColumn<bool>("homeIndicator");

    // QMarginsF takes left, top, right, bottom, so the 34 is the bottom inset and the 44 the top
    // one.
    const QVariant bottom34 = QVariant::fromValue(QMarginsF(0, 44, 0, 34));
    // Insets that are present but zero, unlike the invalid QVariant() in some rows, which stands
    // for a window without the property.
    const QVariant none = QVariant::fromValue(QMarginsF());
    QTest::addRow("desktop") << InterfaceIdiom::pad << QSizeF(1920, 1080) << "12" << QVariant()
                             << true << false << false;
    // The bottom inset alone does not make a home indicator: on a tablet the answer stays false.
    QTest::addRow("tablet with insets") << InterfaceIdiom::pad << QSizeF(1024, 1366) << "16.1"
                                        << bottom34 << true << false << false;
    // The limit for a small phone is inclusive: 568 still counts and 569 in the next row does not.
    QTest::addRow("small phone 568")
        << InterfaceIdiom::phone << QSizeF(320, 568) << "12.4" << none << false << true << false;
    QTest::addRow("phone 569") << InterfaceIdiom::phone << QSizeF(320, 569) << "12.4" << none
                               << false << false << false;
    // The longer side decides, not the height: 568 by 320 is as small as 320 by 568.
    QTest::addRow("small phone landscape")
        << InterfaceIdiom::phone << QSizeF(568, 320) << "12.4" << none << false << true << false;
    QTest::addRow("phone with home indicator") << InterfaceIdiom::phone << QSizeF(375, 812)
                                               << "13.4.1" << bottom34 << false << false << true;
    // Insets given as whole-number QMargins must be understood as well as QMarginsF.
    QTest::addRow("integer insets")
        << InterfaceIdiom::phone << QSizeF(375, 812) << "13"
        << QVariant::fromValue(QMargins(0, 44, 0, 34)) << false << false << true;
    // The same screen and insets as the home indicator row; only the system version, below 11,
    // turns the answer to false.
    QTest::addRow("phone on system 10") << InterfaceIdiom::phone << QSizeF(375, 812) << "10.3"
                                        << bottom34 << false << false << false;
    // A string cannot be read as margins and counts as no insets, even though it spells a number.
    QTest::addRow("unreadable insets") << InterfaceIdiom::phone << QSizeF(375, 812) << "13"
                                       << QVariant("34") << false << false << false;
    QTest::addRow("no insets property") << InterfaceIdiom::phone << QSizeF(375, 812) << "13"
                                        << QVariant() << false << false << false;
}

void TestKZORConstants::deviceFlagsAndMetrics()
{
    QFETCH(InterfaceIdiom, idiom);
    QFETCH(QSizeF, screen);
    QFETCH(QString, system);
    QFETCH(QVariant, insets);
    QFETCH(bool, pad);
    QFETCH(bool, smallPhone);
    QFETCH(bool, homeIndicator);

    Device::setInterfaceIdiomOverride(idiom);
    Device::setMainScreenSizeOverride(screen);
    Device::setSystemVersionOverride(system);
    QWidget window;
    // Setting an invalid variant leaves the window without the property, which is what the rows
    // with QVariant() need.
    window.setProperty("safeAreaInsets", insets);
    window.show();
    QApplication::setActiveWindow(&window);
    // The safe area is looked up on the key window, so this window has to be active before the
    // first read below; a value read earlier would be kept.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QCOMPARE(isPad(), pad);
    QCOMPARE(isSmallPhone(), smallPhone);
    QCOMPARE(hasHomeIndicator(), homeIndicator);
    QCOMPARE(navigationBarHeight(), homeIndicator ? 68.0 : 40.0);
    QCOMPARE(bottomSafeHeight(), homeIndicator ? 34.0 : 0.0);
    QCOMPARE(statusBarHeight(), 20.0);
    QCOMPARE(titleStripHeight(), 40.0);
    QCOMPARE(screenWidth(), screen.width());
    QCOMPARE(screenHeight(), screen.height());
    QCOMPARE(screenMaxLength(), std::max(screen.width(), screen.height()));
}

// Each value is kept on its own from its own first read, not as one snapshot of the device.
// Reading screenWidth() pins 1024, while screenMaxLength() is first asked after the change and
// takes 800 from 800 by 600. In the last check a kept width would give 1024 / 8 = 128 instead of
// 100.
void TestKZORConstants::valuesAreKeptFromTheirFirstRead()
{
    Device::setMainScreenSizeOverride(QSizeF(1024, 768));
    Device::setInterfaceIdiomOverride(InterfaceIdiom::pad);
    QCOMPARE(screenWidth(), 1024.0);
    QVERIFY(isPad());

    // The window is resized, the device turns out otherwise: the values stay.
    Device::setMainScreenSizeOverride(QSizeF(800, 600));
    Device::setInterfaceIdiomOverride(InterfaceIdiom::phone);
    QCOMPARE(screenWidth(), 1024.0);
    QCOMPARE(screenMaxLength(), 800.0); // first read now
    QVERIFY(isPad());
    // The helper asks each time.
    QCOMPARE(::screenWidthDivided(8), 100.0);
}

void TestKZORConstants::systemVersionNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<bool>("system11");
    // Only the first two parts count: 13.4.1 becomes 13.4.
    QTest::addRow("three parts") << "13.4.1" << 13.4 << true;
    QTest::addRow("one part") << "14" << 14.0 << true;
    // Both digits after the point are kept, giving 10.15 and not 10.1, and the number is still
    // below 11.
    QTest::addRow("two digits after the point") << "10.15" << 10.15 << false;
    QTest::addRow("exactly 11") << "11.0" << 11.0 << true;
    // Reading stops where the number ends, so the text after it does no harm.
    QTest::addRow("with a suffix") << "12 (bookworm)" << 12.0 << true;
    // An empty version reads as 0 and therefore counts as older than 11.
    QTest::addRow("unknown") << "" << 0.0 << false;
}

void TestKZORConstants::systemVersionNumber()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(bool, system11);
    Device::setSystemVersionOverride(text);
    // The leading :: is needed: inside this class the bare name finds the test method of the same
    // name, which returns nothing.
    QCOMPARE(::systemVersionNumber(), number);
    QCOMPARE(isSystem11OrLater(), system11);
}

void TestKZORConstants::screenWidthDivided_data()
{
    QTest::addColumn<QSizeF>("bounds");
    QTest::addColumn<InterfaceOrientation>("orientation");
    QTest::addColumn<qreal>("divisor");
    QTest::addColumn<qreal>("expected");
    QTest::addRow("portrait") << QSizeF(320, 568) << InterfaceOrientation::portrait << 7.0
                              << 320.0 / 7;
    QTest::addRow("upside down") << QSizeF(320, 568) << InterfaceOrientation::portraitUpsideDown
                                 << 7.0 << 320.0 / 7;
    // In landscape the bounds are already turned, 568 by 320, yet the expected width is the same
    // as upright: 320 / 7, about 45.7, taken from the height.
    QTest::addRow("landscape right")
        << QSizeF(568, 320) << InterfaceOrientation::landscapeRight << 7.0 << 320.0 / 7;
    QTest::addRow("landscape left")
        << QSizeF(568, 320) << InterfaceOrientation::landscapeLeft << 7.0 << 320.0 / 7;
    QTest::addRow("detail divisor")
        << QSizeF(375, 667) << InterfaceOrientation::portrait << 5.0 << 75.0;
}

void TestKZORConstants::screenWidthDivided()
{
    QFETCH(QSizeF, bounds);
    QFETCH(InterfaceOrientation, orientation);
    QFETCH(qreal, divisor);
    QFETCH(qreal, expected);
    Device::setMainScreenSizeOverride(bounds);
    Device::setStatusBarOrientationOverride(orientation);
    QCOMPARE(::screenWidthDivided(divisor), expected);
}

// Two windows, of which `active` (0, 1, or -1 for none) is the active one.
void TestKZORConstants::currentKeyWindow_data()
{
    QTest::addColumn<InterfaceIdiom>("idiom");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("expected");
    QTest::addRow("tablet, second active") << InterfaceIdiom::pad << 1 << 1;
    QTest::addRow("tablet, first active") << InterfaceIdiom::pad << 0 << 0;
    // With no active window a tablet falls back to the first window, while a phone, in the last
    // row, has no key window at all; -1 in the expected column stands for null.
    QTest::addRow("tablet, none active") << InterfaceIdiom::pad << -1 << 0;
    QTest::addRow("phone, second active") << InterfaceIdiom::phone << 1 << 1;
    QTest::addRow("phone, none active") << InterfaceIdiom::phone << -1 << -1;
}

void TestKZORConstants::currentKeyWindow()
{
    QFETCH(InterfaceIdiom, idiom);
    QFETCH(int, active);
    QFETCH(int, expected);
    Device::setInterfaceIdiomOverride(idiom);

    QWidget first;
    QWidget second;
    first.show();
    second.show();
    // Both windows are on show before one is made active, so that showing the second cannot take
    // the activation away again.
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    if (active >= 0) {
        QWidget *const target = active == 0 ? &first : &second;
        target->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(target));
    } else {
        // Showing a window may have made it active, so the "none" rows have to clear that and then
        // wait until it has taken effect.
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY(!QApplication::activeWindow());
    }

    QWidget *const windows[] = { &first, &second };
    // The -1 is turned into null before the array is indexed.
    QCOMPARE(::currentKeyWindow(), expected < 0 ? nullptr : windows[expected]);
}

void TestKZORConstants::noWindowMeansNoKeyWindow()
{
    // A precondition as much as a check: the windows of the other tests are locals and gone by
    // now. A test that leaves a top-level widget behind makes this one fail.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QCOMPARE(::currentKeyWindow(), nullptr);
}

// The tests create widgets, so they need the QApplication that this macro sets up.
QTEST_MAIN(TestKZORConstants)
#include "tst_kzorconstants.moc"
