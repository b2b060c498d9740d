// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/RVLinkButton.h"

#include <QKeyEvent>
#include <QPainter>

void RVLinkButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Presses now and releases a moment later, so the pressed tint gets painted and clicked()
        // arrives from the event loop, after this handler has returned.
        animateClick();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void RVLinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by 1 so the ring's 1.5-wide pen, reaching 0.75 outside its path, isn't clipped at the
    // widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor link = palette().color(QPalette::Link);
    if (isDown() || underMouse()) {
        QColor tint = link;
        tint.setAlpha(isDown() ? 60 : 28);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(frame, 6, 6);
    }
    // Qt sets this window attribute once focus moves by keyboard, so a mouse click alone brings up
    // no ring.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(link, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, 6, 6);
    }
    painter.setPen(link);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
