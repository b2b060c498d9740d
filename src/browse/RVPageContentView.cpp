// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "browse/RVPageContentView.h"

#include "kit/KineticScroller.h"
#include "kit/ViewController.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// A wheel notch, in eighths of a degree.
constexpr int wheelNotch = 120;
// Wheel events closer together than this belong to one burst, which turns at most one page.
constexpr qint64 wheelBurstGap = 200;
// A trackpad swipe that travels this share of a page goes on to the next page.
constexpr qreal swipeThreshold = 0.15;
constexpr int pageAnimationTime = 250;

} // namespace

// The pages' viewport.
class RVPageContentView::Pager : public QWidget
{
public:
    explicit Pager(RVPageContentView *owner) : QWidget(owner)
    {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }
};

RVPageContentView::RVPageContentView(const QRect &frame,
    const QList<kit::ViewController *> &childVcs, kit::ViewController *parentVc, QWidget *parent)
    : QWidget(parent), m_childVcs(childVcs), m_parentVc(parentVc)
{
    setGeometry(frame);
    if (parentVc) {
        for (kit::ViewController *child : m_childVcs)
            parentVc->addChildViewController(child);
    }

    m_collectionView = new Pager(this);
    m_collectionView->setGeometry(rect());
    for (kit::ViewController *child : m_childVcs) {
        child->setParent(m_collectionView);
        child->hide();
    }

    // A drag turns at most one page: it comes to rest on one of the two pages around the point
    // of release, the one nearer to where its fling would end.
    m_scroller = new kit::KineticScroller(Qt::Horizontal, this);
    m_scroller->setSnap(
        [this](qreal released, qreal projected) {
            const qreal w = pageWidth();
            if (w <= 0)
                return released;
            return std::clamp(std::round(projected / w) * w, std::floor(released / w) * w,
                std::ceil(released / w) * w);
        },
        pageAnimationTime);
    m_scroller->setRange(0, maximumOffset());
    connect(
        m_scroller, &kit::KineticScroller::positionChanged, this, [this](qreal x) { scrollTo(x); });
    connect(m_scroller, &kit::KineticScroller::stateChanged, this,
        [this](kit::KineticScroller::State state) { scrollerStateChanged(state); });

    // Horizontal wheel movements page even over a child that would take them itself (a list
    // turns shift and the wheel into its own page scrolling), so they are caught first; so are
    // the pointer's presses and drags over the pages, which turn them.
    qApp->installEventFilter(this);
    layoutPages();

    // A parent already on screen shows the first page at once.
    if (kit::ViewController *first = currentViewController(); first && m_parentVc) {
        if (m_parentVc->appearance() == kit::ViewController::Appearance::Appeared) {
            first->beginAppearanceTransition(true, false);
            first->endAppearanceTransition();
        } else if (m_parentVc->appearance() == kit::ViewController::Appearance::Appearing) {
            first->beginAppearanceTransition(true, false);
        }
    }
}

RVPageContentView::~RVPageContentView()
{
    qApp->removeEventFilter(this);
}

kit::ViewController *RVPageContentView::parentVc() const
{
    return m_parentVc;
}

RVPageContentViewDelegate *RVPageContentView::delegate() const
{
    return m_delegate.get();
}

void RVPageContentView::setDelegate(RVPageContentViewDelegate *delegate)
{
    m_delegate.set(delegate);
}

QWidget *RVPageContentView::collectionView() const
{
    return m_collectionView;
}

kit::ViewController *RVPageContentView::currentViewController() const
{
    return m_childVcs.value(m_shownPage);
}

qreal RVPageContentView::pageWidth() const
{
    return width();
}

qreal RVPageContentView::maximumOffset() const
{
    return std::max<qreal>(0, pageWidth() * (m_childVcs.size() - 1));
}

void RVPageContentView::showPage(int index)
{
    m_isForbidScrollDelegate = true;
    m_swiping = false;
    m_relayout = true; // stopping the scroller must not start a settling move
    m_scroller->stop();
    m_relayout = false;
    const int page = std::clamp(index, 0, std::max(0, int(m_childVcs.size()) - 1));
    if (pageWidth() <= 0) {
        // Nothing can scroll yet; the page is taken up when the view gets its width.
        setShownPage(page);
        return;
    }
    scrollTo(pageWidth() * page);
}

void RVPageContentView::beginDragging()
{
    m_isForbidScrollDelegate = false;
    m_startOffsetX = m_offsetX;
}

void RVPageContentView::scrollTo(qreal x)
{
    x = std::clamp<qreal>(x, 0, maximumOffset());
    if (x == m_offsetX)
        return;
    m_offsetX = x;
    m_scroller->setPosition(x);
    layoutPages();
    if (!m_relayout)
        scrollViewDidScroll();
    settleShownPage();
}

