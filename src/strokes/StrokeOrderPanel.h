// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "strokes/StrokeFrame.h"

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QAction;
class QKeySequence;
class QLabel;

namespace strokes {

/**
 * Writes one character stroke by stroke: the finished strokes solid (the radical's in the
 * theme colour, or each stroke in a colour of its own: setStrokeColors()), the stroke being written
 * revealed along its middle as a brush would, the rest as a light outline. Under it: step back,
 * play or pause, step forward, the speed and the stroke count ("第 3 笔 / 共 9 笔"). The Left and
 * Right keys step, Space plays or pauses: keyCommands(), which a screen holding the panel offers
 * too, so that they answer wherever the keyboard is on that screen.
 *
 * It starts writing when first shown, unless the desktop asks for reduced motion; then it
 * shows the finished character and moves only when the user steps or plays, a stroke at a time
 * without the brush.
 */
class StrokeOrderPanel : public QWidget
{
    Q_OBJECT

public:
    explicit StrokeOrderPanel(const StrokeGlyph &glyph, QWidget *parent = nullptr);

    /**
     * The panel for `word` from the program's stroke data, or none for a phrase and for a
     * character without strokes. The data is read on the first call for a single character.
     */
    static StrokeOrderPanel *forWord(const QString &word, QWidget *parent = nullptr);

    /** The panel's height; the detail leaves this much room for it. */
    static constexpr int panelHeight = 300;

    int strokeCount() const { return m_drawing.strokeCount(); }
    /** Strokes finished. */
    int finishedStrokes() const { return m_done; }
    bool isPlaying() const { return m_timer.isActive(); }
    /** The stroke count as shown. */
    QLabel *countLbl() const { return m_countLbl; }
    QAbstractButton *playButton() const { return m_playButton; }
    QAbstractButton *backButton() const { return m_backButton; }
    QAbstractButton *forwardButton() const { return m_forwardButton; }
    QAbstractButton *speedButton() const { return m_speedButton; }
    /**
     * Left ("上一笔"), Right ("下一笔") and Space ("播放或暂停"), answering while the keyboard
     * is in a widget that holds them. Space leaves a focused button to its own click.
     */
    QList<QAction *> keyCommands() const { return m_keyCommands; }
    /** The writing square. */
    QWidget *canvas() const { return m_canvas; }
    /** The speed factor: 0.5, 1 or 2. */
    double speed() const { return m_speed; }

    /**
     * Draws finished stroke i in `colors[i]` instead of the radical's theme colour and the
     * ink (see StrokeDrawing::setStrokeColors()).
     */
    void setStrokeColors(const QList<QColor> &colors);
    const QList<QColor> &strokeColors() const { return m_drawing.strokeColors(); }

    /** Whether movement is reduced: read from the desktop unless set here. */
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reduced);

    /** Whether the desktop asks programs to keep animations to a minimum. */
    static bool systemPrefersReducedMotion();

    void play();
    void pause();
    void togglePlay();
    void stepForward();
    void stepBack();
    void cycleSpeed();

    /** Paints the current frame into `box` of `painter`. */
    void paintFrame(QPainter &painter, const QRectF &box) const;
    /** Paints the character whole, every stroke written: how a still picture shows it. */
    void paintFinished(QPainter &painter, const QRectF &box) const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void advance();
    void refresh();
    QAction *addKeyCommand(
        const QString &title, const QKeySequence &key, void (StrokeOrderPanel::*run)());
    void applyPalette();

    StrokeDrawing m_drawing;
    int m_done = 0;
    double m_progress = 0;
    double m_speed = 1;
    bool m_reducedMotion = false;
    bool m_started = false;
    bool m_resumeOnShow = false;
    // Time spent resting after the last finished stroke, in seconds.
    double m_rest = 0;
    QColor m_iconColor;
    qreal m_iconRatio = 0;
    std::optional<bool> m_iconPlaying;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QWidget *m_canvas = nullptr;
    QLabel *m_countLbl = nullptr;
    QAbstractButton *m_backButton = nullptr;
    QAbstractButton *m_playButton = nullptr;
    QAbstractButton *m_forwardButton = nullptr;
    QAbstractButton *m_speedButton = nullptr;
    QList<QAction *> m_keyCommands;
};

} // namespace strokes
