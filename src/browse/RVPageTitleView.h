// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/WeakDelegate.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QScrollArea;
class QVariantAnimation;

class RVPageTitleView;

/** Receives the taps of an `RVPageTitleView`. */
class RVPageTitleViewDelegate
{
public:
    virtual ~RVPageTitleViewDelegate() = default;
    /** The user tapped the title at `index`, which was not the current one. */
    virtual void pageTitleViewDidSelectTitle(RVPageTitleView *titleView, int index) = 0;
};

/**
 * A horizontal strip of titles with an indicator line under the selected one.
 *
 * Each title is a label as wide as its measured text plus `titlePadding`; the indicator sits
 * `titlePadding` / 2 inside its label. When the titles are narrower than the strip they stay at
 * the left and the strip does not scroll; otherwise the strip scrolls sideways (drag or wheel)
 * and keeps the chosen title towards its middle. Layout is in logical pixels (one point each).
 */
class RVPageTitleView : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal indicatorHeight = 2;
    static constexpr qreal titlePadding = 20;
    /** Text colours as 0–255 components. */
    static constexpr qreal normalTitleRGB[3] = { 85, 85, 85 };
    static constexpr qreal selectedTitleRGB[3] = { 255, 82, 0 };
    /**
     * The unselected titles' colour in the dark appearance, where normalTitleRGB would be
     * too dim to read (about 2.5:1); this grey keeps more than 4.5:1 on the dark background.
     */
    static constexpr qreal normalTitleDarkRGB[3] = { 142, 142, 147 };
    /** How long the indicator takes to move to a tapped title, in milliseconds. */
    static constexpr int indicatorDuration = 150;

    /** Builds the labels and lines for `titles` in a strip with the geometry `frame`. */
    RVPageTitleView(const QRect &frame, const QStringList &titles, QWidget *parent = nullptr);
    ~RVPageTitleView() override;

    const QStringList &titles() const { return m_titles; }
    /**
     * Shows `shown` in place of the titles, one for one (a title without one shows itself),
     * and lays the strip out again for their widths: the titles in the interface's language.
     */
    void setShownTitles(const QStringList &shown);
    /** The text shown for the title at `index`. */
    QString shownTitle(int index) const;
    int currentIndex() const { return m_currentIndex; }

    /** Not owned. A delegate that is a QObject is dropped when it is destroyed; any other
     * delegate must be cleared before it goes away. */
    RVPageTitleViewDelegate *delegate() const;
    void setDelegate(RVPageTitleViewDelegate *delegate);

    /** One label per title, in order; label i has the property "tag" set to i. */
    const QList<QLabel *> &titleLabels() const { return m_titleLabels; }
    /** The horizontally scrolling area that holds the labels and the indicator. */
    QScrollArea *scrollView() const { return m_scrollView; }
    /** The indicator line; it is only placed in the strip when there is a title. */
    QWidget *scrollLine() const { return m_scrollLine; }

    /** Exact frame of title `index` in the scrolling content; the label sits on it rounded. */
    QRectF titleFrame(int index) const;
    /** Exact frame of the indicator in the scrolling content, as of now. */
    QRectF indicatorFrame() const { return m_indicatorFrame; }

    /**
     * Follows the paged content between two pages: moves and sizes the indicator from title
     * `sourceIndex` towards `targetIndex` by `progress` (0 to 1), blends the two titles' colours,
     * brings the target towards the middle and makes it current.
     */
    void followContentScroll(qreal progress, int sourceIndex, int targetIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildTitleLabels();
    void buildLines();
    void layoutStrip();
    void titleLabelClicked(int index);
    bool handleKey(int index, QKeyEvent *event);
    void showFocusRing();
    void setCurrent(int index);
    void selectTitle(int index);
    void centreTitleLabel(int index);
    void setIndicatorFrame(const QRectF &frame);
    /** Colours title `index` `amount` of the way from the unselected to the selected colour. */
    void setTitleBlend(int index, qreal amount);
    void updateTitleColors();
    void updateLineColors();

    const QStringList m_titles;
    QStringList m_shownTitles;
    int m_currentIndex = 0;
    kit::WeakDelegate<RVPageTitleViewDelegate> m_delegate;

    QList<QLabel *> m_titleLabels;
    QList<QRectF> m_titleFrames;
    QList<qreal> m_titleBlends;
    qreal m_contentWidth = 0;
    QScrollArea *m_scrollView = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_scrollLine = nullptr;
    QWidget *m_hairline = nullptr;
    QWidget *m_focusRing = nullptr;
    QRectF m_indicatorFrame;
    QVariantAnimation *m_indicatorAnimation = nullptr;
    QPointer<QLabel> m_pressedLabel;
};
