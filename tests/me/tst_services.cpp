// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/StoreReview.h"
#include "kit/UserDefaults.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "services/IAppleServiceUtil.h"
#include "store/KZORLinks.h"

#include "support/StdoutCapture.h"

#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest/QtTest>

namespace {

// Takes what would go to the system's URL opening.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // While a catcher lives, QDesktopServices::openUrl hands addresses of these six schemes to
    // open() and the system starts nothing. The handlers hold for the whole process, so a test
    // makes its catcher before the call it checks. Schemes that the tests expect to be refused are
    // listed too, so that a wrong opening gets recorded.
    UrlCatcher()
    {
        for (const char *scheme : { "http", "https", "file", "javascript", "data", "ftp" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // Gives the schemes back, so that a later test does not inherit this object as its handler.
    // The list must name the same schemes as the constructor's.
    ~UrlCatcher() override
    {
        for (const char *scheme : { "http", "https", "file", "javascript", "data", "ftp" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // In the order of opening. An empty list means that nothing was opened, and a size of 1 rules
    // out a double opening.
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase() first, and calls a
// test once for each row of the slot that has its name plus _data.
class TestServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Sends the standard locations to test folders, so that the user's own settings stay out
        // of the tests. It has to come before anything asks for such a location.
        QStandardPaths::setTestModeEnabled(true);
        // No web view plugin here: pages go to the user's browser.
        QVERIFY(m_noPlugins.isValid());
        // The variable must be set before the first openWebPage(). encodeName() turns the path
        // into bytes in the encoding the file system uses.
        qputenv("QELVO_PLUGIN_DIR", QFile::encodeName(m_noPlugins.path()));
    }
    void links_fallBackKeyByKey_data();
    void links_fallBackKeyByKey();
    void storePage_data();
    void storePage();
    void storePage_invalidOpensNothing();
    void review_threeTimesIn365Days();
    void review_ratingKept();
    void webPage_refused_data();
    void webPage_refused();
    void webPage_withoutPluginOpensInBrowser();

private:
    // A member and not a local of initTestCase(), because the environment keeps only the path and
    // the folder must exist until the last test ends.
    QTemporaryDir m_noPlugins;
};

void TestServices::links_fallBackKeyByKey_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QStringList>("recipients");
    QTest::addColumn<QString>("line");
    // The expected fallbacks are taken from defaults() and not written out, so the rows stay right
    // when a built-in address changes.
    const KZORLinks builtIn = KZORLinks::defaults();
    // A null content tells the test to write no file at all, which is a different case from a file
    // that is empty.
    QTest::addRow("missing") << QByteArray() << builtIn.storePageAddress
                             << builtIn.feedbackRecipients << "no find json file\n";
    QTest::addRow("malformed") << QByteArray("{\"storePageAddress\": ") << builtIn.storePageAddress
                               << builtIn.feedbackRecipients << "JSON is invalid\n";
    QTest::addRow("changed by a packager")
        << QByteArray(R"({"storePageAddress": "https://example.org/app?id=1",
                          "feedbackRecipients": ["a@example.org", 7, "b@example.org"]})")
        << "https://example.org/app?id=1" << QStringList { "a@example.org", "b@example.org" } << "";
    // The file is valid JSON, so no line is printed. Only the two values of the wrong type are
    // passed over, and each falls back by itself.
    QTest::addRow("wrong types keep the built-in")
        << QByteArray(R"({"storePageAddress": 12, "feedbackRecipients": "a@example.org"})")
        << builtIn.storePageAddress << builtIn.feedbackRecipients << "";
}

void TestServices::links_fallBackKeyByKey()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, store);
    QFETCH(QStringList, recipients);
    QFETCH(QString, line);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Qelvo-links.json"));
    // This scope also closes the file before read() opens it, otherwise the content could still
    // sit in the write buffer.
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    StdoutCapture output;
    const KZORLinks links = KZORLinks::read(path);
    QCOMPARE(QString::fromUtf8(output.text()), line);
    QCOMPARE(links.storePageAddress, store);
    QCOMPARE(links.feedbackRecipients, recipients);
    // No row sets this key, so it must be the built-in one even where the other two were changed.
    QCOMPARE(links.dictionaryWordPageAddress, KZORLinks::defaults().dictionaryWordPageAddress);
}

void TestServices::storePage_data()
{
    QTest::addColumn<bool>("writeReview");
    QTest::addColumn<QString>("suffix");
    QTest::addRow("store page") << false << "";
    QTest::addRow("review form") << true << "&action=write-review";
}

void TestServices::storePage()
{
    QFETCH(bool, writeReview);
    QFETCH(QString, suffix);
    UrlCatcher catcher;
    const QString address = KZORLinks::shared().storePageAddress;
    QVERIFY(address.contains(QLatin1Char('?')));
    QVERIFY(IAppleServiceUtil::openStorePage(address, writeReview));
    QCOMPARE(catcher.urls.size(), 1);
    QCOMPARE(catcher.urls.at(0).toString(QUrl::FullyEncoded), address + suffix);
}

void TestServices::storePage_invalidOpensNothing()
{
    UrlCatcher catcher;
    // A null string, plain text with spaces, and a web address with a space in its host. The one
    // check after the loop covers all three.
    for (const QString &address : { QString(), QStringLiteral("not an address"),
             QStringLiteral("https://exa mple.org/?a=1") })
        QVERIFY(!IAppleServiceUtil::openStorePage(address, false));
    QVERIFY(catcher.urls.isEmpty());
}

void TestServices::review_threeTimesIn365Days()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("prefs.json"));
    QDateTime now = QDateTime(QDate(2026, 1, 10), QTime(9, 0), Qt::UTC);
    // Reads `now` by reference, so assigning to it moves the time for the review object without
    // waiting. `now` must therefore outlive both review objects below.
    auto clock = [&now] { return now; };
    UrlCatcher catcher;
    kit::Window window;
    window.setRootViewController(new kit::ViewController);
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QDateTime first = now;
    {
        // The scope ends the first preferences and review objects before a second pair opens the
        // same file, as a restart of the program would.
        kit::UserDefaults defaults(file);
        kit::StoreReview review(defaults, clock);
        // The prompts fall on days 0, 30 and 60. After the loop it is day 90 and no prompt is
        // open, so the refusal that follows comes from the limit alone.
        for (int shown = 0; shown < 3; ++shown) {
            // QPointer turns null once the dialog is destroyed, which lets the test wait for its
            // end without touching a dead object.
            QPointer<QDialog> prompt = review.requestReview(&window);
            QVERIFY(prompt);
            QTRY_VERIFY(prompt->isVisible());
            // One prompt at a time.
            QVERIFY(!review.requestReview(&window));
            auto *later = prompt->findChild<QPushButton *>(QStringLiteral("notNowButton"));
            QTest::mouseClick(later, Qt::LeftButton);
            QTRY_VERIFY(!prompt);
            now = now.addDays(30);
        }
        QVERIFY(!review.requestReview(&window));
    }
    // Remembered across runs: a new prompt over the same preferences keeps the count.
    kit::UserDefaults defaults(file);
    kit::StoreReview review(defaults, clock);
    QCOMPARE(review.recentPrompts().size(), 3);
    // On day 364 the prompt of day 0 is still inside the 365 days, so three are counted and a
    // fourth is refused.
    now = first.addDays(364);
    QVERIFY(!review.requestReview(&window));
    // A year after the first, one may show again; then the limit holds once more.
    now = first.addDays(365).addSecs(1);
    // The prompts of days 30 and 60 still count here, and this one brings the number back to
    // three.
    QPointer<QDialog> prompt = review.requestReview(&window);
    QVERIFY(prompt);
    prompt->reject();
    // Waits until the dialog is gone, so that the next refusal cannot be put down to an open
    // prompt.
    QTRY_VERIFY(!prompt);
    QVERIFY(!review.requestReview(&window));
    // It never sends the user to the store by itself.
    QVERIFY(catcher.urls.isEmpty());
}

