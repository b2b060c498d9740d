// Qelvo: learn and look up Wubi codes.
#include "browse/AppLaunchScreen.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor brandOrange = QColor::fromRgbF(0.979f, 0.322f, 0.0f);

QPixmap iconPixmap(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, side, side), side * 0.22, side * 0.22);
    QLinearGradient fill(0, 0, 0, side);
    fill.setColorAt(0, brandOrange.lighter(115));
    fill.setColorAt(1, brandOrange);
    p.fillPath(shape, fill);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(qRound(side * 0.62));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, side, side * 0.96), Qt::AlignCenter, QStringLiteral("五"));
    return pixmap;
}

} // namespace

QIcon appIcon()
{
    QIcon icon;
    for (int side : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(iconPixmap(side));
    return icon;
}

AppLaunchScreen::AppLaunchScreen(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AppLaunchScreen::setZoom(qreal zoom)
{
    m_zoom = zoom;
    update();
}

void AppLaunchScreen::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void AppLaunchScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(m_opacity);
    const QPointF centre = QRectF(rect()).center();
    p.translate(centre);
    p.scale(m_zoom, m_zoom);
    p.translate(-centre);
    p.fillRect(rect(), palette().window());

    const int side = qBound(64, qMin(width(), height()) / 5, 160);
    const QRectF iconRect(centre.x() - side / 2.0, centre.y() - side * 0.8, side, side);
    p.drawPixmap(iconRect.toRect(), iconPixmap(side * 2));
    QFont font = p.font();
    font.setPixelSize(qMax(20, side / 4));
    font.setBold(true);
    p.setFont(font);
    p.setPen(palette().windowText().color());
    p.drawText(QRectF(0, iconRect.bottom() + side * 0.15, width(), side * 0.5),
               Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Qelvo"));
}
