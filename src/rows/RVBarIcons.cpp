// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "rows/RVBarIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// Every icon is drawn in a 24 × 24 box and scaled to the size asked for.
using Drawing = std::function<void(QPainter &)>;

// Runs the drawing again for each size asked for instead of scaling a stored bitmap, which keeps
// the strokes sharp. The QIcon built around an engine owns and deletes it, so the icon functions
// below pass a bare `new`.
class PathIconEngine : public QIconEngine
{
public:
    explicit PathIconEngine(Drawing drawing) : m_drawing(std::move(drawing)) { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal side = qMin(rect.width(), rect.height());
        // Centres the square box on the longer side: a 40 × 24 rectangle gives side 24 and starts
        // the box 8 to the right. Translating has to come before scaling, or the offset would be
        // scaled too.
        painter->translate(
            rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / 24.0, side / 24.0);
        painter->setOpacity(mode == QIcon::Disabled ? 0.4 : 1.0);
        m_drawing(*painter);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap picture(size);
        // A new pixmap's contents are undefined until filled, and the drawings cover only part of
        // it.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return picture;
    }

    QIconEngine *clone() const override { return new PathIconEngine(m_drawing); }

private:
    Drawing m_drawing;
};

QPen line(qreal width)
{
    return QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

namespace RVBarIcons {

QIcon shareIcon()
{
    return QIcon(new PathIconEngine([](QPainter &p) {
        p.setPen(line(1.8));
        QPainterPath tray;
        tray.moveTo(8.5, 9.5);
        tray.lineTo(5.5, 9.5);
        tray.lineTo(5.5, 21);
        tray.lineTo(18.5, 21);
        tray.lineTo(18.5, 9.5);
        tray.lineTo(15.5, 9.5);
        p.drawPath(tray);
        QPainterPath arrow;
        arrow.moveTo(12, 14.5);
        arrow.lineTo(12, 2.5);
        // A new subpath, so that the head is not joined to the lower end of the shaft.
        arrow.moveTo(8.3, 6.2);
        arrow.lineTo(12, 2.5);
        arrow.lineTo(15.7, 6.2);
        p.drawPath(arrow);
    }));
}

QIcon infoIcon()
{
    return QIcon(new PathIconEngine([](QPainter &p) {
        p.setPen(line(1.7));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 9.2, 9.2);
        p.setPen(line(2.2));
        p.drawLine(QPointF(12, 10.8), QPointF(12, 16.8));
        // The dot is filled without an outline, so its width stays 2.7, a little more than the
        // stem's 2.2.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(12, 7.4), 1.35, 1.35);
    }));
}

QIcon shuffleIcon()
{
    return QIcon(new PathIconEngine([](QPainter &p) {
        p.setPen(line(1.9));
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(3, 7);
        path.lineTo(6.5, 7);
        // Each control point is level with its end point, so the curve leaves and arrives
        // horizontally. Both curves pass through the box's centre (12, 12) at their midpoint.
        path.cubicTo(11.5, 7, 12.5, 17, 17.5, 17);
        path.lineTo(20.5, 17);
        path.moveTo(3, 17);
        path.lineTo(6.5, 17);
        path.cubicTo(11.5, 17, 12.5, 7, 17.5, 7);
        path.lineTo(20.5, 7);
        // Arrow heads.
        path.moveTo(18, 4.5);
        path.lineTo(20.5, 7);
        path.lineTo(18, 9.5);
        path.moveTo(18, 14.5);
        path.lineTo(20.5, 17);
        path.lineTo(18, 19.5);
        p.drawPath(path);
    }));
}

QIcon searchIcon()
{
    return QIcon(new PathIconEngine([](QPainter &p) {
        p.setPen(line(2.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
        p.setPen(line(2.4));
        // Starts about 6.9 from the lens's centre, inside the ring's outer edge at 7.5, so no gap
        // shows between them.
        p.drawLine(QPointF(15.4, 15.4), QPointF(20.5, 20.5));
    }));
}

} // namespace RVBarIcons
