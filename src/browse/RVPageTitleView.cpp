// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "browse/RVPageTitleView.h"

#include "kit/Accessibility.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// In pixels. The labels' font and the metrics that measure them both use it; if they differed, the
// title frames and the indicator would no longer fit the text.
constexpr int titleFontSize = 16;

// A colour from 0–255 components, `delta` added `amount` times.
QColor colorFromRGB(const qreal (&rgb)[3], const qreal (&delta)[3] = {}, qreal amount = 0)
{
    // The components are on a 0–255 scale and fromRgbF() takes 0–1, so a blend is not first
    // rounded to whole 8-bit steps.
    return QColor::fromRgbF(float((rgb[0] + delta[0] * amount) / 255),
        float((rgb[1] + delta[1] * amount) / 255), float((rgb[2] + delta[2] * amount) / 255));
}

// Widgets sit on whole pixels; rounding the edges (not the size) keeps neighbours touching.
QRect snapped(const QRectF &frame)
{
    // Two frames at 0 and 50.4 with widths 50.4 and 30.4 become 0 to 50 and 50 to 81. Rounding the
    // second width to 30 instead would end it at 80 and leave a gap before a neighbour that starts
    // at 81.
    const int left = qRound(frame.left());
    const int top = qRound(frame.top());
    return QRect(left, top, qRound(frame.right()) - left, qRound(frame.bottom()) - top);
}

bool isDark(const QPalette &palette)
{
    // Lightness runs from 0 to 255, so this splits at the middle. The hairline and the unselected
    // titles both ask here and so change over together.
    return palette.color(QPalette::Window).lightness() < 128;
}

// The half-point line along the bottom of the strip, drawn over the scrolling titles.
class Hairline : public QWidget
{
public:
    explicit Hairline(QWidget *parent) : QWidget(parent)
    {
        // The line lies over the scroll area; without this it would take the presses and drags
        // along the bottom edge.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Half a point, but never thinner than one device pixel.
        const qreal thickness = std::max(0.5, 1 / devicePixelRatioF());
        QPainter painter(this);
        // The widget is one point high and the line hugs its lower edge: at a pixel ratio of 2 it
        // fills from 0.5 to 1, at a ratio of 1 the whole height.
        painter.fillRect(QRectF(0, height() - thickness, width(), thickness), m_color);
    }

private:
    QColor m_color;
};

// The ring around the title that has the keyboard focus; labels draw none of their own.
class FocusRing : public QWidget
{
public:
    explicit FocusRing(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    // The target must be a sibling of the ring, because its geometry is taken over unconverted.
    // The ring is made before the labels and would lie beneath them without raise(). Null hides
    // it.
    void follow(QWidget *target)
    {
        if (!target) {
            hide();
            return;
        }
        setGeometry(target->geometry());
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colorFromRGB(RVPageTitleView::selectedTitleRGB), 1.5));
        // The inset keeps the 1.5 wide stroke, half of which falls outside the path, within the
        // widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 4, -2, -4), 6, 6);
    }
};

} // namespace