void RVPageContentView::scrollViewDidScroll()
{
    if (m_isForbidScrollDelegate)
        return;
    const qreal w = pageWidth();
    const int n = int(m_childVcs.size());
    // Without a width no page can be computed; nothing is reported.
    if (w <= 0 || n == 0)
        return;
    const qreal x = m_offsetX;
    const qreal frac = x / w - std::floor(x / w);
    int sourceIndex = 0;
    int targetIndex = 0;
    qreal progress = 0;
    if (x > m_startOffsetX) {
        sourceIndex = int(x / w);
        targetIndex = sourceIndex + 1;
        if (targetIndex >= n)
            targetIndex = n - 1;
        progress = frac;
        if (x - m_startOffsetX == w || frac == 0) {
            progress = 1;
            targetIndex = sourceIndex;
        }
    } else {
        targetIndex = int(x / w);
        sourceIndex = targetIndex + 1;
        if (sourceIndex >= n)
            sourceIndex = n - 1;
        progress = 1 - frac;
    }
    if (RVPageContentViewDelegate *d = delegate())
        d->pageContentViewDidScroll(this, progress, sourceIndex, targetIndex);
}

void RVPageContentView::layoutPages()
{
    const qreal w = pageWidth();
    const int first = w > 0 ? int(std::floor(m_offsetX / w)) - 1 : 0;
    const int last = w > 0 ? int(std::ceil(m_offsetX / w)) + 1 : -1;
    for (int i = 0; i < m_childVcs.size(); ++i) {
        kit::ViewController *child = m_childVcs.at(i);
        // A page's view is made when the page first comes into view, like a cell of a
        // collection view. A neighbour made before stays ready beside the visible pages while
        // they move; at rest it hides, so that neither Tab nor a screen reader reaches into a
        // page out of sight.
        const bool visible = w > 0 && i * w < m_offsetX + w && (i + 1) * w > m_offsetX;
        const bool atRest = m_scroller->state() == kit::KineticScroller::State::Inactive;
        if (i < first || i > last || (!visible && (!child->isViewLoaded() || atRest))) {
            child->hide();
            continue;
        }
        child->loadViewIfNeeded();
        child->setGeometry(qRound(i * w - m_offsetX), 0, int(w), height());
        child->show();
    }
}

void RVPageContentView::settleShownPage()
{
    const qreal w = pageWidth();
    if (w <= 0 || std::fmod(m_offsetX, w) != 0)
        return;
    setShownPage(int(m_offsetX / w));
}

void RVPageContentView::setShownPage(int page)
{
    if (page == m_shownPage)
        return;
    kit::ViewController *from = currentViewController();
    kit::ViewController *to = m_childVcs.value(page);
    m_shownPage = page;
    if (!m_parentVc || !from || !to)
        return;
    // The same hand-over as between a container's children; the parent passes its own
    // appearance on to currentViewController().
    switch (m_parentVc->appearance()) {
    case kit::ViewController::Appearance::Appeared:
        from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
        from->endAppearanceTransition();
        to->endAppearanceTransition();
        break;
    case kit::ViewController::Appearance::Appearing:
        from->beginAppearanceTransition(false, false);
        from->endAppearanceTransition();
        to->beginAppearanceTransition(true, false);
        break;
    case kit::ViewController::Appearance::Disappearing:
        from->endAppearanceTransition();
        break;
    case kit::ViewController::Appearance::Disappeared:
        break;
    }
}

void RVPageContentView::animateToPage(int page)
{
    const qreal w = pageWidth();
    if (w <= 0)
        return;
    page = std::clamp(page, 0, std::max(0, int(m_childVcs.size()) - 1));
    if (w * page == m_offsetX)
        return;
    m_scroller->scrollTo(w * page, pageAnimationTime);
}

void RVPageContentView::scrollerStateChanged(kit::KineticScroller::State state)
{
    const qreal w = pageWidth();
    switch (state) {
    case kit::KineticScroller::State::Dragging:
        m_swiping = false;
        beginDragging();
        break;
    case kit::KineticScroller::State::Inactive:
        // A press that stopped a flick may leave the pages between two rests.
        if (!m_relayout && w > 0 && std::fmod(m_offsetX, w) != 0)
            animateToPage(int(std::round(m_offsetX / w)));
        else
            layoutPages();
        break;
    case kit::KineticScroller::State::Pressed:
    case kit::KineticScroller::State::Scrolling:
        break;
    }
}

