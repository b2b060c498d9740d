// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "learn/KZORLearnDetailViewController.h"

#include "detail/KZORShareFooterView.h"
#include "detail/RVSharePicture.h"
#include "kit/Bundle.h"
#include "kit/InAppBrowser.h"
#include "kit/NavigationBar.h"
#include "kit/NavigationController.h"
#include "kit/ShareSheet.h"
#include "kit/WebViewPlugin.h"
#include "kit/Window.h"
#include "rows/RVBarIcons.h"
#include "services/IAppleServiceUtil.h"
#include "store/KZORConstants.h"
#include "store/KZORInterfaceStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFrame>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Shows one article, either as plain text in a read-only QTextEdit or as a bundled page in a web
// view, chosen by the "type" entry of m_dataDict. viewDidLoad() builds the body through
// setupView(); a later switch between light and dark calls setupView() again with refresh set,
// which keeps the widgets and at most recolours the page. Page colours come from a script run in
// the page, so they are applied after a load and again after a switch. Sharing joins pictures of
// the navigation bar, the body and a footer and hands the result to the share sheet.
const QString lightScript
    = QStringLiteral("document.body.style.background='white'; document.body.style.color='black';");
// Sets the same two properties as the light script, so running either one replaces the effect of
// the other.
const QString darkScript = QStringLiteral(
    "document.body.style.background='#2b2c2e'; document.body.style.color='white';");

} // namespace

KZORLearnDetailViewController::KZORLearnDetailViewController(QWidget *parent)
    : kit::ViewController(parent)
{
    setObjectName(QStringLiteral("learnDetail"));
}

// A missing entry reads as an empty string, which matches neither kind: setupView() then adds no
// body.
QString KZORLearnDetailViewController::type() const
{
    return m_dataDict.value(QStringLiteral("type")).toString();
}

// The stored choice wins, so lightStyle gives the white page even when systemIsDark is true;
// systemIsDark counts only for followSystem.
QString KZORLearnDetailViewController::pageColoursScript(
    KZORAppearance appearance, bool systemIsDark)
{
    switch (appearance) {
    case KZORAppearance::lightStyle:
        return lightScript;
    case KZORAppearance::darkStyle:
        return darkScript;
    case KZORAppearance::followSystem:
        break;
    }
    return systemIsDark ? darkScript : lightScript;
}

void KZORLearnDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // The layout must exist before setupView() runs, because each body adds itself through
    // layout().
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The starting point that changeEvent() compares later palettes with.
    m_wasDark = KZORInterfaceStyle::isDark(palette());
    setupView(false);
}

void KZORLearnDetailViewController::changeEvent(QEvent *event)
{
    kit::ViewController::changeEvent(event);
    // Before loading there is no body to refresh, and viewDidLoad() will read the palette then in
    // force.
    if (event->type() != QEvent::PaletteChange || !isViewLoaded())
        return;
    const bool dark = KZORInterfaceStyle::isDark(palette());
    // A palette change that stays on the same side, dark to dark for example, needs no new page
    // colours.
    if (dark == m_wasDark)
        return;
    m_wasDark = dark;
    setupView(true);
}

void KZORLearnDetailViewController::setupView(bool refresh)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    // setupView() runs again on each light or dark switch, so the action is made once and reused.
    if (!m_shareItem) {
        m_shareItem = new QAction(RVBarIcons::shareIcon(), QString(), this);
        m_shareItem->setObjectName(QStringLiteral("shareItem"));
        m_shareItem->setToolTip(tr("分享"));
        connect(m_shareItem, &QAction::triggered, this, [this] { sharedPageViewWithItem(); });
    }
    setRightBarActions({ m_shareItem });
    const QString kind = type();
    if (kind == QLatin1String("text"))
        setupTextBody(refresh);
    else if (kind == QLatin1String("html"))
        setupHtmlBody(refresh);
}