// The order of construction matters: the content widget must exist before the ring and labels that
// live in it, and buildLines() places the indicator from the frames that buildTitleLabels() has
// measured.
RVPageTitleView::RVPageTitleView(const QRect &frame, const QStringList &titles, QWidget *parent)
    : QWidget(parent), m_titles(titles)
{
    setGeometry(frame);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    m_scrollView = new QScrollArea(this);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    // The titles take the focus, not the area that scrolls them.
    m_scrollView->setFocusPolicy(Qt::NoFocus);
    // Hidden, but still in use: centreTitleLabel() reads the current offset from the horizontal
    // bar's value.
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutStrip() sizes the content itself; a resizable widget would be fitted to the viewport
    // instead.
    m_scrollView->setWidgetResizable(false);
    m_content = new QWidget;
    // The scroll area takes ownership of the content widget, and with it of the labels, the ring
    // and, once placed, the indicator.
    m_scrollView->setWidget(m_content);
    m_focusRing = new FocusRing(m_content);
    kit::AccessibleTraits traits;
    traits.role = QAccessible::PageTabList;
    traits.name = [] { return tr("分类"); };
    kit::setAccessibleTraits(this, std::move(traits));
    // The strip paints the background; the scrolling parts stay transparent over it.
    m_scrollView->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which switches this property on.
    m_content->setAutoFillBackground(false);
    m_scrollView->setGeometry(rect());

    // Lets a mouse drag scroll the strip. Presses on titles start the same way, so eventFilter()
    // checks the scroller's state before it counts a release as a tap.
    QScroller::grabGesture(m_scrollView->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(m_scrollView->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    // The strip moves sideways only; with overshoot a drag could pull the titles up or down. The
    // properties are a copy and take effect once set back below.
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
        QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);

    // Stays without a parent until buildLines() finds a title to mark. layoutStrip() and the
    // destructor test the parent to learn whether that happened.
    m_scrollLine = new QWidget;
    m_scrollLine->setAutoFillBackground(true);
    m_scrollLine->setBackgroundRole(QPalette::Window);
    QPalette linePalette = m_scrollLine->palette();
    linePalette.setColor(QPalette::Window, QColor::fromRgbF(0.979f, 0.322f, 0.0f));
    m_scrollLine->setPalette(linePalette);
    m_scrollLine->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_indicatorAnimation = new QVariantAnimation(this);
    m_indicatorAnimation->setDuration(indicatorDuration);
    m_indicatorAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    // Every step passes through setIndicatorFrame(), so m_indicatorFrame holds the place now
    // shown, and a new move can start from there even when it interrupts another.
    connect(m_indicatorAnimation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { setIndicatorFrame(value.toRectF()); });

    buildTitleLabels();
    buildLines();
}

RVPageTitleView::~RVPageTitleView()
{
    // Without titles the line was never placed in the strip.
    if (!m_scrollLine->parent())
        delete m_scrollLine;
}

RVPageTitleViewDelegate *RVPageTitleView::delegate() const
{
    return m_delegate.get();
}

void RVPageTitleView::setDelegate(RVPageTitleViewDelegate *delegate)
{
    m_delegate.set(delegate);
}

// Unrounded and in the coordinates of the scrolled content, not of the strip. An index out of
// range gives a null rectangle.
QRectF RVPageTitleView::titleFrame(int index) const
{
    return m_titleFrames.value(index);
}

void RVPageTitleView::buildTitleLabels()
{
    QFont font = QApplication::font();
    font.setPixelSize(titleFontSize);
    const QFontMetricsF metrics(font);

    // Frames are laid end to end. Were the padding 30, texts 32 and 48 wide would get frames at 0
    // (width 62) and 62 (width 78), and the content would be 140 wide. Heights stay 0 until
    // layoutStrip() sets them.
    qreal x = 0;
    for (int i = 0; i < m_titles.size(); ++i) {
        auto *label = new QLabel(shownTitle(i), m_content);
        // The label's index, which eventFilter() reads back to know which title an event belongs
        // to.
        label->setProperty("tag", i);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        // On the strip's base-coloured background the default would be the Text role.
        label->setForegroundRole(QPalette::WindowText);
        label->setCursor(Qt::PointingHandCursor);
        // Tab stops at the current title only, as in the tab bar; the arrows go along.
        label->setFocusPolicy(i == m_currentIndex ? Qt::TabFocus : Qt::NoFocus);
        label->installEventFilter(this);
        // Each title is a page tab; pressing it does what a tap does.
        kit::AccessibleTraits traits;
        traits.role = QAccessible::PageTab;
        // Capturing the index is sound because the labels are made once and never reordered;
        // setShownTitles() changes just their texts.
        traits.selected = [this, i] { return m_currentIndex == i; };
        traits.press = [this, i] { titleLabelClicked(i); };
        kit::setAccessibleTraits(label, std::move(traits));
        // The unrounded text width plus the padding, so the indicator can sit exactly inside.
        const qreal width = metrics.horizontalAdvance(shownTitle(i)) + titlePadding;
        m_titleFrames.append(QRectF(x, 0, width, 0));
        x += width;
        // The label and blend lists run parallel to the frames. Both entries must be in place
        // before setTitleBlend(), which looks up this index in each.
        m_titleLabels.append(label);
        m_titleBlends.append(0);
        setTitleBlend(i, 0);
    }
    m_contentWidth = x;
}

QString RVPageTitleView::shownTitle(int index) const
{
    // A shown list that is too short falls back to the original title: with titles A, B, C and
    // shown X, Y, index 2 gives C. An empty shown text counts as given.
    return m_shownTitles.value(index, m_titles.value(index));
}

// Replaces the texts but keeps the number, order and indexes of the titles, so the current title
// and the delegate's indexes stay valid. Widths are measured as in buildTitleLabels(), and all
// later frames shift along.
void RVPageTitleView::setShownTitles(const QStringList &shown)
{
    m_shownTitles = shown;
    QFont font = QApplication::font();
    font.setPixelSize(titleFontSize);
    const QFontMetricsF metrics(font);
    qreal x = 0;
    for (int i = 0; i < m_titleLabels.size(); ++i) {
        m_titleLabels.at(i)->setText(shownTitle(i));
        const qreal width = metrics.horizontalAdvance(shownTitle(i)) + titlePadding;
        m_titleFrames[i] = QRectF(x, 0, width, m_titleFrames.at(i).height());
        x += width;
    }
    m_contentWidth = x;
    // The indicator moves with its title, which may have grown or shrunk.
    if (const QRectF current = m_titleFrames.value(m_currentIndex); !current.isNull()) {
        // setX() moves the left edge and leaves the right one in place, which changes the width;
        // the width must therefore be set afterwards.
        m_indicatorFrame.setX(current.x() + titlePadding / 2);
        m_indicatorFrame.setWidth(current.width() - titlePadding);
    }
    layoutStrip();
}

void RVPageTitleView::buildLines()
{
    m_hairline = new Hairline(this);
    updateLineColors();
    if (!m_titleLabels.isEmpty()) {
        setTitleBlend(0, 1);
        // The indicator goes into the scrolled content, so it travels with the titles when the
        // strip scrolls.
        m_scrollLine->setParent(m_content);
        const QRectF first = m_titleFrames.first();
        m_indicatorFrame = QRectF(first.x() + titlePadding / 2, height() - indicatorHeight,
            first.width() - titlePadding, indicatorHeight);
        // Changing the parent hides a widget, so it has to be shown explicitly.
        m_scrollLine->show();
    }
    layoutStrip();
}

// Brings the widgets in line with the stored frames and the present size. It can be repeated at
// will: it runs after building, after a change of texts and on every resize, and leaves the
// horizontal frames untouched.
void RVPageTitleView::layoutStrip()
{
    const qreal stripHeight = height();
    const qreal labelHeight = stripHeight - indicatorHeight;
    for (int i = 0; i < m_titleLabels.size(); ++i) {
        m_titleFrames[i].setHeight(labelHeight);
        m_titleLabels.at(i)->setGeometry(snapped(m_titleFrames.at(i)));
    }
    m_content->resize(int(std::ceil(m_contentWidth)), height());
    // Titles narrower than the strip keep to the left and do not scroll.
    const int scrollWidth = width() > m_contentWidth ? int(std::ceil(m_contentWidth)) : width();
    // A strip 300 wide with 140.3 of titles gets an area 141 wide; with 500 of titles the area is
    // 300. centreTitleLabel() takes this width as the visible part.
    m_scrollView->setGeometry(0, 0, scrollWidth, height());
    m_hairline->setGeometry(0, height() - 1, width(), 1);
    m_hairline->raise();
    // The ring copies its label's geometry, which may just have changed.
    showFocusRing();
    if (m_scrollLine->parent()) {
        // The horizontal position is kept, so a resize does not throw the indicator off a place
        // between two titles.
        m_indicatorFrame.moveTop(stripHeight - indicatorHeight);
        m_indicatorFrame.setHeight(indicatorHeight);
        setIndicatorFrame(m_indicatorFrame);
    }
}

void RVPageTitleView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutStrip();
}

