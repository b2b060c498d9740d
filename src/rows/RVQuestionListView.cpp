// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "rows/RVQuestionListView.h"

#include "kit/Accessibility.h"
#include "kit/ItemViewFocus.h"
#include "kit/KineticScroller.h"
#include "rows/BrowseRoles.h"
#include "rows/RVCopyLabel.h"
#include "rows/RVLongPress.h"
#include "rows/RVRefreshControl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// A pull shows at half the finger's travel, and no further than this.
constexpr qreal pullResistance = 0.5;
constexpr qreal maximumPull = 150;

} // namespace

RVQuestionListView::RVQuestionListView(QWidget *parent)
    : QTableView(parent), m_longPress(new RVLongPress(viewport())),
      m_scroller(new kit::KineticScroller(Qt::Vertical, this))
{
    // One column as wide as the view, no headers, no grid, whole rows.
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows move with the pointer; a held button never scrolls on its own near an edge.
    setAutoScroll(false);
    // The rows reach a screen reader as cells named by their word and codes, and pressing one
    // opens it, as Return does.
    kit::exposeRowsAsCells(this);
    kit::showCurrentRowOnKeyboardFocus(this);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &RVQuestionListView::showCopyMenu);
    connect(m_longPress, &RVLongPress::longPressed, this, &RVQuestionListView::showCopyMenu);

    m_scroller->setLeadingOvershoot(pullResistance, maximumPull);
    connect(m_scroller, &kit::KineticScroller::positionChanged, this,
        &RVQuestionListView::scrollerMoved);
    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this,
        [this](int minimum, int maximum) { m_scroller->setRange(minimum, maximum); });
    // The wheel, the keys and the scroll bar move the list too; a drag starts from there.
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_pull <= 0)
            m_scroller->setPosition(value);
    });

    connect(this, &QAbstractItemView::clicked, this,
        [this](const QModelIndex &index) { emit rowOpened(index.row()); });
    connect(this, &QAbstractItemView::activated, this,
        [this](const QModelIndex &index) { emit rowOpened(index.row()); });
}

void RVQuestionListView::setUpWordList(
    const QString &accessibleName, QAbstractItemModel *model, QAbstractItemDelegate *delegate)
{
    setObjectName(QStringLiteral("tableView"));
    setAccessibleName(accessibleName);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(40);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setModel(model);
    setItemDelegate(delegate);
}

void RVQuestionListView::setModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *old = this->model()) {
        disconnect(
            old, &QAbstractItemModel::modelReset, this, &RVQuestionListView::updateRowHeight);
        disconnect(
            old, &QAbstractItemModel::rowsInserted, this, &RVQuestionListView::updateRowHeight);
    }
    // Connected before the table's own handlers, so that the row height is known before the
    // rows are laid out: changing it afterwards would resize every row one by one.
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &RVQuestionListView::updateRowHeight);
        connect(
            model, &QAbstractItemModel::rowsInserted, this, &RVQuestionListView::updateRowHeight);
    }
    QTableView::setModel(model);
    updateRowHeight();
}

void RVQuestionListView::updateRowHeight()
{
    QAbstractItemModel *rows = model();
    if (!rows || rows->rowCount() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The tallest of the first rows: a short heading on top (the search's "编码 …") must not
    // squeeze the rows under it.
    constexpr int sampledRows = 3;
    int height = 0;
    for (int row = 0; row < qMin(sampledRows, rows->rowCount()); ++row) {
        const QModelIndex index = rows->index(row, 0);
        height = qMax(height, itemDelegateForIndex(index)->sizeHint(option, index).height());
    }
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
        control->setParent(this);
        placeRefreshControl();
    }
}

void RVQuestionListView::placeRefreshControl()
{
    if (!m_refreshControl)
        return;
    // The control fills the gap that the pull opens above the rows.
    m_refreshControl->setGeometry(0, 0, width(), qRound(m_pull));
    m_refreshControl->setPullDistance(m_pull);
    m_refreshControl->raise();
}

void RVQuestionListView::scrollerMoved(qreal position)
{
    QScrollBar *bar = verticalScrollBar();
    if (position < bar->minimum()) {
        bar->setValue(bar->minimum());
        setPull(bar->minimum() - position);
    } else {
        setPull(0);
        bar->setValue(qRound(position));
    }
}

void RVQuestionListView::setPull(qreal pull)
{
    pull = qBound(0.0, pull, maximumPull);
    if (qFuzzyCompare(pull + 1, m_pull + 1))
        return;
    m_pull = pull;
    placeViewport();
    placeRefreshControl();
}

void RVQuestionListView::placeViewport()
{
    // The rows move down by the pull: the viewport slides down, keeping its size, so that the
    // rows and the scroll range stay as they are. Every layout of the view puts it back at the
    // top of its area, so it is moved again after each.
    QWidget *area = viewport();
    const int top = contentsRect().top() + viewportMargins().top() + qRound(m_pull);
    if (area->y() != top)
        area->move(area->x(), top);
}

void RVQuestionListView::updateGeometries()
{
    QTableView::updateGeometries();
    placeViewport();
}

bool RVQuestionListView::event(QEvent *event)
{
    const bool handled = QTableView::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::StyleChange)
        placeViewport();
    return handled;
}