void TestServices::review_ratingKept()
{
    QTemporaryDir dir;
    kit::UserDefaults defaults(dir.filePath(QStringLiteral("prefs.json")));
    kit::StoreReview review(defaults);
    // 0 stands for no rating given yet.
    QCOMPARE(review.rating(), 0);
    QPointer<QDialog> prompt = review.requestReview(nullptr);
    QVERIFY(prompt);
    auto *four = prompt->findChild<QPushButton *>(QStringLiteral("star4"));
    QVERIFY(four);
    QTest::mouseClick(four, Qt::LeftButton);
    // The rating changes with the click itself, while the prompt is still open. The stars are
    // filled up to the chosen one, so the fourth is solid and the fifth hollow.
    QCOMPARE(review.rating(), 4);
    QCOMPARE(four->text(), QStringLiteral("★"));
    QCOMPARE(
        prompt->findChild<QPushButton *>(QStringLiteral("star5"))->text(), QStringLiteral("☆"));
    // The stars go nowhere but the preferences, and the prompt says so.
    const QString told = prompt->findChild<QLabel *>(QStringLiteral("reviewMessage"))->text();
    QVERIFY2(told.contains(QStringLiteral("只保存在这台电脑上")), qPrintable(told));
    prompt->reject();
    // Opened while the first preferences object still lives, so the rating must get through
    // without that object being destroyed first.
    kit::UserDefaults again(dir.filePath(QStringLiteral("prefs.json")));
    QCOMPARE(kit::StoreReview(again).rating(), 4);
}

void TestServices::webPage_refused_data()
{
    QTest::addColumn<QString>("address");
    QTest::addRow("empty") << "";
    QTest::addRow("blank") << "   ";
    QTest::addRow("not an address") << "看看这个";
    // The scheme is an accepted one, so this row is refused for the empty host alone. The rows
    // after it have a scheme other than http and https.
    QTest::addRow("no host") << "https:///path";
    QTest::addRow("file") << "file:///etc/passwd";
    QTest::addRow("javascript") << "javascript:alert(1)";
    QTest::addRow("data") << "data:text/html,<b>hi</b>";
    QTest::addRow("ftp") << "ftp://example.org/file";
}

void TestServices::webPage_refused()
{
    QFETCH(QString, address);
    UrlCatcher catcher;
    kit::Window window;
    auto *host = new kit::ViewController;
    window.setRootViewController(host);
    window.show();
    QVERIFY(!IAppleServiceUtil::openWebPage(address, Qt::red, host));
    QVERIFY(catcher.urls.isEmpty());
    QVERIFY(!host->presentedViewController());
    // The window itself is the one top level widget, so a refusal may not leave a dialog or a
    // second window behind.
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);
}

void TestServices::webPage_withoutPluginOpensInBrowser()
{
    UrlCatcher catcher;
    kit::Window window;
    auto *host = new kit::ViewController;
    window.setRootViewController(host);
    window.show();
    QVERIFY(IAppleServiceUtil::openWebPage(
        QStringLiteral("https://example.org/licence"), Qt::red, host));
    QCOMPARE(catcher.urls, QList<QUrl> { QUrl(QStringLiteral("https://example.org/licence")) });
    // With no plugin the page goes to the browser only, and nothing may be presented over the host
    // as well.
    QVERIFY(!host->presentedViewController());
}

// Makes a QApplication, which the windows and dialogs in these tests need.
QTEST_MAIN(TestServices)
#include "tst_services.moc"