void RVPageTitleView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A palette change can arrive before buildLines() has made the hairline; there is nothing to
    // recolour then.
    if (event->type() == QEvent::PaletteChange && m_hairline) {
        updateLineColors();
        updateTitleColors();
    }
}

void RVPageTitleView::updateLineColors()
{
    // The system's third grey, in its light and dark forms.
    static_cast<Hairline *>(m_hairline)
        ->setColor(isDark(palette()) ? QColor(72, 72, 74) : QColor(199, 199, 204));
}

bool RVPageTitleView::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    // The tag is trusted as an index just for the strip's own labels; other watched objects go to
    // the base class.
    if (!label || !m_titleLabels.contains(label))
        return QWidget::eventFilter(watched, event);
    const int index = label->property("tag").toInt();
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        showFocusRing();
        if (event->type() == QEvent::FocusIn)
            centreTitleLabel(index);
        break;
    case QEvent::KeyPress:
        // A key that was used stops here; others, such as Tab, go on to their normal handling.
        if (handleKey(index, static_cast<QKeyEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    // Touch taps arrive here as the mouse events the platform makes of them.
    if (event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressedLabel = label;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A tap needs press and release on the same label, with the pointer still inside it, so
        // sliding off a title cancels it.
        const bool tapped = mouse->button() == Qt::LeftButton && m_pressedLabel == label
            && label->rect().contains(mouse->position().toPoint());
        m_pressedLabel = nullptr;
        // A release that ends a drag of the strip is not a tap.
        const QScroller::State state = QScroller::scroller(m_scrollView->viewport())->state();
        if (tapped && state != QScroller::Dragging)
            titleLabelClicked(label->property("tag").toInt());
    }
    return QWidget::eventFilter(watched, event);
}

bool RVPageTitleView::handleKey(int index, QKeyEvent *event)
{
    // The keypad flag is let through so that the keypad's Enter and arrows work; with Shift, Ctrl
    // or Alt held the key is left to others.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    int target = index;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        titleLabelClicked(index);
        return true;
    // The arrows go along the strip and open the title they reach, as in the tab bar.
    case Qt::Key_Left:
        target = index - 1;
        break;
    case Qt::Key_Right:
        target = index + 1;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = int(m_titleLabels.size()) - 1;
        break;
    default:
        return false;
    }
    // At either end nothing moves: Left on title 0 gives -1. The key still counts as handled.
    if (target >= 0 && target < m_titleLabels.size() && target != index) {
        // Must be set before the focus moves, because the FocusIn that follows calls
        // showFocusRing(), which shows the ring only while this attribute is set.
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        m_titleLabels.at(target)->setFocus(Qt::TabFocusReason);
        titleLabelClicked(target);
    }
    return true;
}

