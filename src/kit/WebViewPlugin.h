// SPDX-License-Identifier: GPL-3.0-or-later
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
 * The view made emits titleChanged(QString) and urlChanged(QUrl) as the page changes,
 * loadFinished(bool) when a load ends, and loadFailed(QUrl) when a page could not be loaded
 * at all (no network, no such host), so that the caller can show a page of its own in place of
 * the engine's error page. Its
 * `url` property loads the address written to it.
 */
class WebViewPlugin
{
public:
    virtual ~WebViewPlugin() = default;
    /** A new view showing `url`, owned by `parent`. */
    virtual QWidget *createWebView(const QUrl &url, QWidget *parent) = 0;

    /**
     * A new view showing the local page `file`, owned by `parent`, for pages that ship with the
     * program. The page may read that one file and nothing else, local or remote; JavaScript
     * runs. A link the user follows is not opened in the view: the view emits
     * linkActivated(QUrl) and the caller decides.
     *
     * The view emits loadFinished(bool) when the page has loaded, and has the slots
     * runJavaScript(QString), which runs a script in the page, and
     * evaluateJavaScript(QString), which runs one and emits javaScriptResult(QVariant) with
     * its value.
     */
    virtual QWidget *createArticleView(const QUrl &file, QWidget *parent) = 0;
};

} // namespace kit

#define QelvoWebViewPlugin_iid "app.qelvo.WebViewPlugin/2"
Q_DECLARE_INTERFACE(kit::WebViewPlugin, QelvoWebViewPlugin_iid)
