// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"

#include <QImage>
#include <QPointer>
#include <QVariantAnimation>

#include <functional>

class QLabel;
class QPushButton;

namespace kit {

/**
 * A modal viewer over a row of pictures, shown full-window on black: one page at a time with a
 * page indicator ("3/7"), paged by its arrow buttons, the Left and Right keys and a horizontal
 * swipe, zoomed by the wheel, a pinch or a double click (which zooms back out too), closed by
 * its close button or Escape. Zoomed in, a drag moves the picture.
 *
 * Opened from a row with setZoomSource(), the picture grows out of that row and shrinks back
 * into it on closing.
 *
 * A screen reader meets it as a dialog named by the page's title (setPageTitles()), the
 * picture with "Next Page" and "Previous Page" actions, the page indicator read as
 * "第 3 张，共 7 张" and the named buttons, which Tab reaches.
 */
class ImageViewer : public ViewController
{
    Q_OBJECT

public:
    /** The picture of a page; a null image shows an empty page. */
    using PictureSource = std::function<QImage(int index)>;

    ImageViewer(int count, PictureSource picture, int startIndex, QWidget *parent = nullptr);

    int count() const { return m_count; }
    int currentIndex() const { return m_index; }
    /** Shows page `index` (clamped into the pages) at the fitting size. */
    void setCurrentIndex(int index);
    /** The picture of the page shown; null for an empty page. */
    QImage currentPicture() const { return m_picture; }

    /** Names the pages; the viewer's title is the shown page's. */
    void setPageTitles(const QStringList &titles);
    /** The title of page `index`; empty when it has none. */
    QString pageTitle(int index) const { return m_titles.value(index); }

    /** The scale over the fitting size: 1 fits the page, up to maximumZoom(). */
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    static constexpr qreal maximumZoom() { return 5.0; }

    /** The rectangle, in this viewer's coordinates, the picture of the page is drawn in. */
    QRectF pictureRect() const;

    /** Where the picture grows out from: `rect` in `source`'s coordinates. */
    void setZoomSource(QWidget *source, const QRect &rect);

    QLabel *pageIndicator() const { return m_indicator; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *closeButton() const { return m_close; }

    /** Closes the viewer, shrinking back into its source when it has one. */
    void close();

signals:
    void currentIndexChanged(int index);

protected:
    void viewDidAppear(bool animated) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRectF fittedRect() const;
    QRectF sourceRect() const;
    void zoomAround(qreal zoom, const QPointF &point);
    void clampPan();
    void updateControls();
    void layoutControls();
    QString pageName() const;

    int m_count;
    PictureSource m_source;
    QStringList m_titles;
    int m_index = 0;
    QImage m_picture;
    qreal m_zoom = 1;
    QPointF m_pan;
    qreal m_pinchStart = 1;

    bool m_pressed = false;
    bool m_dragged = false;
    QPointF m_pressPoint;
    QPointF m_panAtPress;

    QPointer<QWidget> m_zoomSource;
    QRect m_zoomSourceRect;
    // 0: the picture lies over its source row, 1: it fits the viewer.
    qreal m_transition = 1;
    QVariantAnimation m_transitionAnimation;
    bool m_closing = false;

    QLabel *m_indicator = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace kit