void RVQuestionListView::showCopyMenu(const QPoint &position)
{
    const QModelIndex index = indexAt(position);
    const QString text = index.data(BrowseRole::CopyText).toString();
    if (text.isEmpty())
        return;
    // The menu takes the pointer; the press that opened it moves nothing any more.
    m_scroller->cancel();
    RVCopyLabel::showCopyMenu(
        viewport(), visualRect(index), text, viewport()->mapToGlobal(position));
}

void RVQuestionListView::mousePressEvent(QMouseEvent *event)
{
    m_pressHeldOnly = false;
    if (event->button() == Qt::LeftButton && m_scroller->press(event->globalPosition())) {
        // A press that stops a fling only holds the list.
        m_pressHeldOnly = true;
        m_longPress->cancel();
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void RVQuestionListView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    const bool wasDragging = m_scroller->state() == kit::KineticScroller::State::Dragging;
    if (m_scroller->move(event->globalPosition()) && !wasDragging) {
        // The drag is no press on a row: neither a long press nor a click.
        m_longPress->cancel();
        QMouseEvent cancel(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1),
            Qt::LeftButton, Qt::NoButton, event->modifiers());
        QTableView::mouseReleaseEvent(&cancel);
    }
    // A held button only drags: no selecting and no dragging of rows out of the list.
    event->accept();
}

void RVQuestionListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || kit::KineticScroller::isCancelledPress(event)) {
        if (event->button() == Qt::LeftButton)
            m_scroller->cancel();
        QTableView::mouseReleaseEvent(event);
        return;
    }
    const bool refresh = m_pull >= RVRefreshControl::triggerDistance;
    const bool taken = m_scroller->release(event->globalPosition());
    if (taken || std::exchange(m_pressHeldOnly, false)) {
        if (refresh && m_refreshControl)
            m_refreshControl->sendValueChanged();
        event->accept();
        return;
    }
    // A click: the table reports it as clicked() (and activated(), where the style opens items
    // on a single click).
    QTableView::mouseReleaseEvent(event);
}

void RVQuestionListView::wheelEvent(QWheelEvent *event)
{
    // The wheel takes over from a fling.
    if (m_scroller->state() == kit::KineticScroller::State::Scrolling && m_pull <= 0)
        m_scroller->stop();
    QTableView::wheelEvent(event);
}

void RVQuestionListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // QTableView's own would announce the row by a position that counts its hidden headers;
    // it adds nothing else.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    QAbstractItemView::currentChanged(current, previous);
    if (hasFocus())
        kit::notifyAccessibleCurrentRow(this, current);
}

void RVQuestionListView::selectionChanged(
    const QItemSelection &selected, const QItemSelection &deselected)
{
    // The same: the focus announcement above says which row is chosen.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    QAbstractItemView::selectionChanged(selected, deselected);
}

void RVQuestionListView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (currentIndex().isValid()) {
            emit activated(currentIndex());
            event->accept();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Moving through the rows with the keys shows where the keyboard is, as Tab does.
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void RVQuestionListView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeRefreshControl();
}
