// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/InAppBrowser.h"

#include "kit/Bundle.h"
#include "kit/WebViewPlugin.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QPushButton>
#include <QVBoxLayout>

// Qt's own registration of the context that every later OpenGL context shares with; QtWebEngine
// renders through it. Exported by Qt Gui, declared only in its private headers.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace kit {

namespace {

constexpr int barHeight = 48;

// QtWebEngine draws with OpenGL contexts shared with one made before its first view, and crashes
// on that view when there is none. Setting Qt::AA_ShareOpenGLContexts before the application
// starts would make that context, and load the OpenGL driver, at every start; most runs never
// open a web page. So the context is made here, as Qt would have made it, just before the plugin
// brings QtWebEngine in. Where no OpenGL context can be created (a display without OpenGL),
// QtWebEngine finds the context invalid and draws in software, as it would have then too.
void shareOpenGLContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
}

// QtWebEngine sets the attribute as it loads, which Qt answers with a warning once the
// application runs; the context it asks for is there already, so the warning says nothing true.
QtMessageHandler previousHandler = nullptr;
void withoutLateAttributeWarning(
    QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg
        && message.startsWith(QLatin1String("Attribute Qt::AA_ShareOpenGLContexts")))
        return;
    previousHandler(type, context, message);
}

} // namespace

QString InAppBrowser::pluginDirectory()
{
    return Bundle::pluginDirectory();
}

WebViewPlugin *InAppBrowser::plugin()
{
    // Loaded once; a plugin that failed to load is not tried again in the same run.
    static bool tried = false;
    static WebViewPlugin *loaded = nullptr;
    if (tried)
        return loaded;
    tried = true;
    shareOpenGLContexts();
    QPluginLoader loader(QDir(pluginDirectory()).filePath(QStringLiteral("libqelvo_webview.so")));
    previousHandler = qInstallMessageHandler(withoutLateAttributeWarning);
    QObject *instance = loader.instance();
    qInstallMessageHandler(previousHandler);
    loaded = qobject_cast<WebViewPlugin *>(instance);
    if (!loaded)
        qInfo("web view plugin not loaded (%s); web pages open in the browser",
            qUtf8Printable(loader.errorString()));
    return loaded;
}

bool InAppBrowser::isWebPage(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool InAppBrowser::open(
    const QUrl &url, const QColor &barTint, ViewController *host, const QString &title)
{
    if (!isWebPage(url) || !host)
        return false;
    // One browser at a time: a host that already shows a screen shows nothing new.
    if (host->presentedViewController())
        return false;
    WebViewPlugin *web = plugin();
    if (!web)
        return QDesktopServices::openUrl(url);
    host->present(new InAppBrowser(url, barTint, title, web), true);
    return true;
}

InAppBrowser::InAppBrowser(
    const QUrl &url, const QColor &barTint, const QString &title, WebViewPlugin *plugin)
    : m_url(url)
{
    setObjectName(QStringLiteral("inAppBrowser"));
    setTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("browserBar"));
    m_bar->setFixedHeight(barHeight);
    m_bar->setAutoFillBackground(true);
    QPalette palette = m_bar->palette();
    palette.setColor(QPalette::Window, barTint.isValid() ? barTint : QColor(250, 82, 0));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    m_bar->setPalette(palette);
    auto *barLayout = new QHBoxLayout(m_bar);
    barLayout->setContentsMargins(8, 0, 8, 0);
    auto makeButton = [this](const QString &text, const char *name) {
        auto *button = new QPushButton(text, m_bar);
        button->setObjectName(QLatin1String(name));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { color: white; padding: 4px 10px; }"));
        return button;
    };
    m_close = makeButton(tr("关闭"), "closeButton");
    m_openInBrowser = makeButton(tr("在浏览器中打开"), "openInBrowserButton");
    m_titleLabel = new QLabel(title.isEmpty() ? url.host() : title, m_bar);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    barLayout->addWidget(m_close);
    barLayout->addWidget(m_titleLabel, 1);
    barLayout->addWidget(m_openInBrowser);
    layout->addWidget(m_bar);

    m_webView = plugin->createWebView(url, this);
    layout->addWidget(m_webView, 1);
    layout->addWidget(makeLoadFailedPage(), 1);
    connect(m_webView, SIGNAL(titleChanged(QString)), m_titleLabel, SLOT(setText(QString)));
    connect(m_webView, SIGNAL(urlChanged(QUrl)), this, SLOT(setCurrentUrl(QUrl)));
    connect(m_webView, SIGNAL(loadFailed(QUrl)), this, SLOT(showLoadFailed(QUrl)));
    connect(m_webView, SIGNAL(loadFinished(bool)), this, SLOT(loadFinished(bool)));

    connect(m_close, &QPushButton::clicked, this, [this] { dismiss(true); });
    connect(
        m_openInBrowser, &QPushButton::clicked, this, [this] { QDesktopServices::openUrl(m_url); });
}

