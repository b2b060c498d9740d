// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"

#include <QColor>
#include <QPointer>
#include <QUrl>

class QLabel;
class QPushButton;

namespace kit {

class WebViewPlugin;

/**
 * A web page shown inside the program: a modal screen with a bar in the caller's tint holding
 * the page title, a close button and an action that opens the page in the user's own browser,
 * over a QtWebEngine view from the web view plugin. A page that cannot be loaded (offline, say)
 * shows the program's own notice, in its language and colours, with the address to copy and a
 * way to try again.
 */
class InAppBrowser : public ViewController
{
    Q_OBJECT

public:
    /**
     * Shows `url` from `host`. Only http and https addresses with a host open: anything else
     * shows nothing and returns false, as does a host that already presents a screen. When the
     * plugin or QtWebEngine is missing, the page goes to the user's browser instead.
     */
    static bool open(
        const QUrl &url, const QColor &barTint, ViewController *host, const QString &title = {});

    /** Whether `url` is one open() shows. */
    static bool isWebPage(const QUrl &url);

    /** The web view plugin, loaded on first call; nullptr when it cannot be had. */
    static WebViewPlugin *plugin();
    /** Where the plugin is looked for: QELVO_PLUGIN_DIR, else the plugin folder beside the
     * program's own (lib/qelvo/plugins under the prefix). */
    static QString pluginDirectory();

    QUrl url() const { return m_url; }
    QWidget *webView() const { return m_webView; }
    QWidget *bar() const { return m_bar; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *openInBrowserButton() const { return m_openInBrowser; }
    /** The notice shown in place of a page that could not be loaded. */
    QWidget *loadFailedPage() const { return m_failedPage; }
    QLabel *failedAddressLabel() const { return m_failedAddress; }
    QPushButton *copyAddressButton() const { return m_copyAddress; }
    QPushButton *reloadButton() const { return m_reload; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void setCurrentUrl(const QUrl &url);
    void showLoadFailed(const QUrl &url);
    void loadFinished(bool ok);

private:
    InAppBrowser(
        const QUrl &url, const QColor &barTint, const QString &title, WebViewPlugin *plugin);
    QWidget *makeLoadFailedPage();
    void reload();

    QUrl m_url;
    QWidget *m_bar = nullptr;
    QWidget *m_webView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_openInBrowser = nullptr;
    QWidget *m_failedPage = nullptr;
    QLabel *m_failedAddress = nullptr;
    QPushButton *m_copyAddress = nullptr;
    QPushButton *m_reload = nullptr;
};

} // namespace kit
