// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/ImageViewer.h"

#include "kit/Accessibility.h"

#include <QGestureEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QPushButton>
#include <QWheelEvent>

#include <cmath>

namespace kit {

namespace {

// Shows one picture at a time and turns keys, buttons, wheel, drags and pinches into a page, a
// zoom and a pan. Paging goes through setCurrentIndex(), which fetches the picture and resets the
// view; zooming goes through zoomAround(), which limits both scale and pan. Painting derives
// everything from that state: fittedRect() gives the size at zoom 1, pictureRect() applies zoom
// and pan, and m_transition blends the result with sourceRect(). Closing with a source runs the
// same blend backwards and dismisses the screen when the animation finishes.
constexpr int transitionDuration = 220;
// A horizontal drag this long at the fitting size turns the page.
constexpr qreal swipeDistance = 60;
constexpr qreal doubleClickZoom = 2.5;

QPushButton *makeButton(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // Tab reaches the buttons; a click leaves the keyboard on the picture.
    button->setFocusPolicy(Qt::TabFocus);
    // The unfocused border is transparent rather than absent, so gaining focus only recolours it
    // and the button keeps its size.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: rgba(255,255,255,40); border-radius: 20px;"
        " font-size: 20px; min-width: 40px; min-height: 40px; padding: 0 8px;"
        " border: 2px solid transparent; }"
        "QPushButton:focus { border-color: white; }"
        "QPushButton:disabled { color: rgba(255,255,255,70); background: transparent; }"));
    return button;
}

} // namespace

ImageViewer::ImageViewer(int count, PictureSource picture, int startIndex, QWidget *parent)
    : ViewController(parent), m_count(qMax(0, count)), m_source(std::move(picture))
{
    setObjectName(QStringLiteral("imageViewer"));
    // Qt no longer clears the background, so paintEvent() has to cover the whole widget on each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    grabGesture(Qt::PinchGesture);
    m_indicator = new QLabel(this);
    m_indicator->setObjectName(QStringLiteral("pageIndicator"));
    m_indicator->setAlignment(Qt::AlignCenter);
    m_indicator->setStyleSheet(QStringLiteral("color: white; font-size: 16px;"));
    m_previous = makeButton(QStringLiteral("<"), "previousButton", this);
    m_next = makeButton(QStringLiteral(">"), "nextButton", this);
    m_close = makeButton(tr("关闭"), "closeButton", this);
    m_previous->setToolTip(tr("上一张"));
    m_next->setToolTip(tr("下一张"));
    m_previous->setAccessibleName(m_previous->toolTip());
    m_next->setAccessibleName(m_next->toolTip());
    m_close->setAccessibleName(m_close->text());
    setTabOrder(this, m_close);
    setTabOrder(m_close, m_previous);
    setTabOrder(m_previous, m_next);

    AccessibleTraits traits;
    traits.role = QAccessible::Graphic;
    traits.name = [this] { return pageName(); };
    // The conditions match those that enable the arrow buttons in updateControls().
    traits.actions = {
        { QAccessibleActionInterface::nextPageAction(), [this] { setCurrentIndex(m_index + 1); },
            [this] { return m_index + 1 < m_count; } },
        { QAccessibleActionInterface::previousPageAction(),
            [this] { setCurrentIndex(m_index - 1); }, [this] { return m_index > 0; } },
    };
    setAccessibleTraits(this, std::move(traits));
    connect(m_previous, &QPushButton::clicked, this, [this] { setCurrentIndex(m_index - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { setCurrentIndex(m_index + 1); });
    connect(m_close, &QPushButton::clicked, this, [this] { close(); });

    m_transitionAnimation.setDuration(transitionDuration);
    m_transitionAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_transitionAnimation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) {
            m_transition = value.toReal();
            update();
        });
    // finished comes only when a run reaches its end, not from stop(). After a shrink the picture
    // is already back in its row, so the screen goes without a second animation.
    connect(&m_transitionAnimation, &QVariantAnimation::finished, this, [this] {
        if (m_closing)
            dismiss(false);
        else
            updateControls();
    });

    // No page has this index, so the call below cannot return early as "already shown" and the
    // first picture is loaded. It comes last because updateControls() uses the labels and buttons
    // made above.
    m_index = -1;
    setCurrentIndex(startIndex);
}