bool RVPageContentView::handlePointer(QWidget *widget, QMouseEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() != Qt::LeftButton)
            return false;
        m_pressTarget = widget;
        m_scroller->setPosition(m_offsetX);
        // A press that stops the pages only holds them; it does not reach the page's widgets.
        return m_scroller->press(event->globalPosition());
    case QEvent::MouseMove: {
        if (!(event->buttons() & Qt::LeftButton))
            return false;
        const bool wasDragging = m_scroller->state() == kit::KineticScroller::State::Dragging;
        if (!m_scroller->move(event->globalPosition()))
            return false;
        // The widget pressed (a row, a button) lets go of its press, so it does not click.
        if (!wasDragging)
            kit::KineticScroller::cancelPress(m_pressTarget);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (event->button() != Qt::LeftButton)
            return false;
        m_pressTarget = nullptr;
        return m_scroller->release(event->globalPosition());
    default:
        return false;
    }
}

bool RVPageContentView::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool pointer = type == QEvent::MouseButtonPress || type == QEvent::MouseMove
        || type == QEvent::MouseButtonRelease;
    if ((pointer || type == QEvent::Wheel) && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget != m_collectionView && !m_collectionView->isAncestorOf(widget))
            return QWidget::eventFilter(watched, event);
        if (type == QEvent::Wheel)
            return handleWheel(static_cast<QWheelEvent *>(event));
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The release that cancels a press passes on to the widget pressed.
        if (kit::KineticScroller::isCancelledPress(mouse))
            return false;
        return handlePointer(widget, mouse);
    }
    return QWidget::eventFilter(watched, event);
}

bool RVPageContentView::handleWheel(QWheelEvent *event)
{
    const qreal w = pageWidth();
    if (w <= 0 || m_childVcs.size() < 2)
        return false;
    QPoint angle = event->angleDelta();
    QPoint pixels = event->pixelDelta();
    // Shift turns the vertical wheel sideways, where the platform has not already done so.
    if ((event->modifiers() & Qt::ShiftModifier) && angle.x() == 0 && pixels.x() == 0) {
        angle = QPoint(angle.y(), 0);
        pixels = QPoint(pixels.y(), 0);
    }
    const bool sideways = qAbs(angle.x()) > qAbs(angle.y())
        || (angle.isNull() && qAbs(pixels.x()) > qAbs(pixels.y()));
    switch (event->phase()) {
    case Qt::ScrollBegin:
        return false;
    case Qt::ScrollUpdate: {
        if (!m_swiping) {
            if (!sideways || m_scroller->state() == kit::KineticScroller::State::Dragging)
                return false;
            m_relayout = true;
            m_scroller->stop();
            m_relayout = false;
            m_swiping = true;
            beginDragging();
        }
        const qreal dx = pixels.isNull() ? angle.x() * 0.5 : pixels.x();
        // A swipe, like a drag, turns one page at most.
        const qreal start = std::round(m_startOffsetX / w) * w;
        scrollTo(std::clamp(m_offsetX - dx, start - w, start + w));
        return true;
    }
    case Qt::ScrollEnd: {
        if (!m_swiping)
            return false;
        m_swiping = false;
        const int startPage = int(std::round(m_startOffsetX / w));
        const qreal moved = (m_offsetX - startPage * w) / w;
        int page = startPage;
        if (moved > swipeThreshold)
            page = startPage + 1;
        else if (moved < -swipeThreshold)
            page = startPage - 1;
        animateToPage(page);
        return true;
    }
    case Qt::ScrollMomentum:
        // The page was chosen when the fingers lifted.
        return sideways;
    case Qt::NoScrollPhase:
        break;
    }

    if (!sideways)
        return false;
    if (m_lastWheel.isValid() && m_lastWheel.elapsed() > wheelBurstGap) {
        m_wheelBurstUsed = false;
        m_wheelAccumulator = 0;
    }
    m_lastWheel.restart();
    if (m_wheelBurstUsed || m_scroller->state() == kit::KineticScroller::State::Dragging)
        return true;
    m_wheelAccumulator += angle.x() != 0 ? angle.x() : pixels.x();
    if (qAbs(m_wheelAccumulator) < wheelNotch)
        return true;
    // Turning the wheel away from the user (or to the left) goes back.
    const int step = m_wheelAccumulator > 0 ? -1 : 1;
    m_wheelAccumulator = 0;
    m_wheelBurstUsed = true;
    beginDragging();
    animateToPage(int(std::round(m_offsetX / w)) + step);
    return true;
}

void RVPageContentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_collectionView->setGeometry(rect());
    m_relayout = true;
    m_scroller->stop();
    m_scroller->setRange(0, maximumOffset());
    // The shown page stays in view; the move is not the user's and is not reported.
    m_offsetX = std::clamp<qreal>(pageWidth() * m_shownPage, 0, maximumOffset());
    m_scroller->setPosition(m_offsetX);
    layoutPages();
    m_relayout = false;
}