void KZORLearnDetailViewController::setupTextBody(bool refresh)
{
    // The text view draws with palette colours and follows the switch by itself; building again
    // would put a second view in the layout.
    if (refresh)
        return;
    auto *text = new QTextEdit(this);
    text->setObjectName(QStringLiteral("textView"));
    text->setAccessibleName(title());
    text->setFrameShape(QFrame::NoFrame);
    text->setReadOnly(true);
    // Selectable by mouse, to copy from; no caret, so the keys scroll the text as a reader
    // expects of a page rather than walk a cursor down it first.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->document()->setDocumentMargin(16);
    // The text's inset: 10 above, 20 below, beside the margin all round.
    QTextFrameFormat frame = text->document()->rootFrame()->frameFormat();
    frame.setTopMargin(10 + 16);
    frame.setBottomMargin(20 + 16);
    text->document()->rootFrame()->setFrameFormat(frame);
    QFont font = text->font();
    font.setPixelSize(isPad() ? 18 : 16);
    text->document()->setDefaultFont(font);
    text->setPlainText(m_dataDict.value(QStringLiteral("content")).toString());
    // Five points between lines, over the whole text.
    QTextCursor cursor(text->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(5, QTextBlockFormat::LineDistanceHeight);
    cursor.mergeBlockFormat(spacing);
    text->viewport()->setBackgroundRole(QPalette::Base);
    layout()->addWidget(text);
    text->moveCursor(QTextCursor::Start);
    text->verticalScrollBar()->setValue(0);
    m_textView = text;
}

void KZORLearnDetailViewController::setupHtmlBody(bool refresh)
{
    if (refresh) {
        // The new look is shown before the choice that made it is stored; read the choice
        // once the change is complete.
        QTimer::singleShot(0, this, [this] { applyPageColours(); });
        return;
    }
    const QString name = m_dataDict.value(QStringLiteral("content")).toString();
    // The last dot splits name and extension: "a.b.html" is looked up as "a.b" with "html". With
    // no dot (-1) or only a leading one (0), the whole name is looked up without an extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString path = dot > 0 ? kit::Bundle::pathForResource(name.left(dot), name.mid(dot + 1))
                                 : kit::Bundle::pathForResource(name, QString());
    // The plugin is asked for only when the page was found, so a missing article does not load the
    // web engine.
    kit::WebViewPlugin *plugin = path.isEmpty() ? nullptr : kit::InAppBrowser::plugin();
    if (!plugin) {
        // No page, or no web views: the article stays blank.
        auto *blank = new QWidget(this);
        blank->setObjectName(QStringLiteral("blankPage"));
        layout()->addWidget(blank);
        return;
    }
    QWidget *view = plugin->createArticleView(QUrl::fromLocalFile(path), this);
    view->setAccessibleName(title());
    layout()->addWidget(view);
    // The view is known here only as a QWidget, so its signals are connected by name and a
    // mismatch shows up at run time, not when building. Colours wait for the load because the
    // script needs the page's body element.
    connect(view, SIGNAL(loadFinished(bool)), this, SLOT(applyPageColoursSlot()));
    connect(view, SIGNAL(linkActivated(QUrl)), this, SLOT(openLinkSlot(QUrl)));
    m_webView = view;
}

void KZORLearnDetailViewController::applyPageColours()
{
    // Also reached from the delayed refresh of an article left blank, which has no view to colour.
    if (!m_webView)
        return;
    const QString script = pageColoursScript(
        KZORUserDefaults::shared().appAppearance(), KZORInterfaceStyle::isDark(palette()));
    QMetaObject::invokeMethod(m_webView, "runJavaScript", Q_ARG(QString, script));
    emit pageColoursApplied(script);
}

void KZORLearnDetailViewController::openLink(const QUrl &url)
{
    // Links leave the article: web pages open in the in-app browser (or the user's browser);
    // anything else opens nothing.
    IAppleServiceUtil::openWebPage(url.toString(), themeColor(), this);
}

// Draws the whole document at its laid-out width, including what is scrolled out of sight. Gives a
// null image when there is no text view or the document has no size; sharePicture() then uses the
// app icon.
QImage KZORLearnDetailViewController::textPicture() const
{
    if (!m_textView)
        return {};
    QTextDocument *document = m_textView->document();
    const QSize size = document->size().toSize();
    if (size.isEmpty())
        return {};
    const qreal ratio = RVSharePicture::pixelRatio(m_textView);
    // Sized in device pixels but painted in document units: a 400 by 1000 document at ratio 2
    // gives an 800 by 2000 image.
    QImage picture(size * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels and the document layout does not paint the view's
    // background, so it is filled first.
    picture.fill(m_textView->viewport()->palette().color(m_textView->viewport()->backgroundRole()));
    QPainter painter(&picture);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = m_textView->palette();
    context.palette.setColor(QPalette::Text, m_textView->palette().color(QPalette::Text));
    document->documentLayout()->draw(&painter, context);
    painter.end();
    return picture;
}

QImage KZORLearnDetailViewController::sharePicture() const
{
    QImage header;
    // Outside a navigation controller the header stays a null image.
    if (kit::NavigationController *navigation = navigationController())
        header = RVSharePicture::screenshot(navigation->navigationBar());
    QImage body;
    const QString kind = type();
    if (kind == QLatin1String("text")) {
        body = textPicture();
        if (body.isNull())
            body = appShareIcon();
    } else if (kind == QLatin1String("html")) {
        // What the page shows now; the rest of a long page is not drawn.
        if (m_webView)
            body = m_webView->grab().toImage();
        if (body.isNull())
            body = appShareIcon();
    }
    // The footer exists only to be drawn: it is owned here and deleted on return, after its
    // picture has been taken.
    const std::unique_ptr<KZORShareFooterView> footer(shareFooterView(
        shareQRCodeImage(), shareQRCodeTitle(), tr("支持86版和98版，简体和繁体词库")));
    const QImage footerPicture = RVSharePicture::screenshot(footer.get());
    return RVSharePicture::joinShareImages(body, header, footerPicture);
}

void KZORLearnDetailViewController::sharedPageViewWithItem()
{
    auto *window = qobject_cast<kit::Window *>(currentKeyWindow());
    kit::ViewController *host = window ? window->rootViewController() : nullptr;
    if (!host)
        return;
    QString name = title().isEmpty() ? QStringLiteral("Qelvo") : title();
    // A slash would be read as a folder separator in the file name: "86/98" becomes "86_98.png".
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    kit::presentShareSheet(sharePicture(), host, name + QStringLiteral(".png"));
}
