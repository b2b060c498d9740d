// Qelvo: learn and look up Wubi codes.
#include "kit/WebViewPlugin.h"

#include <QObject>
#include <QUrl>
#include <QWebEngineView>

#include <unistd.h>

namespace {

class QelvoWebViewPlugin : public QObject, public kit::WebViewPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QelvoWebViewPlugin_iid)
    Q_INTERFACES(kit::WebViewPlugin)

public:
    QWidget *createWebView(const QUrl &url, QWidget *parent) override
    {
        // Chromium's sandbox refuses to start as root; users are not root, a build machine
        // may be.
        if (::geteuid() == 0) {
            QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
            if (!flags.contains("--no-sandbox"))
                qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --no-sandbox");
        }
        auto *view = new QWebEngineView(parent);
        view->setObjectName(QStringLiteral("webView"));
        view->load(url);
        return view;
    }
};

} // namespace

#include "WebViewPlugin.moc"
