// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The web articles, in real web views from the plugin: their page colours in each appearance,
// links handed to the program, and a page kept to its own file.
#include "LearnFixture.h"

#include "kit/InAppBrowser.h"
#include "kit/NavigationBar.h"
#include "kit/ShareSheet.h"
#include "learn/KZORLearnDetailViewController.h"
#include "store/KZORInterfaceStyle.h"
#include "support/BundleFixture.h"
#include "support/StoreFixture.h"
#include "support/UrlCatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest/QtTest>

namespace {

// The links give the three cases of links_leaveTheArticle(): a web address, a mail address and a
// new window. One picture lies in a file beside the page and one inside it. The tall block comes
// last, so the links stay in sight at the top while the page is far longer than the view.
const QByteArray page = QByteArrayLiteral(
    "<!DOCTYPE html>\n"
    "<html><head><meta charset='utf-8'><title>页</title></head>\n"
    "<body>\n"
    "<p>五笔字型</p>\n"
    "<a id='out' href='https://qelvo.invalid/wubi'>外部链接</a>\n"
    "<a id='mail' href='mailto:someone@example.org'>邮件</a>\n"
    "<a id='blank' href='https://qelvo.invalid/new' target='_blank'>新窗口</a>\n"
    "<img id='near' src='near.png'>\n"
    "<img id='inline' "
    "src='data:image/gif;base64,R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs='>\n"
    "<div style='height: 4000px'></div>\n"
    "</body></html>\n");

// Runs `script` in the article's page and gives its value.
QVariant evaluate(QWidget *view, const QString &script)
{
    // The view comes from a plugin and is known here only as a QWidget, so signal and method are
    // found by name at run time. The spy exists before the script starts, so that the answer is
    // caught when the event loop delivers it.
    QSignalSpy result(view, SIGNAL(javaScriptResult(QVariant)));
    QMetaObject::invokeMethod(view, "evaluateJavaScript", Q_ARG(QString, script));
    // After ten seconds without an answer the result is an invalid QVariant, which reads as an
    // empty string or 0. Callers that poll simply ask again.
    if (!result.wait(10000))
        return {};
    return result.first().first();
}

// Gives the background and then the text colour as the browser computes them, joined by a space,
// in the same form as `lightColours` and `darkColours`. Without an answer the string is empty and
// matches neither.
QString bodyColours(QWidget *view)
{
    return evaluate(view,
        QStringLiteral("getComputedStyle(document.body).backgroundColor + ' ' + "
                       "getComputedStyle(document.body).color"))
        .toString();
}

// Clicks the link `id` of the page with the pointer, as a user does.
void clickLink(QWidget *view, const QString &id)
{
    // The script returns the middle of the link relative to the visible page, and the numbers are
    // used directly as widget coordinates. That holds while the page is unscaled and the link is
    // in sight.
    const QVariantList box = evaluate(view,
        QStringLiteral(
            "(function() { const r = document.getElementById('%1')"
            ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")
            .arg(id))
                                 .toList();
    // A failure here returns from this helper alone: the test is marked as failed, but the caller
    // runs on.
    QCOMPARE(box.size(), 2);
    const QPoint point(box[0].toInt(), box[1].toInt());
    // A web engine view takes its input through an inner widget set as its focus proxy, so events
    // sent to the outer widget might not reach the page.
    QWidget *target = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseMove(target, point);
    QTest::mouseClick(target, Qt::LeftButton, {}, point);
}

const QString lightColours = QStringLiteral("rgb(255, 255, 255) rgb(0, 0, 0)");
// The dark background is checked a second time in share_visiblePartOnly(), there as a pixel of the
// shared picture, so the two values have to change together.
const QString darkColours = QStringLiteral("rgb(43, 44, 46) rgb(255, 255, 255)");

} // namespace

// Opens articles in a real web view and asks the page itself, by script, what it shows. init()
// writes a fresh bundle with one article, openArticle() builds the window and taps the row, and
// openLoadedArticle() also waits for the page to load. Tests that need other files change the
// bundle before opening. The system appearance is simulated by `m_systemDark`, which a palette
// reader installed once in initTestCase() consults at each call.
class TestLearnWeb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void colours_byAppearance_data();
    void colours_byAppearance();
    void colours_followTheSystemAsItChanges();
    void links_leaveTheArticle();
    void page_readsOnlyItsOwnFile();
    void page_readsTheStyleSheetsBesideIt();
    void shippedPages_takeTheSharedLooks_data();
    void shippedPages_takeTheSharedLooks();
    void share_visiblePartOnly();

private:
    KZORLearnDetailViewController *openArticle();
    QWidget *openLoadedArticle();

