// Qelvo: learn and look up Wubi codes.
#include "browse/RVQuestionListView.h"

#include "browse/BrowseRoles.h"
#include "browse/RVRefreshControl.h"
#include "detail/RVCopyLabel.h"
#include "detail/RVLongPress.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVariantAnimation>

namespace {

// A pull shows at half the finger's travel, and no further than this.
constexpr qreal pullResistance = 0.5;
// In shown distance: at half the finger's travel, the limit is reached after 300 pixels of drag.
constexpr qreal maximumPull = 150;
constexpr int settleDuration = 220;
constexpr int flingDuration = 700;
// Flings below this speed (points per second) just stop.
constexpr qreal minimumFlingSpeed = 250;

} // namespace

RVQuestionListView::RVQuestionListView(QWidget *parent)
    : QTableView(parent), m_longPress(new RVLongPress(viewport())),
      m_settle(new QVariantAnimation(this)), m_fling(new QVariantAnimation(this))
{
    // One column as wide as the view, no headers, no grid, whole rows.
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    // Fixed rows keep the header's default size, which updateRowHeight() sets for the whole table
    // at once.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab then moves the focus out of the list instead of from cell to cell.
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);

    // A right click arrives as a signal with a viewport position, so it can share showCopyMenu()
    // with the long press.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &RVQuestionListView::showCopyMenu);
    connect(m_longPress, &RVLongPress::longPressed, this, &RVQuestionListView::showCopyMenu);

    m_settle->setDuration(settleDuration);
    m_settle->setEasingCurve(QEasingCurve::OutCubic);
    // Each step goes through setPull(), so the rows and the refresh control move together.
    connect(m_settle, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { setPull(value.toReal()); });

    m_fling->setDuration(flingDuration);
    m_fling->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fling, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { verticalScrollBar()->setValue(value.toInt()); });
}

void RVQuestionListView::setModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *old = this->model()) {
        disconnect(old, &QAbstractItemModel::modelReset, this, &RVQuestionListView::updateRowHeight);
        disconnect(old, &QAbstractItemModel::rowsInserted, this, &RVQuestionListView::updateRowHeight);
    }
    // Connected before the table's own handlers, so that the row height is known before the
    // rows are laid out: changing it afterwards would resize every row one by one.
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &RVQuestionListView::updateRowHeight);
        connect(model, &QAbstractItemModel::rowsInserted, this, &RVQuestionListView::updateRowHeight);
    }
    QTableView::setModel(model);
    // A model that already holds rows emits no reset when it is set, so its first row is measured
    // here.
    updateRowHeight();
}

