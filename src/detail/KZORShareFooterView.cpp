// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/KZORShareFooterView.h"

#include "detail/RVQRCode.h"
#include "detail/RVSharePicture.h"
#include "kit/Bundle.h"
#include "kit/Device.h"
#include "store/KZORLinks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <memory>

namespace {

// The footer's width when there is no screen to measure.
constexpr qreal fallbackWidth = 375;

// Sizes are in pixels, so the text keeps its proportion to the footer's pixel width whatever the
// screen's resolution in dots per inch.
QFont systemFont(int pixels)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    return font;
}

} // namespace

// The content view is a plain child, not part of a layout on the footer itself, so it gets its
// geometry from resizeEvent.
KZORShareFooterView::KZORShareFooterView(QWidget *parent) : QWidget(parent)
{
    // In the appearance of the picture above it: one picture, one appearance.
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
    setAutoFillBackground(true);

    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_shareImage = new QLabel(m_contentView);
    m_shareImage->setObjectName(QStringLiteral("shareImage"));
    // The pixmap is stretched to the label, whose square size resizeEvent sets; without this a
    // large code would be cropped.
    m_shareImage->setScaledContents(true);
    m_shareTitle = new QLabel(m_contentView);
    m_shareTitle->setObjectName(QStringLiteral("shareTitle"));
    m_shareTitle->setFont(systemFont(phoneTitleSize));
    m_shareSubTitle = new QLabel(m_contentView);
    m_shareSubTitle->setObjectName(QStringLiteral("shareSubTitle"));
    m_shareSubTitle->setFont(systemFont(phoneSubTitleSize));
    m_shareTitle->setForegroundRole(QPalette::Text);
    m_shareSubTitle->setForegroundRole(QPalette::PlaceholderText);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    // Equal stretches above and below keep the two lines together at the middle of the footer's
    // height.
    texts->addStretch();
    texts->addWidget(m_shareTitle);
    texts->addWidget(m_shareSubTitle);
    texts->addStretch();
    auto *layout = new QHBoxLayout(m_contentView);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->setSpacing(20);
    layout->addWidget(m_shareImage);
    layout->addLayout(texts, 1);
}

// Does by hand what a layout on the footer would do. The 24 is the content layout's 12 above plus
// 12 below: a footer 131 high gets a QR square of 107.
void KZORShareFooterView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_contentView->setGeometry(rect());
    // The QR code is a square filling the height inside the margins.
    const int side = std::max(0, height() - 24);
    m_shareImage->setFixedSize(side, side);
}

KZORShareFooterView *shareFooterView(
    const QImage &picture, const QString &title, const QString &subtitle)
{
    // An empty screen size means nothing to measure, and the fallback width is used instead.
    QSizeF screen = kit::Device::mainScreenSize();
    const qreal width = screen.width() > 0 ? screen.width() : fallbackWidth;
    auto *footer = new KZORShareFooterView;
    // A width of 375 gives a height of 131.25, rounded to 131.
    footer->setGeometry(0, 0, qRound(width), qRound(width * 0.35));
    footer->shareImage()->setPixmap(QPixmap::fromImage(picture));
    footer->shareTitle()->setText(title);
    footer->shareSubTitle()->setText(subtitle);
    // Replaces the phone sizes of 15 and 12 that the constructor has set.
    if (kit::Device::interfaceIdiom() == kit::InterfaceIdiom::pad) {
        footer->shareTitle()->setFont(systemFont(21));
        footer->shareSubTitle()->setFont(systemFont(16));
    }
    return footer;
}

QString shareQRCodeTitle()
{
    // The name is joined on outside the translated text, so it stays the same in each language.
    return QCoreApplication::translate("KZORShareFooterView", "长按识别二维码下载")
        + QStringLiteral("Qelvo");
}

QString shareSubTitleText()
{
    return QCoreApplication::translate("KZORShareFooterView", "支持86版和98版，简体和繁体词库");
}

QImage shareQRCodeImage()
{
    return RVQRCode::image(KZORLinks::shared().storePageAddress);
}

QImage appShareIcon()
{
    // A file that cannot be read gives a null image, as QImage's constructor does.
    return QImage(
        kit::Bundle::pathForResource(QStringLiteral("App-share-Icon"), QStringLiteral("png")));
}

QImage shareTablePicture(QWidget *table, const QImage &header)
{
    // The footer has no parent, so the smart pointer frees it on both ways out of the function.
    const std::unique_ptr<KZORShareFooterView> footer(
        shareFooterView(shareQRCodeImage(), shareQRCodeTitle(), shareSubTitleText()));
    // An item view is tried first. A null picture from it falls through to the screenshot path, as
    // does a widget of another kind.
    if (auto *view = qobject_cast<QAbstractItemView *>(table)) {
        QImage picture = RVSharePicture::tableSharePicture(view, header, footer.get());
        if (!picture.isNull())
            return picture;
    }
    // Second choice: a screenshot of the widget, then the icon when even that is null.
    QImage body = RVSharePicture::screenshot(table);
    if (body.isNull())
        body = appShareIcon();
    return RVSharePicture::joinShareImages(body, header, RVSharePicture::screenshot(footer.get()));
}

QImage detailSharePicture(QWidget *table)
{
    return shareTablePicture(table, QImage());
}