    StoreFixture m_store;
    bool m_systemDark = false;
    // Declared before `m_tab`, so that on destruction the window goes first and the files its page
    // was loaded from go after it.
    std::unique_ptr<BundleFixture> m_bundle;
    std::unique_ptr<LearnTab> m_tab;
};

void TestLearnWeb::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The plugin directory must be in the environment before the first call to plugin(). If that
    // call gives null, the failed check in initTestCase() keeps the tests from running at all.
    qputenv("QELVO_PLUGIN_DIR", QELVO_PLUGIN_DIR);
    QVERIFY2(kit::InAppBrowser::plugin(), "the web view plugin loads");
    KZORUserDefaults::setShared(&m_store.open());
    // The lambda reads the flag when it is called, so a test changes the simulated desktop by
    // setting `m_systemDark`. It holds `this`, so the test object has to outlive its use.
    KZORInterfaceStyle::setSystemPaletteReader([this] {
        return m_systemDark ? KZORInterfaceStyle::darkPalette()
                            : KZORInterfaceStyle::lightPalette();
    });
}

void TestLearnWeb::init()
{
    // Runs before each test function and data row, so a dark system set by one row does not leak
    // into the next.
    m_systemDark = false;
    m_bundle = std::make_unique<BundleFixture>();
    m_bundle->write(QStringLiteral("Qelvo_learning.plist"),
        learningPlist("<array>" + sectionXml("s", entryXml("网页文章", "html", "article.html"))
            + "</array>"));
    m_bundle->write(QStringLiteral("article.html"), page);
    // The picture really exists and is 40 wide, so a width of 0 reported by the page means that it
    // was not read, not that it was missing.
    QImage near(40, 30, QImage::Format_RGB32);
    near.fill(Qt::red);
    QVERIFY(near.save(m_bundle->path(QStringLiteral("near.png"))));
}

void TestLearnWeb::cleanup()
{
    // The window with its web view is closed before the bundle is removed, the reverse of the
    // order in which they were made.
    m_tab.reset();
    m_bundle.reset();
}

KZORLearnDetailViewController *TestLearnWeb::openArticle()
{
    m_tab = std::make_unique<LearnTab>();
    m_tab->select();
    m_tab->tap(0, 0);
    KZORLearnDetailViewController *article = nullptr;
    // The QTRY macros leave on failure with a plain return, which a function returning a pointer
    // cannot contain. The lambda takes that return instead, so `article` is still null if the
    // article never came to the top.
    [&] {
        QTRY_VERIFY((article = qobject_cast<KZORLearnDetailViewController *>(
                         m_tab->navigation->topViewController())));
        QTRY_VERIFY(article->webView() && article->webView()->isVisible());
    }();
    return article;
}

// The article's web view once its page has loaded whole; null when it does not.
QWidget *TestLearnWeb::openLoadedArticle()
{
    KZORLearnDetailViewController *article = openArticle();
    if (!article)
        return nullptr;
    QWidget *view = article->webView();
    [&] {
        // The state complete is reached after pictures and style sheets have finished or failed,
        // so the sizes and margins read afterwards are final.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, QStringLiteral("document.readyState")).toString(),
            u"complete"_qs, 15000);
    }();
    // A timeout in the lambda only marks the test as failed, so this asks for that mark and turns
    // it into null for the caller.
    return QTest::currentTestFailed() ? nullptr : view;
}

