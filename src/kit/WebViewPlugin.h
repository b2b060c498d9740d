// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QtPlugin>

class QUrl;
class QWidget;

namespace kit {

/**
 * What the web view plugin offers. Web views live in a plugin of their own, loaded on first use,
 * so that the program does not link QtWebEngine and starts without its cost.
 *
 * The view made emits titleChanged(QString) and urlChanged(QUrl) as the page changes.
 */
class WebViewPlugin
{
public:
    virtual ~WebViewPlugin() = default;
    /** A new view showing `url`, owned by `parent`. */
    virtual QWidget *createWebView(const QUrl &url, QWidget *parent) = 0;
};

} // namespace kit

#define QelvoWebViewPlugin_iid "app.qelvo.WebViewPlugin/1"
Q_DECLARE_INTERFACE(kit::WebViewPlugin, QelvoWebViewPlugin_iid)