void InAppBrowser::keyPressEvent(QKeyEvent *event)
{
    // The page has every key first, so the sheet's Escape never fires while it has the
    // keyboard; a key the page leaves unused comes back here, to its view's parent.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier
        && !presentedViewController()) {
        dismiss(true);
        return;
    }
    ViewController::keyPressEvent(event);
}

QWidget *InAppBrowser::makeLoadFailedPage()
{
    // Plain widgets on the window's palette: the notice follows the program's appearance.
    m_failedPage = new QWidget(this);
    m_failedPage->setObjectName(QStringLiteral("loadFailedPage"));
    m_failedPage->setAutoFillBackground(true);
    m_failedPage->hide();
    auto *column = new QVBoxLayout(m_failedPage);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(12);
    column->addStretch(1);
    auto *heading = new QLabel(tr("无法打开这个网页"), m_failedPage);
    heading->setObjectName(QStringLiteral("loadFailedTitle"));
    heading->setAlignment(Qt::AlignCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    heading->setFont(bold);
    column->addWidget(heading);
    auto *hint
        = new QLabel(tr("请检查网络连接后重新载入，或者复制地址，在浏览器中打开。"), m_failedPage);
    hint->setObjectName(QStringLiteral("loadFailedHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(hint);
    m_failedAddress = new QLabel(m_failedPage);
    m_failedAddress->setObjectName(QStringLiteral("failedAddress"));
    m_failedAddress->setAlignment(Qt::AlignCenter);
    m_failedAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_failedAddress->setTextFormat(Qt::PlainText);
    // A long address is cut at the edge rather than widening the sheet.
    m_failedAddress->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_failedAddress);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_copyAddress = new QPushButton(tr("复制地址"), m_failedPage);
    m_copyAddress->setObjectName(QStringLiteral("copyAddressButton"));
    m_reload = new QPushButton(tr("重新载入"), m_failedPage);
    m_reload->setObjectName(QStringLiteral("reloadButton"));
    for (QPushButton *button : { m_copyAddress, m_reload }) {
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(34);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(2);
    connect(m_copyAddress, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(m_failedAddress->text());
        m_copyAddress->setText(tr("已复制地址"));
    });
    connect(m_reload, &QPushButton::clicked, this, &InAppBrowser::reload);
    return m_failedPage;
}

void InAppBrowser::showLoadFailed(const QUrl &url)
{
    const QUrl failed = isWebPage(url) ? url : m_url;
    m_failedAddress->setText(failed.toString());
    m_failedAddress->setToolTip(failed.toString());
    m_copyAddress->setText(tr("复制地址"));
    m_reload->setText(tr("重新载入"));
    m_reload->setEnabled(true);
    m_webView->hide();
    m_failedPage->show();
}

void InAppBrowser::loadFinished(bool ok)
{
    if (ok) {
        m_failedPage->hide();
        m_webView->show();
    } else if (!m_reload->isEnabled()) {
        // Stopped rather than failed: the notice stays, ready for another try.
        m_reload->setText(tr("重新载入"));
        m_reload->setEnabled(true);
    }
}

void InAppBrowser::reload()
{
    // The notice stays until the page has loaded, so the engine's error page never shows.
    m_reload->setEnabled(false);
    m_reload->setText(tr("正在载入…"));
    const QUrl address(m_failedAddress->text());
    m_webView->setProperty("url", isWebPage(address) ? address : m_url);
}

void InAppBrowser::setCurrentUrl(const QUrl &url)
{
    // The page may move on; the browser's button opens where it is now.
    if (isWebPage(url))
        m_url = url;
}

} // namespace kit