void ImageViewer::setCurrentIndex(int index)
{
    // With no pages the upper bound below would be -1, under the lower one, so this case leaves
    // before the clamp and emits nothing.
    if (m_count == 0) {
        m_index = 0;
        m_picture = QImage();
        updateControls();
        return;
    }
    // Callers may step past either end. On the last of 7 pages, index 6, Right asks for 7, gets 6
    // and returns, keeping the current zoom and pan.
    index = qBound(0, index, m_count - 1);
    if (index == m_index)
        return;
    m_index = index;
    m_picture = m_source ? m_source(index) : QImage();
    m_zoom = 1;
    m_pan = {};
    updateControls();
    update();
    // Emitted last, so a listener already sees the new picture, title and zoom.
    emit currentIndexChanged(index);
}

void ImageViewer::setPageTitles(const QStringList &titles)
{
    m_titles = titles;
    updateControls();
}

QString ImageViewer::pageName() const
{
    const QString title = pageTitle(m_index);
    return title.isEmpty() ? tr("图片") : title;
}

void ImageViewer::setZoom(qreal zoom)
{
    zoomAround(zoom, QRectF(rect()).center());
}

// Every zoom change made by the user ends here. Asking for a scale out of range gives the nearest
// limit, and reaching the same scale again leaves the pan alone.
void ImageViewer::zoomAround(qreal zoom, const QPointF &point)
{
    zoom = qBound(1.0, zoom, maximumZoom());
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    // Keep the picture's point under `point` where it is.
    const QPointF centre = QRectF(rect()).center() + m_pan;
    const qreal factor = zoom / m_zoom;
    // The distance from the picture's centre to the point grows by the factor, and the centre
    // moves to make up for it. With the view's centre at x 400, no pan and a zoom from 1 to 2
    // around x 500, the pan becomes 500 - 400 - 100 * 2 = -100: the centre is at 300 and the
    // point, now 200 from it, is still at 500. The clamp that follows may shift it near an edge.
    m_pan = point - QRectF(rect()).center() - (point - centre) * factor;
    m_zoom = zoom;
    clampPan();
    update();
}

// Limits the pan to the part of the picture that overhangs the view. A fitted width of 600 at zoom
// 2 in a view 800 wide overhangs by (1200 - 800) / 2 = 200 on each side. An axis that fits has no
// spare room, so its pan returns to 0 and the picture is centred.
void ImageViewer::clampPan()
{
    const QRectF fitted = fittedRect();
    const qreal spareX = qMax(0.0, (fitted.width() * m_zoom - width()) / 2);
    const qreal spareY = qMax(0.0, (fitted.height() * m_zoom - height()) / 2);
    m_pan.setX(qBound(-spareX, m_pan.x(), spareX));
    m_pan.setY(qBound(-spareY, m_pan.y(), spareY));
}

// The picture's place at zoom 1 without pan, centred. A 1600 by 1200 picture in an 800 by 800 view
// becomes 800 by 600. Sizes are device independent, so a high-density image is not shown too
// large.
QRectF ImageViewer::fittedRect() const
{
    if (m_picture.isNull())
        return {};
    const QSizeF size = m_picture.deviceIndependentSize();
    const QSizeF room = QSizeF(size).scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
    // Small pictures keep their own size rather than grow blurred.
    const QSizeF shown = size.width() <= width() && size.height() <= height() ? size : room;
    QRectF area(QPointF(), shown);
    area.moveCenter(QRectF(rect()).center());
    return area;
}

QRectF ImageViewer::pictureRect() const
{
    const QRectF fitted = fittedRect();
    if (fitted.isNull())
        return {};
    QRectF zoomed(QPointF(), fitted.size() * m_zoom);
    zoomed.moveCenter(fitted.center() + m_pan);
    return zoomed;
}