void RVPageTitleView::showFocusRing()
{
    QLabel *focused = nullptr;
    for (QLabel *label : std::as_const(m_titleLabels)) {
        if (label->hasFocus())
            focused = label;
    }
    const bool keyboard = window()->testAttribute(Qt::WA_KeyboardFocusChange);
    static_cast<FocusRing *>(m_focusRing)->follow(keyboard ? focused : nullptr);
}

// Moves the tab stop and the accessible selection but not the colours or the indicator;
// selectTitle() and followContentScroll() take care of those.
void RVPageTitleView::setCurrent(int index)
{
    if (index == m_currentIndex)
        return;
    const int previous = m_currentIndex;
    // Changed before the notifications, since the labels' selected traits compare against it when
    // asked.
    m_currentIndex = index;
    if (QLabel *before = m_titleLabels.value(previous))
        before->setFocusPolicy(Qt::NoFocus);
    if (QLabel *now = m_titleLabels.value(index))
        now->setFocusPolicy(Qt::TabFocus);
    kit::notifyAccessibleStateChanged(m_titleLabels.value(previous));
    kit::notifyAccessibleStateChanged(m_titleLabels.value(index));
}

// Taps, keys and the accessible press all end up here. Pressing the current title does nothing,
// and the delegate is not told.
void RVPageTitleView::titleLabelClicked(int index)
{
    if (index == m_currentIndex || index < 0 || index >= m_titleLabels.size())
        return;
    // The strip is brought up to date first, so a delegate that asks about it finds the new title
    // current.
    selectTitle(index);
    if (RVPageTitleViewDelegate *d = delegate())
        d->pageTitleViewDidSelectTitle(this, index);
}

void RVPageTitleView::selectTitle(int index)
{
    setTitleBlend(index, 1);
    // Needs the old m_currentIndex, so it has to run before setCurrent(). The caller has ruled out
    // that both indexes are equal, which would leave the title uncoloured.
    setTitleBlend(m_currentIndex, 0);
    const QRectF label = m_titleFrames.at(index);
    QRectF target = m_indicatorFrame;
    // Half the padding on either side leaves the indicator exactly as wide as the text: with a
    // padding of 30, a frame at 62 of width 78 gives 77 and 48.
    target.moveLeft(label.x() + titlePadding * 0.5);
    target.setWidth(label.width() - titlePadding);
    m_indicatorAnimation->stop();
    m_indicatorAnimation->setStartValue(m_indicatorFrame);
    m_indicatorAnimation->setEndValue(target);
    m_indicatorAnimation->start();
    centreTitleLabel(index);
    setCurrent(index);
}

