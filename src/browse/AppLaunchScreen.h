// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QIcon>
#include <QWidget>

/** The application's icon: the character 五 on the brand orange, drawn at any size. */
QIcon appIcon();

/**
 * The launch picture: the application's icon and name on the window's background. The 86 home
 * screen lays it over the window once per process and zooms it away.
 */
class AppLaunchScreen : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal zoom READ zoom WRITE setZoom)
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)

public:
    explicit AppLaunchScreen(QWidget *parent = nullptr);

    /** Whether a start lays the picture over the window; scripted runs go without it. */
    static bool isShownAtStart();
    /**
     * Whether the program's first frame is still to come and will be the picture alone: what
     * the picture covers can be built once that frame is painted.
     */
    static bool coversComingFirstFrame();

    /** How much the picture is scaled about its centre; 1 at rest. */
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateOpaque();
    QPixmap icon(int side, qreal devicePixelRatio) const;

    qreal m_zoom = 1.0;
    qreal m_opacity = 1.0;
    mutable QPixmap m_icon;
};
