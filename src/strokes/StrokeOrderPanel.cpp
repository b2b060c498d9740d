// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "strokes/StrokeOrderPanel.h"

#include "strokes/StrokePack.h"

#include "kit/Accessibility.h"
#include "kit/Picturing.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace strokes {

namespace {

// Plays a character's strokes on a square canvas, with buttons and keys to step, pause and change
// speed. The state is m_done, the number of finished strokes, and m_progress, how much of the next
// one is written. While the timer runs, advance() moves both by the time the clock measured; the
// step methods pause first and then change them. Such changes end in refresh(), which brings the
// counter, buttons and canvas into line, and the canvas calls back into paintFrame() to draw.
// Hiding the panel stops the timer, and showing it again resumes.
constexpr int canvasSize = 240;
// At normal speed: how long one stroke takes to write, and the rest after it, in seconds.
constexpr double strokeSeconds = 0.7;
constexpr double restSeconds = 0.25;
// Sets only how often the picture is renewed; the pace of writing comes from the measured time in
// advance().
constexpr int tickMilliseconds = 16;

// The drawing surface of the panel. It keeps no playing state of its own and asks the panel for
// each picture, so an update() is enough after any change.
class Canvas : public QWidget
{
public:
    explicit Canvas(StrokeOrderPanel *panel) : QWidget(panel), m_panel(panel)
    {
        setFixedSize(canvasSize, canvasSize);
        setFocusPolicy(Qt::NoFocus);
        // The square shows when the panel has the keyboard.
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            update();
        // The base class returns false, so the panel still receives the focus event that was only
        // watched here.
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // A picture of the screen gets the complete character, whatever stroke the player has
        // reached, and no focus frame.
        if (kit::isBeingPictured(this)) {
            m_panel->paintFinished(painter, QRectF(rect()));
            return;
        }
        m_panel->paintFrame(painter, QRectF(rect()));
        // Qt sets this attribute on the window when focus moves by keyboard, so a click on the
        // square gives the panel focus without drawing the frame.
        if (m_panel->hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.setBrush(Qt::NoBrush);
            // The pen is 2 wide and reaches 1 to each side of its line; moving the line in by 1
            // keeps the frame from being cut off at the edge.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // A tap on the square hands the keys to the panel.
        m_panel->setFocus(Qt::MouseFocusReason);
        QWidget::mousePressEvent(event);
    }

private:
    StrokeOrderPanel *m_panel;
};

enum class Glyph { back, play, pause, forward };

// The control's picture in `color`, so it reads in either appearance.
QIcon controlIcon(Glyph glyph, const QColor &color, qreal ratio)
{
    const int side = 22;
    // The pixmap has the screen's pixels while the drawing below keeps to 22 by 22 units: at ratio
    // 2 it is 44 by 44 pixels.
    QPixmap picture(QSize(side, side) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const auto triangle = [&](qreal left, bool pointsRight) {
        QPolygonF shape;
        if (pointsRight)
            shape << QPointF(left, 5) << QPointF(left + 9, 11) << QPointF(left, 17);
        else
            shape << QPointF(left + 9, 5) << QPointF(left, 11) << QPointF(left + 9, 17);
        painter.drawPolygon(shape);
    };
    switch (glyph) {
    case Glyph::back:
        // Back and forward mirror each other within the 22 units: the bar at 4 to 6.5 here lies at
        // 15.5 to 18 there, and the triangle at 8 to 17 lies at 5 to 14.
        painter.drawRect(QRectF(4, 5, 2.5, 12));
        triangle(8, false);
        break;
    case Glyph::forward:
        triangle(5, true);
        painter.drawRect(QRectF(15.5, 5, 2.5, 12));
        break;
    case Glyph::play:
        painter.drawPolygon(QPolygonF { QPointF(6, 4), QPointF(18, 11), QPointF(6, 18) });
        break;
    case Glyph::pause:
        painter.drawRect(QRectF(6, 5, 3.5, 12));
        painter.drawRect(QRectF(12.5, 5, 3.5, 12));
        break;
    }
    // Painting ends before the pixmap is handed to the icon and drawn into the faded one.
    painter.end();
    QIcon icon(picture);
    // The disabled state fades the same picture.
    QPixmap faded(picture.size());
    faded.setDevicePixelRatio(ratio);
    faded.fill(Qt::transparent);
    QPainter fader(&faded);
    fader.setOpacity(0.3);
    fader.drawPixmap(0, 0, picture);
    fader.end();
    // Without a pixmap for the disabled state, QIcon would have the style derive one from the
    // normal picture.
    icon.addPixmap(faded, QIcon::Disabled);
    return icon;
}

QToolButton *makeButton(QWidget *parent, const QString &name, const QString &label)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(label);
    // The buttons with only a picture have no text that a screen reader could speak.
    button->setAccessibleName(label);
    button->setAutoRaise(true);
    // Reached with Tab but not focused by a click, so after a click the arrow keys and Space stay
    // with the panel if it had the focus.
    button->setFocusPolicy(Qt::TabFocus);
    button->setIconSize(QSize(22, 22));
    button->setMinimumSize(40, 36);
    return button;
}

} // namespace

// Builds the canvas, the controls and the key commands, then sets the first state. refresh() comes
// last because it touches the buttons, the label and the canvas, which must exist by then. Playing
// does not start here but in showEvent().
StrokeOrderPanel::StrokeOrderPanel(const StrokeGlyph &glyph, QWidget *parent)
    : QWidget(parent), m_drawing(glyph), m_reducedMotion(systemPrefersReducedMotion())
{
    setObjectName(QStringLiteral("strokeOrderPanel"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("笔顺"));
    // A character being written stroke by stroke, which the arrow keys and Space drive.
    kit::AccessibleTraits traits;
    traits.role = QAccessible::Animation;
    kit::setAccessibleTraits(this, std::move(traits));
    setFixedHeight(panelHeight);

    m_canvas = new Canvas(this);
    m_canvas->setObjectName(QStringLiteral("strokeCanvas"));

    m_backButton = makeButton(this, QStringLiteral("strokeBackButton"), tr("上一笔"));
    m_playButton = makeButton(this, QStringLiteral("strokePlayButton"), tr("播放"));
    m_forwardButton = makeButton(this, QStringLiteral("strokeForwardButton"), tr("下一笔"));
    auto *speed = makeButton(this, QStringLiteral("strokeSpeedButton"), tr("速度"));
    speed->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_speedButton = speed;
    m_countLbl = new QLabel(this);
    m_countLbl->setObjectName(QStringLiteral("strokeCountLbl"));
    m_countLbl->setMinimumWidth(120);

    // A still picture of the panel shows the written character, not a player.
    for (QWidget *control : { static_cast<QWidget *>(m_backButton),
             static_cast<QWidget *>(m_playButton), static_cast<QWidget *>(m_forwardButton),
             static_cast<QWidget *>(m_speedButton), static_cast<QWidget *>(m_countLbl) })
        kit::leaveOutOfPictures(control);

    connect(m_backButton, &QAbstractButton::clicked, this, &StrokeOrderPanel::stepBack);
    connect(m_playButton, &QAbstractButton::clicked, this, &StrokeOrderPanel::togglePlay);
    connect(m_forwardButton, &QAbstractButton::clicked, this, &StrokeOrderPanel::stepForward);
    connect(m_speedButton, &QAbstractButton::clicked, this, &StrokeOrderPanel::cycleSpeed);

    auto *controls = new QHBoxLayout;
    controls->setSpacing(4);
    controls->addStretch();
    controls->addWidget(m_backButton);
    controls->addWidget(m_playButton);
    controls->addWidget(m_forwardButton);
    controls->addWidget(m_speedButton);
    controls->addSpacing(8);
    controls->addWidget(m_countLbl);
    controls->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 8, 20, 8);
    layout->setSpacing(4);
    layout->addWidget(m_canvas, 0, Qt::AlignHCenter);
    layout->addLayout(controls);

    addKeyCommand(tr("上一笔"), QKeySequence(Qt::Key_Left), &StrokeOrderPanel::stepBack);
    addKeyCommand(tr("下一笔"), QKeySequence(Qt::Key_Right), &StrokeOrderPanel::stepForward);
    QAction *play = addKeyCommand(
        tr("播放或暂停"), QKeySequence(Qt::Key_Space), &StrokeOrderPanel::togglePlay);
    // Space on a focused button presses that button.
    play->setEnabled(!qobject_cast<QAbstractButton *>(QApplication::focusWidget()));
    // An enabled shortcut would take Space before the button saw it. The action is the
    // connection's context, so the connection ends with it, and the lambda cannot run on a deleted
    // action.
    connect(qApp, &QApplication::focusChanged, play, [play](QWidget *, QWidget *now) {
        play->setEnabled(!qobject_cast<QAbstractButton *>(now));
    });

    m_timer.setInterval(tickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &StrokeOrderPanel::advance);
    // Reduced motion starts from the finished character; otherwise writing starts from nothing.
    if (m_reducedMotion)
        m_done = strokeCount();
    refresh();
}

// Returns null for an empty word, a phrase, or a character the pack gives no glyph for. A
// character outside the basic plane takes two QChars, so U+20000 passes through its high
// surrogate, while two ordinary characters do not.
StrokeOrderPanel *StrokeOrderPanel::forWord(const QString &word, QWidget *parent)
{
    // A phrase never opens the stroke data.
    const bool single = word.size() == 1 || (word.size() == 2 && word[0].isHighSurrogate());
    if (!single)
        return nullptr;
    const std::optional<StrokeGlyph> glyph = StrokePack::shared().glyph(word);
    return glyph ? new StrokeOrderPanel(*glyph, parent) : nullptr;
}

bool StrokeOrderPanel::systemPrefersReducedMotion()
{
    // GTK's setting, which GNOME keeps in step with its "reduce animation" switch and which
    // other desktops write for GTK programs; Qt itself reports none.
    for (const char *folder : { "gtk-4.0", "gtk-3.0" }) {
        // The newer folder is asked first, and the older one only when the file or the key is
        // missing. The first value found decides, also when it says that animations are on.
        const QString path = QStandardPaths::locate(QStandardPaths::GenericConfigLocation,
            QLatin1String(folder) + QStringLiteral("/settings.ini"));
        if (path.isEmpty())
            continue;
        const QSettings settings(path, QSettings::IniFormat);
        const QVariant value = settings.value(QStringLiteral("Settings/gtk-enable-animations"));
        if (!value.isValid())
            continue;
        // Trimmed and in lower case, "False" and "0" both count as animations off; any other text
        // leaves motion on.
        const QString text = value.toString().trimmed().toLower();
        return text == u"false" || text == u"0" || text == u"no";
    }
    return false;
}

void StrokeOrderPanel::setReducedMotion(bool reduced)
{
    // Unlike the constructor, this keeps m_done where it is and does not jump to the finished
    // character.
    m_reducedMotion = reduced;
    if (reduced && m_progress > 0 && m_progress < 1)
        m_progress = 0;
    refresh();
}

void StrokeOrderPanel::play()
{
    if (strokeCount() == 0)
        return;
    // Playing the finished character writes it again from the start.
    if (m_done >= strokeCount()) {
        m_done = 0;
        m_progress = 0;
    }
    // A pause during the rest after a stroke starts that rest over.
    m_rest = 0;
    // The clock starts anew, or the first tick would count the whole pause as writing time and
    // jump ahead.
    m_clock.start();
    m_timer.start();
    refresh();
}

void StrokeOrderPanel::pause()
{
    m_timer.stop();
    refresh();
}

void StrokeOrderPanel::togglePlay()
{
    if (isPlaying())
        pause();
    else
        play();
}

void StrokeOrderPanel::stepForward()
{
    // Stopping first keeps a tick from moving the state again after the step. With 2 strokes done
    // and the third half written, the step completes the third: m_done becomes 3 and the progress
    // 0.
    pause();
    if (m_done < strokeCount())
        ++m_done;
    m_progress = 0;
    refresh();
}

void StrokeOrderPanel::stepBack()
{
    pause();
    // A stroke half written goes back to its start first.
    if (m_progress > 0)
        m_progress = 0;
    else if (m_done > 0)
        --m_done;
    refresh();
}

void StrokeOrderPanel::cycleSpeed()
{
    // Goes from 1 to 2 to 0.5 and back to 1. The new speed counts from the next tick, and what is
    // already written stays. refresh() compares these values exactly, so a new step needs a label
    // there.
    m_speed = m_speed < 1 ? 1 : (m_speed < 2 ? 2 : 0.5);
    refresh();
}

void StrokeOrderPanel::advance()
{
    // Measured time, not the timer's interval, so late ticks do not slow the writing. A tick of 16
    // ms at speed 2 counts as 0.032 s and adds about 0.046 to the progress.
    const double seconds = double(m_clock.restart()) / 1000 * m_speed;
    if (m_done >= strokeCount()) {
        pause();
        return;
    }
    if (m_reducedMotion) {
        // A whole stroke at a time, at the pace of the writing.
        m_rest += seconds;
        // At normal speed a stroke appears every 0.95 s, and at speed 2 about every 0.48 s.
        if (m_rest >= strokeSeconds + restSeconds) {
            m_rest = 0;
            ++m_done;
        }
    } else if (m_progress >= 1) {
        // The stroke is complete but not yet counted in m_done; it rests for 0.25 s at normal
        // speed before the next one begins.
        m_rest += seconds;
        if (m_rest >= restSeconds) {
            m_rest = 0;
            m_progress = 0;
            ++m_done;
        }
    } else {
        // The cap at 1 is what leads into the resting branch on the next tick; time beyond the
        // stroke's end is dropped.
        m_progress = std::min(1.0, m_progress + seconds / strokeSeconds);
    }
    if (m_done >= strokeCount()) {
        m_progress = 0;
        // pause() refreshes the controls itself, so the refresh() below is skipped.
        pause();
        return;
    }
    refresh();
}

void StrokeOrderPanel::refresh()
{
    const int total = strokeCount();
    // A stroke being written counts as shown: with 2 done and progress 0.4 out of 5, the label
    // says 3; before the first stroke it says 0.
    const int shown = std::min(total, m_done + (m_progress > 0 ? 1 : 0));
    m_countLbl->setText(tr("第 %1 笔 / 共 %2 笔").arg(shown).arg(total));
    const bool playing = isPlaying();
    // The pictures are drawn again only when they change, not on every frame.
    const QColor color = palette().color(QPalette::ButtonText);
    const qreal ratio = devicePixelRatioF();
    if (color != m_iconColor || ratio != m_iconRatio) {
        m_iconColor = color;
        m_iconRatio = ratio;
        // Empties the remembered state, so the comparison below fails for either value and the
        // play button is drawn in the new colour or ratio too.
        m_iconPlaying.reset();
        m_backButton->setIcon(controlIcon(Glyph::back, color, ratio));
        m_forwardButton->setIcon(controlIcon(Glyph::forward, color, ratio));
    }
    if (m_iconPlaying != playing) {
        m_iconPlaying = playing;
        m_playButton->setIcon(controlIcon(playing ? Glyph::pause : Glyph::play, color, ratio));
    }
    const QString playLabel = playing ? tr("暂停") : tr("播放");
    m_playButton->setToolTip(playLabel);
    m_playButton->setAccessibleName(playLabel);
    // Half of the first stroke is enough to go back, since stepBack() returns to its start.
    m_backButton->setEnabled(m_done > 0 || m_progress > 0);
    m_forwardButton->setEnabled(m_done < total);
    m_speedButton->setText(m_speed == 0.5
            ? QStringLiteral("0.5×")
            : (m_speed == 1 ? QStringLiteral("1×") : QStringLiteral("2×")));
    m_canvas->update();
}

void StrokeOrderPanel::setStrokeColors(const QList<QColor> &colors)
{
    m_drawing.setStrokeColors(colors);
    // Only the canvas shows these colours, so the counter and buttons need no refresh().
    m_canvas->update();
}

void StrokeOrderPanel::paintFrame(QPainter &painter, const QRectF &box) const
{
    // With reduced motion the current stroke stays a light outline until advance() or a step adds
    // it whole.
    m_drawing.paint(
        painter, box, m_done, m_reducedMotion ? 0 : m_progress, FrameColors::forPalette(palette()));
}

void StrokeOrderPanel::paintFinished(QPainter &painter, const QRectF &box) const
{
    // With all strokes counted as done, the progress of 0 has no effect.
    m_drawing.paint(painter, box, m_drawing.strokeCount(), 0, FrameColors::forPalette(palette()));
}

QAction *StrokeOrderPanel::addKeyCommand(
    const QString &title, const QKeySequence &key, void (StrokeOrderPanel::*run)())
{
    auto *command = new QAction(title, this);
    command->setShortcut(key);
    // The keys work while the focus is on the panel or on one of its buttons, and leave other
    // parts of the window alone. This context needs the addAction() below, which ties the command
    // to the panel.
    command->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(command, &QAction::triggered, this, run);
    addAction(command);
    m_keyCommands.append(command);
    return command;
}

void StrokeOrderPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The writing starts when the detail first shows the panel, and goes on after the screen
    // was hidden for a while (a transition, a screen pushed over it).
    if (!m_started) {
        // Only the first showing decides from the motion setting; later ones follow what
        // hideEvent() noted.
        m_started = true;
        m_resumeOnShow = !m_reducedMotion;
    }
    if (m_resumeOnShow) {
        m_resumeOnShow = false;
        play();
    }
}

void StrokeOrderPanel::hideEvent(QHideEvent *event)
{
    // Nothing runs behind a screen that is not shown.
    m_resumeOnShow = m_resumeOnShow || isPlaying();
    pause();
    QWidget::hideEvent(event);
}

void StrokeOrderPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyPalette();
}

void StrokeOrderPanel::applyPalette()
{
    m_canvas->update();
}

} // namespace strokes
