// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/WebViewPlugin.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <unistd.h>

namespace {

void allowRunningAsRoot()
{
    // Chromium's sandbox refuses to start as root; users are not root, a build machine may be.
    if (::geteuid() == 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --no-sandbox");
    }
}

// Lets an article's profile load its own file and the style sheets beside it (the pages share
// their looks through one), and nothing else: no other local file, no network.
class ArticleFilesInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    ArticleFilesInterceptor(const QUrl &file, QObject *parent)
        : QWebEngineUrlRequestInterceptor(parent), m_file(file.adjusted(QUrl::RemoveFragment)),
          m_folder(m_file.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery))
    { }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        if (url.scheme() == QLatin1String("data"))
            return;
        const QUrl bare = url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery);
        if (bare != m_file && !isStyleSheetBeside(bare, info.resourceType()))
            info.block(true);
    }

private:
    bool isStyleSheetBeside(const QUrl &url, QWebEngineUrlRequestInfo::ResourceType type) const
    {
        if (type != QWebEngineUrlRequestInfo::ResourceTypeStylesheet || !url.isLocalFile()
            || url.adjusted(QUrl::RemoveFilename) != m_folder)
            return false;
        // The name as the file system reads it: an escaped slash must not reach another folder.
        const QString name = url.fileName(QUrl::FullyDecoded);
        return name.endsWith(QLatin1String(".css")) && !name.contains(u'/')
            && !name.contains(u'\\');
    }

    QUrl m_file;
    QUrl m_folder;
};

class ArticlePage : public QWebEnginePage
{
    Q_OBJECT

public:
    ArticlePage(const QUrl &file, QWebEngineProfile *profile, QObject *parent)
        : QWebEnginePage(profile, parent), m_file(file)
    { }

signals:
    void linkActivated(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (m_catcher) {
            // A page for a link meant for a new window: it takes the address and goes.
            if (isMainFrame && !url.isEmpty()) {
                m_catcher->handOver(url);
                deleteLater();
            }
            return false;
        }
        if (type == NavigationTypeLinkClicked) {
            // A jump inside the page stays in it; every other link goes to the program.
            if (url.adjusted(QUrl::RemoveFragment) == m_file.adjusted(QUrl::RemoveFragment))
                return true;
            handOver(url);
            return false;
        }
        return !isMainFrame || url.adjusted(QUrl::RemoveFragment) == m_file;
    }

    QWebEnginePage *createWindow(WebWindowType) override
    {
        auto *catcher = new ArticlePage(m_file, profile(), this);
        catcher->m_catcher = this;
        return catcher;
    }

private:
    // Told once the navigation request is answered: what the program does with the link
    // (open a browser, another web view) must not run inside the engine's request.
    void handOver(const QUrl &url)
    {
        QMetaObject::invokeMethod(
            this, [this, url] { emit linkActivated(url); }, Qt::QueuedConnection);
    }

    QUrl m_file;
    QPointer<ArticlePage> m_catcher; // set on a page that only takes a new window's address
};

class ArticleView : public QWebEngineView
{
    Q_OBJECT

public:
    ArticleView(const QUrl &file, QWidget *parent)
        : QWebEngineView(parent), m_profile(new QWebEngineProfile(this))
    {
        setObjectName(QStringLiteral("webView"));
        m_profile->setUrlRequestInterceptor(new ArticleFilesInterceptor(file, m_profile));
        m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
        m_page = new ArticlePage(file, m_profile, this);
        QWebEngineSettings *settings = m_page->settings();
        settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        // Without it the engine refuses every file beside the page, its style sheet too; the
        // interceptor decides which files the page may read.
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        connect(m_page, &ArticlePage::linkActivated, this, &ArticleView::linkActivated);
        setPage(m_page);
        setContextMenuPolicy(Qt::NoContextMenu);
        m_page->load(file);
    }

    ~ArticleView() override
    {
        // The page goes before the profile it was made in.
        delete m_page;
    }

public slots:
    void runJavaScript(const QString &script) { m_page->runJavaScript(script); }
    void evaluateJavaScript(const QString &script)
    {
        QPointer<ArticleView> self(this);
        m_page->runJavaScript(script, [self](const QVariant &result) {
            if (self)
                emit self->javaScriptResult(result);
        });
    }

signals:
    void linkActivated(const QUrl &url);
    void javaScriptResult(const QVariant &result);

private:
    QWebEngineProfile *m_profile;
    ArticlePage *m_page = nullptr;
};

// A web page's view. It tells when a page could not be loaded, where the engine would show its
// own error page (in English, on white), so that the program can show a page of its own.
class PageView : public QWebEngineView
{
    Q_OBJECT

public:
    explicit PageView(QWidget *parent) : QWebEngineView(parent)
    {
        setObjectName(QStringLiteral("webView"));
        // Until the page paints, the view shows the window's own background, not white.
        page()->setBackgroundColor(palette().color(QPalette::Window));
        connect(page(), &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) {
                if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus)
                    return;
                // A server's own answer to a failed request (its "not found" page) is shown.
                if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain
                    && !info.isErrorPage())
                    return;
                emit loadFailed(info.url());
            });
    }

signals:
    void loadFailed(const QUrl &url);
};

class QelvoWebViewPlugin : public QObject, public kit::WebViewPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QelvoWebViewPlugin_iid)
    Q_INTERFACES(kit::WebViewPlugin)

public:
    QWidget *createWebView(const QUrl &url, QWidget *parent) override
    {
        allowRunningAsRoot();
        auto *view = new PageView(parent);
        view->load(url);
        return view;
    }

    QWidget *createArticleView(const QUrl &file, QWidget *parent) override
    {
        allowRunningAsRoot();
        return new ArticleView(file, parent);
    }
};

} // namespace

#include "WebViewPlugin.moc"
