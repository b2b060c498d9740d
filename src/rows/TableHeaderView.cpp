// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "rows/TableHeaderView.h"

#include "kit/Device.h"
#include "store/KZORConstants.h"

#include <QVBoxLayout>

namespace {

// Builds a header widget from nested layouts: an outer one stretches the content widget over the
// header, an inner one stacks title over subtitle. The constructor builds all of it, so
// makeHeader() only has to set the texts and, on the tablet idiom, replace the fonts.
QFont pixelFont(int pixels, bool bold)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

TableHeaderView::TableHeaderView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    loadContent();
}

void TableHeaderView::loadContent()
{
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    auto *layout = new QVBoxLayout(m_contentView);
    layout->setContentsMargins(16, 4, 16, 4);
    layout->setSpacing(1);

    m_titleLbl = new QLabel(m_contentView);
    m_titleLbl->setObjectName(QStringLiteral("titleLbl"));
    m_titleLbl->setFont(pixelFont(15, true));
    m_subtitleLbl = new QLabel(m_contentView);
    m_subtitleLbl->setObjectName(QStringLiteral("subtitleLbl"));
    m_subtitleLbl->setFont(pixelFont(12, false));
    m_subtitleLbl->setForegroundRole(QPalette::PlaceholderText);
    // This stretch and its twin below the labels share the spare height, which keeps the two texts
    // centred vertically.
    layout->addStretch();
    layout->addWidget(m_titleLbl);
    layout->addWidget(m_subtitleLbl);
    layout->addStretch();

    // The content follows the header in width and height.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_contentView);
    // A layout places its widgets only once it is activated, so the content gets its size here
    // already.
    m_contentView->setGeometry(rect());
}

TableHeaderView *TableHeaderView::makeHeader(
    const QString &title, const QString &subtitle, qreal height, QWidget *parent)
{
    // The width is taken once, here; fractional sizes are rounded, so a height of 43.5 becomes 44.
    auto *header = new TableHeaderView(QRect(0, 0, qRound(screenWidth()), qRound(height)), parent);
    header->m_titleLbl->setText(title);
    header->m_subtitleLbl->setText(subtitle);
    if (kit::Device::interfaceIdiom() == kit::InterfaceIdiom::pad) {
        header->m_titleLbl->setFont(pixelFont(17, false));
        header->m_subtitleLbl->setFont(pixelFont(14, false));
    }
    return header;
}