void TestLearnWeb::colours_byAppearance_data()
{
    QTest::addColumn<KZORAppearance>("appearance");
    QTest::addColumn<bool>("systemDark");
    QTest::addColumn<QString>("colours");
    // For the two fixed appearances the system is set to the opposite, so these rows pass only if
    // the user's choice wins. The last two rows follow the system and expect its colours.
    QTest::addRow("light") << KZORAppearance::lightStyle << true << lightColours;
    QTest::addRow("dark") << KZORAppearance::darkStyle << false << darkColours;
    QTest::addRow("system light") << KZORAppearance::followSystem << false << lightColours;
    QTest::addRow("system dark") << KZORAppearance::followSystem << true << darkColours;
}

void TestLearnWeb::colours_byAppearance()
{
    QFETCH(KZORAppearance, appearance);
    QFETCH(bool, systemDark);
    QFETCH(QString, colours);
    m_systemDark = systemDark;
    KZORLearnDetailViewController *article = openArticle();
    QVERIFY(article);
    QSignalSpy applied(article, &KZORLearnDetailViewController::pageColoursApplied);
    KZORInterfaceStyle::applyAppearance(KZORUserDefaults::shared(), appearance);
    // Loaded with the colours of the appearance; a change after loading gives them again.
    QTRY_VERIFY_WITH_TIMEOUT(
        !applied.isEmpty() || bodyColours(article->webView()) == colours, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(bodyColours(article->webView()), colours, 15000);
}

void TestLearnWeb::colours_followTheSystemAsItChanges()
{
    KZORLearnDetailViewController *article = openArticle();
    QVERIFY(article);
    KZORInterfaceStyle::applyAppearance(KZORUserDefaults::shared(), KZORAppearance::followSystem);
    QTRY_COMPARE_WITH_TIMEOUT(bodyColours(article->webView()), lightColours, 15000);

    // The desktop turns dark, then light again; the page follows each time.
    m_systemDark = true;
    QEvent themeChange(QEvent::ThemeChange);
    QCoreApplication::sendEvent(&m_tab->window, &themeChange);
    QTRY_COMPARE_WITH_TIMEOUT(bodyColours(article->webView()), darkColours, 15000);
    m_systemDark = false;
    QCoreApplication::sendEvent(&m_tab->window, &themeChange);
    QTRY_COMPARE_WITH_TIMEOUT(bodyColours(article->webView()), lightColours, 15000);
}

void TestLearnWeb::links_leaveTheArticle()
{
    KZORInterfaceStyle::applyAppearance(KZORUserDefaults::shared(), KZORAppearance::lightStyle);
    QWidget *view = openLoadedArticle();
    QVERIFY(view);
    const QUrl articleUrl = view->property("url").toUrl();
    QVERIFY(articleUrl.isLocalFile());

    // A link to something that is not a web page opens nothing, anywhere.
    UrlCatcher catcher;
    evaluate(view, QStringLiteral("document.getElementById('mail').click(); 1"));
    QVERIFY(!m_tab->window.findChild<kit::InAppBrowser *>());

    // A web link opens in the in-app browser, over the article; the article stays. The page
    // asks for its links in the order they were clicked, so by the time this one opens, the
    // one before had its answer: nothing.
    clickLink(view, QStringLiteral("out"));
    kit::InAppBrowser *browser = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((browser = m_tab->window.findChild<kit::InAppBrowser *>()), 15000);
    QCOMPARE(m_tab->window.findChildren<kit::InAppBrowser *>().size(), 1);
    QCOMPARE(browser->url(), QUrl(QStringLiteral("https://qelvo.invalid/wubi")));
    QCOMPARE(view->property("url").toUrl(), articleUrl);
    QVERIFY(catcher.urls.isEmpty());
    QPointer<kit::InAppBrowser> shown = browser;
    QTRY_COMPARE(browser->appearance(), kit::ViewController::Appearance::Appeared);
    QTest::mouseClick(browser->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!shown);

    // A link meant for a new window does the same.
    clickLink(view, QStringLiteral("blank"));
    QTRY_VERIFY_WITH_TIMEOUT((browser = m_tab->window.findChild<kit::InAppBrowser *>()), 15000);
    QCOMPARE(browser->url(), QUrl(QStringLiteral("https://qelvo.invalid/new")));
    QCOMPARE(view->property("url").toUrl(), articleUrl);
}

void TestLearnWeb::page_readsOnlyItsOwnFile()
{
    QWidget *view = openLoadedArticle();
    QVERIFY(view);
    // The picture inside the page shows; the file beside it is not read.
    QCOMPARE(
        evaluate(view, QStringLiteral("document.getElementById('inline').naturalWidth")).toInt(),
        1);
    // The page has loaded completely by now, so 0 is a final refusal and not a picture still on
    // its way.
    QCOMPARE(
        evaluate(view, QStringLiteral("document.getElementById('near').naturalWidth")).toInt(), 0);
}

void TestLearnWeb::page_readsTheStyleSheetsBesideIt()
{
    // The pages share their looks through a style sheet beside them; only a style sheet, and
    // only from the page's own folder, is read.
    QVERIFY(QDir(m_bundle->path(QString())).mkdir(QStringLiteral("inner")));
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString outside = elsewhere.filePath(QStringLiteral("outside.css"));
    // Replaces the page from init(). The four sheets differ in one respect each: beside the page,
    // in a subfolder, beside it but not a .css file, and in another directory by absolute address.
    // Each rule sets its own margin on its own paragraph, so a wrong result tells which sheet got
    // through.
    m_bundle->write(QStringLiteral("article.html"),
        "<!DOCTYPE html>\n<html><head><meta charset='utf-8'><title>页</title>\n"
        "<link rel='stylesheet' href='shared.css'>\n"
        "<link rel='stylesheet' href='inner/deeper.css'>\n"
        "<link rel='stylesheet' href='styles.txt'>\n"
        "<link rel='stylesheet' href='"
            + QUrl::fromLocalFile(outside).toEncoded()
            + "'>\n"
              "</head><body><p id='shared'>同</p><p id='deeper'>深</p><p id='text'>文</p>"
              "<p id='outside'>外</p></body></html>\n");
    m_bundle->write(QStringLiteral("shared.css"), "#shared { margin-left: 7px; }\n");
    m_bundle->write(QStringLiteral("inner/deeper.css"), "#deeper { margin-left: 9px; }\n");
    m_bundle->write(QStringLiteral("styles.txt"), "#text { margin-left: 11px; }\n");
    QFile outsideFile(outside);
    QVERIFY(outsideFile.open(QIODevice::WriteOnly));
    outsideFile.write("#outside { margin-left: 13px; }\n");
    // Closing writes the buffered text to disk before the page is opened.
    outsideFile.close();

    QWidget *view = openLoadedArticle();
    QVERIFY(view);
    // A paragraph has no left margin by default, so 0px means that its sheet was not applied.
    const auto marginOf = [view](const char *id) {
        return evaluate(view,
            QStringLiteral("getComputedStyle(document.getElementById('%1')).marginLeft")
                .arg(QLatin1String(id)))
            .toString();
    };
    QCOMPARE(marginOf("shared"), u"7px"_qs);
    QCOMPARE(marginOf("deeper"), u"0px"_qs);
    QCOMPARE(marginOf("text"), u"0px"_qs);
    QCOMPARE(marginOf("outside"), u"0px"_qs);
    // A script of the page reads neither the style sheet nor a file beside it.
    for (const char *name : { "shared.css", "near.png" }) {
        // The request is synchronous, so the script can return its outcome directly. A refused
        // read throws and gives blocked, while a successful one would return the contents of the
        // file.
        const QString read = evaluate(view,
            QStringLiteral("(function() { try { const request = new XMLHttpRequest();"
                           " request.open('GET', '%1', false); request.send();"
                           " return request.responseText; } catch (e) { return 'blocked'; } })()")
                .arg(QLatin1String(name)))
                                 .toString();
        QCOMPARE(read, u"blocked"_qs);
    }
}

void TestLearnWeb::shippedPages_takeTheSharedLooks_data()
{
    QTest::addColumn<QString>("page");
    const QDir shipped(QStringLiteral(QELVO_RESOURCE_DIR));
    const QStringList pages
        = shipped.entryList({ QStringLiteral("learning-*.html") }, QDir::Files, QDir::Name);
    // Without this check a wrong folder or a renamed set of pages would leave nothing to test and
    // go unnoticed.
    QVERIFY(!pages.isEmpty());
    for (const QString &page : pages)
        QTest::newRow(qPrintable(page)) << page;
}

void TestLearnWeb::shippedPages_takeTheSharedLooks()
{
    QFETCH(QString, page);
    // The page and what lies beside it in the build's resource folder, as the article opens it.
    const QDir shipped(QStringLiteral(QELVO_RESOURCE_DIR));
    for (const QString &name : shipped.entryList({ QStringLiteral("*.css") }, QDir::Files))
        QVERIFY(QFile::copy(shipped.filePath(name), m_bundle->path(name)));
    QFile::remove(m_bundle->path(QStringLiteral("article.html")));
    QVERIFY(QFile::copy(shipped.filePath(page), m_bundle->path(QStringLiteral("article.html"))));

    KZORInterfaceStyle::applyAppearance(KZORUserDefaults::shared(), KZORAppearance::lightStyle);
    QWidget *view = openLoadedArticle();
    QVERIFY(view);
    const QString looks = evaluate(view,
        QStringLiteral("(function() { const body = getComputedStyle(document.body);"
                       " const title = getComputedStyle(document.querySelector('h1'));"
                       " return [body.paddingLeft, body.lineHeight, title.fontSize].join(' ');"
                       " })()"))
                              .toString();
    QCOMPARE(looks, u"18px 27.2px 22px"_qs);
}

void TestLearnWeb::share_visiblePartOnly()
{
    KZORInterfaceStyle::applyAppearance(KZORUserDefaults::shared(), KZORAppearance::darkStyle);
    KZORLearnDetailViewController *article = openArticle();
    QVERIFY(article);
    QWidget *view = article->webView();
    QTRY_COMPARE_WITH_TIMEOUT(bodyColours(view), darkColours, 15000);
    // The page has its dark style; wait until it is also painted so.
    QTRY_COMPARE_WITH_TIMEOUT(
        view->grab().toImage().pixelColor(view->width() / 2, view->height() * 3 / 4),
        QColor(43, 44, 46), 15000);
    QAbstractButton *share
        = m_tab->navigation->navigationBar()->buttonForAction(article->shareItem());
    QVERIFY(share);
    QTest::mouseClick(share, Qt::LeftButton);
    auto *sheet = m_tab->window.findChild<kit::ShareSheet *>();
    QVERIFY(sheet);
    const QImage picture = sheet->picture();
    const qreal ratio = picture.devicePixelRatio();
    const qreal height = picture.height() / ratio;
    const int bar = m_tab->navigation->navigationBar()->height();
    // The bar, the page as far as it is in sight (not its 4000 points), the footer.
    QVERIFY(height > bar + view->height());
    QVERIFY2(height < bar + view->height() + 1000, qPrintable(QString::number(height)));
    // The body is the page as shown: dark.
    const QColor seen
        = picture.pixelColor(QPoint(view->width() / 2, bar + view->height() * 3 / 4) * ratio);
    QCOMPARE(seen, QColor(43, 44, 46));
}

// As the program does, the application starts without shared OpenGL contexts; the first web
// view makes the one it needs.
QTEST_MAIN(TestLearnWeb)

#include "tst_learnweb.moc"
