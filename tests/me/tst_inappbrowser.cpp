// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/InAppBrowser.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "me/IAppleServiceUtil.h"

#include "support/UrlCatcher.h"

#include <QApplication>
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
    kit::Window window;
    auto *host = new kit::ViewController;
    window.setRootViewController(host);
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Nothing is fetched: the address names no reachable host.
    const QString address = QStringLiteral("https://qelvo.invalid/licence");
    const QColor tint(250, 82, 0);
    QVERIFY(IAppleServiceUtil::openWebPage(address, tint, host, QStringLiteral("Search")));
    auto *browser = qobject_cast<kit::InAppBrowser *>(host->presentedViewController());
    QVERIFY(browser);
    QTRY_COMPARE(browser->appearance(), kit::ViewController::Appearance::Appeared);
    QVERIFY(catcher.urls.isEmpty());
    QCOMPARE(browser->webView()->metaObject()->className(), "QWebEngineView");
    QVERIFY(browser->webView()->isVisible());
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

// As the program does, the application starts without shared OpenGL contexts; the first web
// view makes the one it needs.
QTEST_MAIN(TestInAppBrowser)
#include "tst_inappbrowser.moc"