void RVPageTitleView::centreTitleLabel(int index)
{
    // Say the area is 300 wide (half is 150), the content 600 and the offset 0. A title 60 wide at
    // 450 is too near the end to be centred (630 > 600), so the strip goes to 300. At 200 it goes
    // to 200 - 150 + 30 = 80, which puts the title's middle, 230, at 150. At 60 the strip stays
    // put.
    const qreal lx = m_titleFrames.at(index).x();
    const qreal lw = m_titleFrames.at(index).width();
    const qreal half = m_scrollView->width() * 0.5;
    const qreal off = m_scrollView->horizontalScrollBar()->value();
    const qreal cw = m_contentWidth;

    qreal x;
    if (lx + half + lw * 0.5 > cw)
        x = cw - 2 * half;
    else if (lx + off > half)
        x = lx - half + lw * 0.5;
    else if (lx < half && off > 0)
        x = 0;
    else
        return;

    // The strip cannot rest beyond its ends.
    const qreal maximum = std::max<qreal>(0, std::ceil(cw) - m_scrollView->width());
    // Whole numbers, as the scroll bar's values are, so that the comparison with the current
    // offset below can match.
    x = std::round(std::clamp<qreal>(x, 0, maximum));
    QScroller *scroller = QScroller::scroller(m_scrollView->viewport());
    if (scroller->state() == QScroller::Scrolling) {
        // While a scroll runs, its destination counts and not the passing offset; a swipe calls
        // this at every step and would otherwise restart the scroll each time. The 1 is added
        // because qFuzzyCompare() is no use when a value is 0.
        if (qFuzzyCompare(scroller->finalPosition().x() + 1, x + 1))
            return;
    } else if (x == off) {
        return;
    }
    scroller->scrollTo(QPointF(x, 0));
}

// Places the strip part of the way between two titles. With a padding of 30 and frames at 0 (width
// 62) and 62 (width 78), progress 0.25 puts the indicator at 15 + 15.5 = 30.5 with a width of 62 +
// 4 - 30 = 36. The delegate is not called.
void RVPageTitleView::followContentScroll(qreal progress, int sourceIndex, int targetIndex)
{
    const int count = int(m_titleLabels.size());
    if (sourceIndex < 0 || sourceIndex >= count || targetIndex < 0 || targetIndex >= count)
        return;
    const QRectF source = m_titleFrames.at(sourceIndex);
    const QRectF target = m_titleFrames.at(targetIndex);
    const qreal dx = target.x() - source.x();
    const qreal dw = target.width() - source.width();

    // A running tap animation would overwrite the frame set here at its next step.
    m_indicatorAnimation->stop();
    QRectF frame = m_indicatorFrame;
    frame.moveLeft(source.x() + titlePadding * 0.5 + dx * progress);
    frame.setWidth(source.width() + dw * progress - titlePadding);
    setIndicatorFrame(frame);

    centreTitleLabel(targetIndex);

    // The source must come first: on arrival both indexes can be the same page with progress 1, as
    // RVPageContentView reports it, and the second call then leaves that title fully selected.
    setTitleBlend(sourceIndex, 1 - progress);
    setTitleBlend(targetIndex, progress);

    // The target becomes current at the first report of a move towards it, not on arrival.
    setCurrent(targetIndex);
}

void RVPageTitleView::setIndicatorFrame(const QRectF &frame)
{
    // The exact frame is kept and only the widget is rounded, so rounding errors do not add up
    // over many small steps.
    m_indicatorFrame = frame;
    m_scrollLine->setGeometry(snapped(frame));
}

void RVPageTitleView::setTitleBlend(int index, qreal amount)
{
    // Remembered so that updateTitleColors() can mix the same blend again from another palette. 0
    // is the normal colour, 1 the selected one.
    m_titleBlends[index] = amount;
    const auto &normal = isDark(palette()) ? normalTitleDarkRGB : normalTitleRGB;
    // Runs from normal to selected. For a component going from 100 to 200, amount 0.25 gives 100 +
    // 25 = 125, and 0.75 is taken back from the far end, 200 - 25 = 175.
    qreal delta[3];
    for (int c = 0; c < 3; ++c)
        delta[c] = selectedTitleRGB[c] - normal[c];
    // Blended from the nearer end, so both ends are exact.
    const QColor color = amount > 0.5 ? colorFromRGB(selectedTitleRGB, delta, amount - 1)
                                      : colorFromRGB(normal, delta, amount);
    QLabel *label = m_titleLabels.at(index);
    QPalette labelPalette = label->palette();
    labelPalette.setColor(QPalette::WindowText, color);
    label->setPalette(labelPalette);
}

// Repeats the stored blends rather than just marking the current title, so a change of theme in
// the middle of a swipe keeps both titles part-coloured.
void RVPageTitleView::updateTitleColors()
{
    for (int i = 0; i < m_titleLabels.size(); ++i)
        setTitleBlend(i, m_titleBlends.at(i));
}
