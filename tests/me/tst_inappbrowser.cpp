// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/InAppBrowser.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "services/IAppleServiceUtil.h"
#include "store/KZORInterfaceStyle.h"
#include "store/KZORUserDefaults.h"

#include "support/ShownHost.h"
#include "support/UrlCatcher.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QtTest/QtTest>

class TestInAppBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsPageInTintedModal();
    void pageThatCannotLoad_showsOwnNotice_data();
    void pageThatCannotLoad_showsOwnNotice();
};

void TestInAppBrowser::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("QELVO_PLUGIN_DIR", QELVO_PLUGIN_DIR);
    QVERIFY2(kit::InAppBrowser::plugin(), "the web view plugin loads");
}

void TestInAppBrowser::showsPageInTintedModal()
{
    UrlCatcher catcher;
    const ShownHost hostWindow;
    kit::ViewController *host = hostWindow.host;

    // Nothing is fetched: the address names no reachable host.
    const QString address = QStringLiteral("https://qelvo.invalid/licence");
    const QColor tint(250, 82, 0);
    QVERIFY(IAppleServiceUtil::openWebPage(address, tint, host, QStringLiteral("Search")));
    auto *browser = qobject_cast<kit::InAppBrowser *>(host->presentedViewController());
    QVERIFY(browser);
    QTRY_COMPARE(browser->appearance(), kit::ViewController::Appearance::Appeared);
    QVERIFY(catcher.urls.isEmpty());
    QVERIFY(browser->webView()->inherits("QWebEngineView"));
    // The page, or the notice that it cannot be loaded (this one cannot): one of them shows.
    QVERIFY(browser->webView()->isVisible() != browser->loadFailedPage()->isVisible());
    QCOMPARE(browser->url(), QUrl(address));

    // The bar: the caller's tint behind white controls, the title between them.
    const QImage bar = browser->bar()->grab().toImage();
    QCOMPARE(QColor(bar.pixel(2, 2)), tint);
    QCOMPARE(browser->closeButton()->palette().color(QPalette::ButtonText), QColor(Qt::white));
    QVERIFY(browser->closeButton()->isVisible() && browser->openInBrowserButton()->isVisible());
    QVERIFY(!browser->titleLabel()->text().isEmpty());

    // A second page while this one is shown opens nothing.
    QVERIFY(!IAppleServiceUtil::openWebPage(QStringLiteral("https://example.org/"), tint, host));
    QCOMPARE(host->presentedViewController(), browser);

    QTest::mouseClick(browser->openInBrowserButton(), Qt::LeftButton);
    QCOMPARE(catcher.urls, QList<QUrl> { QUrl(address) });

    QPointer<kit::InAppBrowser> shown = browser;
    QTest::mouseClick(browser->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!host->presentedViewController());
    QTRY_VERIFY(!shown);
}

void TestInAppBrowser::pageThatCannotLoad_showsOwnNotice_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addRow("light") << false;
    QTest::addRow("dark") << true;
}

// Offline, or a host that does not exist: the program's own notice in place of the engine's
// English error page, in the window's colours, with the address to copy, a way to try again,
// and the bar's browser button still there.
void TestInAppBrowser::pageThatCannotLoad_showsOwnNotice()
{
    QFETCH(bool, dark);
    KZORInterfaceStyle::apply(dark ? KZORAppearance::darkStyle : KZORAppearance::lightStyle);
    UrlCatcher catcher;
    const ShownHost hostWindow;
    kit::ViewController *host = hostWindow.host;

    const QString address = QStringLiteral("https://qelvo.invalid/no/such/page?x=1");
    QVERIFY(IAppleServiceUtil::openWebPage(address, QColor(250, 82, 0), host));
    auto *browser = qobject_cast<kit::InAppBrowser *>(host->presentedViewController());
    QVERIFY(browser);
    QWidget *notice = browser->loadFailedPage();
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 60000);
    QVERIFY(!browser->webView()->isVisible());
    // Where the page would be, below the bar, inside the sheet.
    const QRect shown(notice->mapTo(browser, QPoint()), notice->size());
    QVERIFY(browser->rect().contains(shown));
    QVERIFY(shown.top() >= browser->bar()->height());
    QVERIFY(shown.height() > browser->height() / 2);
    auto *title = notice->findChild<QLabel *>(QStringLiteral("loadFailedTitle"));
    QVERIFY(title && title->isVisible());
    QCOMPARE(title->text(), QStringLiteral("无法打开这个网页"));
    QCOMPARE(browser->failedAddressLabel()->text(), address);

    // Its colours are the window's, dark in dark, light in light.
    const QImage picture = notice->grab().toImage();
    const QColor corner(picture.pixel(4, 4));
    QCOMPARE(corner, hostWindow.window.palette().color(QPalette::Window));
    QCOMPARE(KZORInterfaceStyle::isDark(notice->palette()), dark);

    QGuiApplication::clipboard()->clear();
    QPushButton *copy = browser->copyAddressButton();
    QVERIFY(copy->isVisible());
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), address);
    QCOMPARE(copy->text(), QStringLiteral("已复制地址"));

    QVERIFY(browser->openInBrowserButton()->isVisible());
    QTest::mouseClick(browser->openInBrowserButton(), Qt::LeftButton);
    QCOMPARE(catcher.urls, QList<QUrl> { QUrl(address) });

    // Trying again: the notice stays while it loads, and comes back told afresh.
    QPushButton *reload = browser->reloadButton();
    QTest::mouseClick(reload, Qt::LeftButton);
    QVERIFY(!reload->isEnabled());
    QVERIFY(notice->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(reload->isEnabled(), 60000);
    QVERIFY(notice->isVisible());
    QVERIFY(!browser->webView()->isVisible());
    QCOMPARE(copy->text(), QStringLiteral("复制地址"));

    QPointer<kit::InAppBrowser> open = browser;
    QTest::mouseClick(browser->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!open);
    KZORInterfaceStyle::apply(KZORAppearance::lightStyle);
}

// As the program does, the application starts without shared OpenGL contexts; the first web
// view makes the one it needs.
QTEST_MAIN(TestInAppBrowser)
#include "tst_inappbrowser.moc"