void RVQuestionListView::updateRowHeight()
{
    QAbstractItemModel *rows = model();
    // With no first row to measure, the previous height stays until rows arrive.
    if (!rows || rows->rowCount() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex first = rows->index(0, 0);
    const int height = itemDelegateForIndex(first)->sizeHint(option, first).height();
    if (height > 0 && height != verticalHeader()->defaultSectionSize())
        verticalHeader()->setDefaultSectionSize(height);
}

RVRefreshControl *RVQuestionListView::refreshControl() const
{
    return m_refreshControl;
}

void RVQuestionListView::setRefreshControl(RVRefreshControl *control)
{
    m_refreshControl = control;
    if (control) {
        // The control becomes a child of the view, not of the viewport, because it sits in the
        // margin above the viewport.
        control->setParent(this);
        placeRefreshControl();
    }
}

void RVQuestionListView::placeRefreshControl()
{
    if (!m_refreshControl)
        return;
    // The viewport's top already includes the pull margin, so the control reaches up from it: with
    // the top at 40 and a pull of 40, it covers 0 to 40.
    const QRect area = viewport()->geometry();
    m_refreshControl->setGeometry(
        area.left(), area.top() - qRound(m_pull), area.width(), qRound(m_pull));
    m_refreshControl->setPullDistance(m_pull);
}

void RVQuestionListView::setPull(qreal pull)
{
    pull = qBound(0.0, pull, maximumPull);
    // qFuzzyCompare() is unreliable when one side is zero, hence the + 1 on both. An unchanged
    // pull skips a new layout.
    if (qFuzzyCompare(pull + 1, m_pull + 1))
        return;
    // Stored before the margins change, since that can resize the viewport and reach
    // placeRefreshControl() through resizeEvent().
    m_pull = pull;
    // The rows move down by the pull; the control fills the gap above them.
    setViewportMargins(0, qRound(pull), 0, 0);
    // Comes after the margin change because it reads the viewport's new geometry.
    placeRefreshControl();
}

void RVQuestionListView::settlePull()
{
    m_settle->stop();
    if (m_pull <= 0)
        return;
    // Starts from the pull as shown now, so a settle that was cut short continues without a jump.
    m_settle->setStartValue(m_pull);
    m_settle->setEndValue(0.0);
    m_settle->start();
}

// A positive velocity is a finger moving down, which lowers the scroll value. A velocity of -1200
// gives 1200 × 0.7 / 3 = 280, so the target is the current value plus 280, held within the bar's
// range.
void RVQuestionListView::fling(qreal velocity)
{
    QScrollBar *bar = verticalScrollBar();
    if (qAbs(velocity) < minimumFlingSpeed || bar->maximum() == bar->minimum())
        return;
    // An ease-out over flingDuration travels about a third of speed × duration.
    const int target = qBound(bar->minimum(),
        bar->value() - qRound(velocity * flingDuration / 1000.0 / 3.0), bar->maximum());
    m_fling->setStartValue(bar->value());
    m_fling->setEndValue(target);
    m_fling->start();
}

void RVQuestionListView::showCopyMenu(const QPoint &position)
{
    const QModelIndex index = indexAt(position);
    // A position outside the rows gives an invalid index, whose data is empty, so no menu opens
    // there.
    const QString text = index.data(BrowseRole::CopyText).toString();
    if (text.isEmpty())
        return;
    // Ends the press, so that the release after a long press is not reported as a tap and further
    // moves do not drag.
    m_pressed = false;
    RVCopyLabel::showCopyMenu(
        viewport(), visualRect(index), text, viewport()->mapToGlobal(position));
}

void RVQuestionListView::mousePressEvent(QMouseEvent *event)
{
    // A press of any button halts a running fling; only the left button goes on to start a drag.
    m_fling->stop();
    if (event->button() == Qt::LeftButton) {
        m_settle->stop();
        m_pressed = true;
        m_dragging = false;
        m_pressPosition = event->position().toPoint();
        // Counts a pull still showing as travel beyond the top, so a list caught while settling
        // does not jump. With the bar at 0 and a pull of 30 this is -60, which the first drag step
        // turns back into 30.
        m_pressValue = verticalScrollBar()->value() - qRound(m_pull / pullResistance);
        m_clock.start();
        m_sampleTime = 0;
        m_sampleY = m_pressPosition.y();
        m_velocity = 0;
    }
    QTableView::mousePressEvent(event);
}

void RVQuestionListView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    const QPoint position = event->position().toPoint();
    const QPoint moved = position - m_pressPosition;
    // Once a drag has begun, its direction is not tested again, so later sideways movement does
    // not end it.
    if (!m_dragging) {
        // Sideways drags belong to the pages around the list.
        if (qAbs(moved.y()) <= QApplication::startDragDistance()
            || qAbs(moved.y()) < qAbs(moved.x()))
            return;
        m_dragging = true;
        // A moving finger must not open the copy menu halfway through a scroll.
        m_longPress->cancel();
    }

    QScrollBar *bar = verticalScrollBar();
    // Travel past the top becomes pull. From a press value of 20, a drag of 100 down wants -80:
    // the bar stops at 0 and the pull is 80 × 0.5 = 40.
    const int wanted = m_pressValue - moved.y();
    if (wanted < bar->minimum()) {
        bar->setValue(bar->minimum());
        setPull((bar->minimum() - wanted) * pullResistance);
    } else {
        setPull(0);
        bar->setValue(wanted);
    }

    const qint64 now = m_clock.elapsed();
    // Several moves can fall in the same millisecond; skipping them avoids a division by zero.
    if (now > m_sampleTime) {
        const qreal speed = (position.y() - m_sampleY) * 1000.0 / qreal(now - m_sampleTime);
        // Blends in the previous speed to even out jitter: 500 after 1000 gives 0.6 × 500 + 0.4 ×
        // 1000 = 700. After a gap of more than 100 ms the old speed no longer counts.
        m_velocity = now - m_sampleTime > 100 ? speed : 0.6 * speed + 0.4 * m_velocity;
        m_sampleTime = now;
        m_sampleY = position.y();
    }
    event->accept();
}

void RVQuestionListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    if (!m_dragging) {
        const QModelIndex pressed = indexAt(m_pressPosition);
        QTableView::mouseReleaseEvent(event);
        const QModelIndex released = indexAt(event->position().toPoint());
        // A tap must start and end on the same row. Two positions outside the rows also compare
        // equal, as invalid indexes, so validity is tested first.
        if (pressed.isValid() && pressed == released)
            emit tapped(pressed);
        return;
    }
    m_dragging = false;
    // Read before settlePull() starts to shrink the pull.
    const bool refresh = m_pull >= RVRefreshControl::triggerDistance;
    // A finger that rested before lifting does not fling.
    const bool resting = m_clock.elapsed() - m_sampleTime > 100;
    // A list still pulled down only settles back, so the fling and the settle do not work against
    // each other.
    if (m_pull <= 0 && !resting)
        fling(m_velocity);
    settlePull();
    if (refresh && m_refreshControl)
        m_refreshControl->sendValueChanged();
    event->accept();
}

void RVQuestionListView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Without a current row the key goes to the table's own handling below.
        if (currentIndex().isValid()) {
            emit tapped(currentIndex());
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void RVQuestionListView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // Runs after the base class and also when the pull margin resizes the viewport, keeping the
    // control as wide as the rows.
    placeRefreshControl();
}
