// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "rows/RVRefreshControl.h"

#include "kit/BarPainting.h"
#include "rows/RVBarIcons.h"

#include <QPainter>

// Paints the prompt in the gap above a pulled list. The pull distance drives visibility, opacity
// and the armed look, while a separate flag selects the refreshing look. sendValueChanged() raises
// that flag and endRefreshing() lowers it. Neither changes visibility, so a pull back to 0 hides
// the control even while the flag is up.
RVRefreshControl::RVRefreshControl(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("refreshControl"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void RVRefreshControl::endRefreshing()
{
    m_refreshing = false;
    update();
}

void RVRefreshControl::setPullDistance(qreal distance)
{
    distance = qMax(0.0, distance);
    // qFuzzyCompare() is unreliable when one value is 0, so both are shifted by 1.
    if (qFuzzyCompare(distance + 1, m_pull + 1))
        return;
    m_pull = distance;
    setVisible(m_pull > 0);
    update();
}

void RVRefreshControl::sendValueChanged()
{
    // Raised before the signal, so a directly connected slot that calls endRefreshing() at once
    // leaves the flag down.
    m_refreshing = true;
    update();
    emit valueChanged();
}

void RVRefreshControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Window));

    const qreal progress = qMin(1.0, m_pull / triggerDistance);
    const bool armed = progress >= 1.0;
    QColor ink = palette().color(QPalette::PlaceholderText);
    if (armed)
        ink = palette().color(QPalette::Text);
    // A pull of 32 gives progress 0.5 and opacity 0.625; the background is filled before this and
    // does not fade.
    painter.setOpacity(0.25 + 0.75 * progress);

    const QString text = m_refreshing ? tr("正在随机排序…")
        : armed                       ? tr("松开即可随机排序")
                                      : tr("下拉随机排序");
    QFont font = this->font();
    font.setPixelSize(14);
    painter.setFont(font);
    const int iconSide = 22;
    const int textWidth = painter.fontMetrics().horizontalAdvance(text);
    const int total = iconSide + 8 + textWidth;
    const int x = (width() - total) / 2;
    // The content hangs from the list's top edge, so it shows as the gap opens.
    const int middle = height() - qMin(height(), triggerDistance) / 2;

    painter.save();
    // With the origin at the icon's centre, the arrow turns in place; restore() brings back widget
    // coordinates for the text.
    painter.translate(x + iconSide / 2.0, middle);
    if (m_refreshing) {
        const QPixmap icon = kit::tintedIcon(
            RVBarIcons::shuffleIcon(), QSize(iconSide, iconSide), ink, devicePixelRatioF());
        painter.drawPixmap(QPointF(-iconSide / 2.0, -iconSide / 2.0), icon);
    } else {
        // An arrow that points down while pulling and turns up once a release would shuffle.
        painter.rotate(armed ? 180 : 0);
        painter.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(QPointF(0, -8), QPointF(0, 8));
        painter.drawPolyline(QPolygonF({ QPointF(-6, 2.5), QPointF(0, 8.5), QPointF(6, 2.5) }));
    }
    painter.restore();
    painter.setPen(ink);
    painter.drawText(QRect(x + iconSide + 8, middle - 12, textWidth + 2, 24),
        Qt::AlignVCenter | Qt::AlignLeft, text);
}
