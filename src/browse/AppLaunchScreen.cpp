// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "browse/AppLaunchScreen.h"

#include "kit/BarAppearance.h"
#include "kit/FirstFrame.h"

#include <QFontInfo>
#include <QGuiApplication>

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor brandOrange = QColor::fromRgbF(0.979f, 0.322f, 0.0f);

// The icon and the name are drawn in the tab-bar titles' font, scaled up. At launch that font is
// already loaded for the tab bar, which the window measures before it first shows, and a font of
// a size or weight of its own would cost a font engine and a shaping plan of its own, most of
// what drawing this picture costs.
QFont pictureFont()
{
    return kit::BarAppearance::tabBarItem().titleFont.value_or(QGuiApplication::font());
}

// Draws `text` centred in `rect` with `font` scaled to `pixelSize`.
void drawScaledText(QPainter &p, const QRectF &rect, const QString &text, QFont font,
    qreal pixelSize, Qt::Alignment alignment)
{
    const qreal base = QFontInfo(font).pixelSize();
    if (base <= 0)
        return;
    const qreal scale = pixelSize / base;
    p.save();
    p.setFont(font);
    p.translate(rect.topLeft());
    p.scale(scale, scale);
    p.drawText(QRectF(QPointF(0, 0), rect.size() / scale), alignment, text);
    p.restore();
}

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
    p.setPen(Qt::white);
    drawScaledText(p, QRectF(0, 0, side, side * 0.96), QStringLiteral("五"), pictureFont(),
        side * 0.62, Qt::AlignCenter);
    return pixmap;
}

} // namespace

// Draws the icon only at the sizes asked for, when they are asked for: the window is up
// before anyone wants its icon.
class AppIconEngine : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        painter->drawPixmap(rect, iconPixmap(qMax(rect.width(), rect.height())));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return iconPixmap(qMax(1, qMin(size.width(), size.height())));
    }
    QIconEngine *clone() const override { return new AppIconEngine; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return { QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64), QSize(128, 128),
            QSize(256, 256) };
    }
};

QIcon appIcon()
{
    return QIcon(new AppIconEngine);
}

AppLaunchScreen::AppLaunchScreen(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    updateOpaque();
}

bool AppLaunchScreen::isShownAtStart()
{
    // The tests and the accessibility checks start without it: it only delays the window they
    // drive by a second.
    return !qEnvironmentVariableIsSet("QELVO_SKIP_LAUNCH_SCREEN");
}

bool AppLaunchScreen::coversComingFirstFrame()
{
    return kit::FirstFrame::isPending() && isShownAtStart();
}

void AppLaunchScreen::setZoom(qreal zoom)
{
    m_zoom = zoom;
    updateOpaque();
    update();
}

void AppLaunchScreen::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    updateOpaque();
    update();
}

void AppLaunchScreen::updateOpaque()
{
    // While the picture hides everything, what lies beneath is not painted at all: the first
    // frame of the program is this picture alone. Once it grows transparent or smaller than
    // the window, the screens beneath show through and paint again.
    setAttribute(Qt::WA_OpaquePaintEvent, m_opacity >= 1.0 && m_zoom >= 1.0);
}

QPixmap AppLaunchScreen::icon(int side, qreal devicePixelRatio) const
{
    // Drawn once per size: the zoom repaints the picture every frame.
    const int pixels = qRound(side * devicePixelRatio);
    if (m_icon.width() != pixels) {
        m_icon = iconPixmap(pixels);
        m_icon.setDevicePixelRatio(devicePixelRatio);
    }
    return m_icon;
}

void AppLaunchScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setOpacity(m_opacity);
    const QPointF centre = QRectF(rect()).center();
    // At rest the picture is copied as it is; only the zoom needs a transform and smoothing.
    if (m_zoom != 1.0) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(centre);
        p.scale(m_zoom, m_zoom);
        p.translate(-centre);
    }
    p.fillRect(rect(), palette().window());

    const int side = qBound(64, qMin(width(), height()) / 5, 160);
    const QRectF iconRect(centre.x() - side / 2.0, centre.y() - side * 0.8, side, side);
    p.drawPixmap(iconRect.toRect(), icon(side, devicePixelRatioF()));
    p.setPen(palette().windowText().color());
    drawScaledText(p, QRectF(0, iconRect.bottom() + side * 0.15, width(), side * 0.5),
        QStringLiteral("Qelvo"), pictureFont(), qMax(20, side / 4),
        Qt::AlignHCenter | Qt::AlignTop);
}