void ImageViewer::setZoomSource(QWidget *source, const QRect &rect)
{
    m_zoomSource = source;
    m_zoomSourceRect = rect;
}

// Mapped anew on each call, so the animation follows a row that has moved. The result is null when
// no source was set or its widget has been destroyed, and callers then do without the grow and
// shrink.
QRectF ImageViewer::sourceRect() const
{
    if (!m_zoomSource || m_zoomSourceRect.isNull())
        return {};
    const QPoint topLeft = mapFromGlobal(m_zoomSource->mapToGlobal(m_zoomSourceRect.topLeft()));
    const QRectF row(topLeft, m_zoomSourceRect.size());
    // The picture's shape, as tall as the row, at the row's left.
    const QRectF fitted = fittedRect();
    if (fitted.isEmpty())
        return row;
    // A row 60 tall and a fitted picture of 800 by 600 give a width of 60 * 800 / 600 = 80.
    const qreal width = row.height() * fitted.width() / fitted.height();
    return { row.left() + 8, row.top(), width, row.height() };
}

void ImageViewer::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    setFocus(Qt::OtherFocusReason);
    if (!sourceRect().isNull() && animated) {
        m_transitionAnimation.stop();
        m_transitionAnimation.setStartValue(0.0);
        m_transitionAnimation.setEndValue(1.0);
        // Set before the start, so the picture begins over its row rather than at full size.
        m_transition = 0;
        m_transitionAnimation.start();
    }
}

void ImageViewer::close()
{
    if (m_closing)
        return;
    // Set before anything else: a second close() is ignored, and updateControls() keeps the arrows
    // hidden if it runs during the shrink.
    m_closing = true;
    if (sourceRect().isNull() || !isVisible()) {
        dismiss(true);
        return;
    }
    // The shrink starts from the fitted picture, as pictureRect() would otherwise include the zoom
    // and pan.
    m_zoom = 1;
    m_pan = {};
    m_indicator->hide();
    m_previous->hide();
    m_next->hide();
    m_close->hide();
    m_transitionAnimation.stop();
    // Starting from the current value lets a close during the opening turn back from where the
    // picture is.
    m_transitionAnimation.setStartValue(m_transition);
    m_transitionAnimation.setEndValue(0.0);
    m_transitionAnimation.start();
}

void ImageViewer::updateControls()
{
    m_indicator->setText(
        m_count == 0 ? QString() : QStringLiteral("%1/%2").arg(m_index + 1).arg(m_count));
    m_indicator->setAccessibleName(
        m_count == 0 ? QString() : tr("第 %1 张，共 %2 张").arg(m_index + 1).arg(m_count));
    setAccessibleDescription(m_indicator->accessibleName());
    // The sheet holding the viewer, a dialog, is named by the title too.
    if (title() != pageName())
        setTitle(pageName());
    // The name is computed on request by the function given in the constructor, so a change has to
    // be announced.
    notifyAccessibleNameChanged(this);
    m_previous->setEnabled(m_index > 0);
    m_next->setEnabled(m_index + 1 < m_count);
    m_previous->setVisible(m_count > 1 && !m_closing);
    m_next->setVisible(m_count > 1 && !m_closing);
}

void ImageViewer::layoutControls()
{
    m_indicator->setGeometry(0, height() - 52, width(), 36);
    // Sizes are settled first, because the positions are worked out from them.
    m_close->adjustSize();
    m_close->move(width() - m_close->width() - 16, 16);
    m_previous->adjustSize();
    m_next->adjustSize();
    m_previous->move(16, (height() - m_previous->height()) / 2);
    m_next->move(width() - m_next->width() - 16, (height() - m_next->height()) / 2);
}

void ImageViewer::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    // A new size changes how far the picture overhangs, so an earlier pan may now be out of range.
    clampPan();
    layoutControls();
}

void ImageViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal shown = m_transition;
    QColor backdrop(Qt::black);
    // With a source, black fades in over the window colour as the picture grows; without one it is
    // opaque at once.
    backdrop.setAlphaF(sourceRect().isNull() ? 1.0 : shown);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(rect(), backdrop);
    if (m_picture.isNull())
        return;
    QRectF target = pictureRect();
    const QRectF from = sourceRect();
    if (!from.isNull() && shown < 1) {
        // Each edge and side moves in a straight line from row to page: a left edge going from 100
        // to 0 is at 50 when shown is 0.5.
        target = QRectF(from.left() + (target.left() - from.left()) * shown,
            from.top() + (target.top() - from.top()) * shown,
            from.width() + (target.width() - from.width()) * shown,
            from.height() + (target.height() - from.height()) * shown);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
    // Where the keyboard is, when it got there from the keyboard.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange) && shown >= 1) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(target.adjusted(-4, -4, 4, 4), 4, 4);
    }
}

void ImageViewer::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Left:
        setCurrentIndex(m_index - 1);
        return;
    case Qt::Key_Right:
        setCurrentIndex(m_index + 1);
        return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setZoom(m_zoom * 1.25);
        return;
    case Qt::Key_Minus:
        setZoom(m_zoom / 1.25);
        return;
    default:
        ViewController::keyPressEvent(event);
    }
}

void ImageViewer::focusInEvent(QFocusEvent *event)
{
    ViewController::focusInEvent(event);
    update();
}

void ImageViewer::focusOutEvent(QFocusEvent *event)
{
    ViewController::focusOutEvent(event);
    update();
}

void ImageViewer::wheelEvent(QWheelEvent *event)
{
    const qreal steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    // An angle of 120 is one step and scales by 1.2; two steps give 1.44. Using a power makes
    // several partial steps add up to the same zoom as one whole step.
    zoomAround(m_zoom * std::pow(1.2, steps), event->position());
    event->accept();
}

void ImageViewer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragged = false;
    m_pressPoint = event->position();
    m_panAtPress = m_pan;
}

void ImageViewer::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF moved = event->position() - m_pressPoint;
    // Movement of up to 4 pixels still counts as a click. Once set, the flag lasts until the next
    // press, even if the pointer returns.
    if (moved.manhattanLength() > 4)
        m_dragged = true;
    if (m_zoom > 1) {
        // Measured from the press rather than the last move, so distance lost to the clamp does
        // not build up.
        m_pan = m_panAtPress + moved;
        clampPan();
        update();
    }
}

void ImageViewer::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    const QPointF moved = event->position() - m_pressPoint;
    // At the fitting size a sideways swipe turns the page.
    if (m_dragged && m_zoom <= 1 && std::abs(moved.x()) > swipeDistance
        && std::abs(moved.x()) > std::abs(moved.y()))
        setCurrentIndex(moved.x() < 0 ? m_index + 1 : m_index - 1);
}

// The second press of a double click arrives here and leaves m_pressed unset, so its release
// cannot be taken for a swipe.
void ImageViewer::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_zoom > 1)
        zoomAround(1, event->position());
    else
        zoomAround(doubleClickZoom, event->position());
}

bool ImageViewer::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->state() == Qt::GestureStarted)
                m_pinchStart = m_zoom;
            // The total factor counts from the start of the pinch, so it multiplies the zoom
            // stored then: 2 at the start and a factor of 1.5 give 3. The centre arrives in screen
            // coordinates.
            zoomAround(
                m_pinchStart * pinch->totalScaleFactor(), mapFromGlobal(pinch->centerPoint()));
            gestures->accept(pinch);
            return true;
        }
    }
    if (event->type() == QEvent::NativeGesture) {
        // A touchpad's pinch.
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // Here each event carries only its own change, so it applies to the current zoom: 0.1
            // at zoom 2 gives 2.2.
            zoomAround(m_zoom * (1 + gesture->value()), gesture->position());
            return true;
        }
    }
    return ViewController::event(event);
}

} // namespace kit
