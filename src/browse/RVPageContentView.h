// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/KineticScroller.h"
#include "kit/WeakDelegate.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>

class QMouseEvent;
class QWheelEvent;

namespace kit {
class ViewController;
}

class RVPageContentView;

/** Receives the paging progress of an `RVPageContentView`. */
class RVPageContentViewDelegate
{
public:
    virtual ~RVPageContentViewDelegate() = default;
    /**
     * The pages moved: `progress` (0 to 1) of the way from page `sourceIndex` to page
     * `targetIndex`. Arriving on a page reports progress 1 with that page as the target.
     */
    virtual void pageContentViewDidScroll(
        RVPageContentView *contentView, qreal progress, int sourceIndex, int targetIndex)
        = 0;
};

/**
 * Child screens side by side as horizontal pages, one page as wide as the view.
 *
 * The user moves between pages by dragging (mouse or touch, with kinetic scrolling), by a
 * horizontal wheel or trackpad swipe, or by shift and the wheel; every move comes to rest on a
 * whole page, at most one page away from where it started. A page's view is made when the
 * page first comes into view; only the visible pages and their neighbours are laid out.
 *
 * The children become child screens of the parent screen. The parent forwards its appearance
 * to the page shown by returning currentViewController() from its childForAppearance(); the
 * view itself moves the appearance from page to page as the shown page changes.
 */
class RVPageContentView : public QWidget
{
    Q_OBJECT

public:
    /**
     * Takes ownership of the widgets of `childVcs`, which become the child screens of
     * `parentVc`, in order, so that child i is page i.
     */
    RVPageContentView(const QRect &frame, const QList<kit::ViewController *> &childVcs,
        kit::ViewController *parentVc, QWidget *parent = nullptr);
    ~RVPageContentView() override;

    const QList<kit::ViewController *> &childVcs() const { return m_childVcs; }
    kit::ViewController *parentVc() const;

    /** Not owned. A delegate that is a QObject is dropped when it is destroyed; any other
     * delegate must be cleared before it goes away. */
    RVPageContentViewDelegate *delegate() const;
    void setDelegate(RVPageContentViewDelegate *delegate);

    /** The widget in which the pages move; it fills this view. */
    QWidget *collectionView() const;

    /**
     * Jumps to page `index` without animation. Movements are not reported from then on
     * until the user starts to drag or swipe again.
     */
    void showPage(int index);

    /** The horizontal offset of the pages: page i rests at i × width(). */
    qreal contentOffsetX() const { return m_offsetX; }
    /** The page that rests in the view (or rested there last, while pages move). */
    int currentPage() const { return m_shownPage; }
    /** The child screen of currentPage(), the one that shares the parent's appearance. */
    kit::ViewController *currentViewController() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Pager;

    void beginDragging();
    void scrollTo(qreal x);
    void scrollViewDidScroll();
    void layoutPages();
    void settleShownPage();
    void setShownPage(int page);
    void animateToPage(int page);
    void scrollerStateChanged(kit::KineticScroller::State state);
    bool handlePointer(QWidget *widget, QMouseEvent *event);
    bool handleWheel(QWheelEvent *event);
    qreal pageWidth() const;
    qreal maximumOffset() const;

    const QList<kit::ViewController *> m_childVcs;
    QPointer<kit::ViewController> m_parentVc;
    qreal m_startOffsetX = 0;
    kit::WeakDelegate<RVPageContentViewDelegate> m_delegate;
    bool m_isForbidScrollDelegate = false;
    Pager *m_collectionView = nullptr;
    kit::KineticScroller *m_scroller = nullptr;
    QPointer<QWidget> m_pressTarget;

    qreal m_offsetX = 0;
    int m_shownPage = 0;
    bool m_relayout = false;
    // Wheel and trackpad state: a swipe with phases follows the fingers; a wheel without
    // phases turns a page per notch, once per burst of events.
    bool m_swiping = false;
    int m_wheelAccumulator = 0;
    bool m_wheelBurstUsed = false;
    QElapsedTimer m_lastWheel;
};
