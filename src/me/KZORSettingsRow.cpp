// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "me/KZORSettingsRow.h"

#include "kit/KineticScroller.h"
#include "store/KZORConstants.h"
#include "store/KZORInterfaceStyle.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// These are pixel measures. rowHeight is a lower bound that sizeHint() exceeds for a tall title
// font, and sidePadding is used by both sizeHint() and paintEvent(), so a change moves the
// measured and the painted layout together.
constexpr int rowHeight = 55;
constexpr int sidePadding = 16;
constexpr int groupMargin = 16;
constexpr int sectionGap = 25;
constexpr qreal groupRadius = 10;

// A row's sizes are given in points that the program draws as pixels, as on every screen.
QFont sizedFont(QFont font, qreal size)
{
    font.setPixelSize(qRound(size));
    return font;
}

QColor groupBackground(const QPalette &palette)
{
    // The rows stand out from the list's background, in either scheme.
    return KZORInterfaceStyle::isDark(palette) ? palette.color(QPalette::Base).lighter(135)
                                               : palette.color(QPalette::Base);
}

// Pairs with groupBackground(): a dark scheme puts Base here and a lighter Base on the groups, a
// light scheme puts Window here and Base on the groups. Change the two together, or groups and
// background may lose their contrast.
QColor listBackground(const QPalette &palette)
{
    return KZORInterfaceStyle::isDark(palette) ? palette.color(QPalette::Base)
                                               : palette.color(QPalette::Window);
}

} // namespace

KZORSettingsRow::KZORSettingsRow(QWidget *parent) : QAbstractButton(parent)
{
    // Hover tracking makes Qt repaint the row when the pointer enters or leaves, which the
    // underMouse() tint in paintEvent() relies on.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void KZORSettingsRow::setDetailText(const QString &detail)
{
    if (detail == m_detail)
        return;
    m_detail = detail;
    // The detail is painted rather than held by a child label, so assistive tools learn of it
    // through the description.
    setAccessibleDescription(detail);
    update();
}

void KZORSettingsRow::setAccessoryType(Accessory accessory)
{
    m_accessory = accessory;
    update();
}

void KZORSettingsRow::setFontSizes(qreal title, qreal detail)
{
    m_titleSize = title;
    m_detailSize = detail;
    // The title size feeds sizeHint(), so the layout has to measure again; a repaint alone would
    // keep the old height.
    updateGeometry();
    update();
}

void KZORSettingsRow::setSeparatorShown(bool shown)
{
    m_separator = shown;
    update();
}

QSize KZORSettingsRow::sizeHint() const
{
    const QFont titleFont = sizedFont(font(), m_titleSize);
    const int text = QFontMetrics(titleFont).horizontalAdvance(this->text());
    // The 160 is a fixed allowance for detail and accessory, whose widths are not measured here. A
    // title 100 pixels wide asks for 100 + 32 + 160 = 292. The height stays 55 until the title
    // font is taller than 35.
    return { text + 2 * sidePadding + 160, qMax(rowHeight, QFontMetrics(titleFont).height() + 20) };
}

void KZORSettingsRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &palette = this->palette();
    if (isDown()) {
        QColor selected = themeColor();
        selected.setAlphaF(0.7f);
        painter.fillRect(rect(), selected);
    } else if (underMouse()) {
        QColor hover = palette.color(QPalette::Text);
        hover.setAlphaF(0.05f);
        painter.fillRect(rect(), hover);
    }
    // Qt sets this window attribute once focus has been moved by keyboard, so a mere click, which
    // also focuses the row, does not bring up the ring.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(themeColor(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

    const QColor text = isDown() ? QColor(Qt::white) : palette.color(QPalette::Text);
    QColor quiet = isDown() ? QColor(Qt::white) : palette.color(QPalette::PlaceholderText);
    // The right edge still free for text. The accessory is drawn first and moves it left, and both
    // texts are then laid out against what remains.
    int right = width() - sidePadding;
    if (m_accessory == Accessory::DisclosureIndicator) {
        QColor chevron = quiet;
        chevron.setAlphaF(0.8f);
        painter.setPen(QPen(chevron, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal mid = height() / 2.0;
        const QPointF tip(right - 1, mid);
        painter.drawPolyline(
            QList<QPointF> { tip + QPointF(-6, -6), tip, tip + QPointF(-6, 6) }.constData(), 3);
        right -= 20;
    } else if (m_accessory == Accessory::Checkmark) {
        painter.setPen(QPen(isDown() ? QColor(Qt::white) : themeColor(), 2.4, Qt::SolidLine,
            Qt::RoundCap, Qt::RoundJoin));
        const qreal mid = height() / 2.0;
        const QPointF points[]
            = { { right - 16.0, mid }, { right - 10.0, mid + 6 }, { right + 0.0, mid - 7 } };
        painter.drawPolyline(points, 3);
        // The checkmark spans 16 pixels, and the other 10 are the gap before the detail.
        right -= 26;
    }

    const QFont titleFont = sizedFont(font(), m_titleSize);
    const QFont detailFont = sizedFont(font(), m_detailSize);
    // Measured with a little to spare, so that rounding never elides a text that fits.
    const int detailWidth = qCeil(QFontMetricsF(detailFont).horizontalAdvance(m_detail)) + 4;
    const int titleWidth = qCeil(QFontMetricsF(titleFont).horizontalAdvance(this->text())) + 4;
    // The detail gives way to the title when both do not fit.
    const int detailRoom = qMax(0, qMin(detailWidth, right - sidePadding - titleWidth - 12));
    painter.setFont(titleFont);
    painter.setPen(text);
    painter.drawText(QRect(sidePadding, 0, right - sidePadding - detailRoom - 8, height()),
        Qt::AlignLeft | Qt::AlignVCenter, this->text());
    if (!m_detail.isEmpty() && detailRoom > 0) {
        painter.setFont(detailFont);
        painter.setPen(quiet);
        const QString shown
            = QFontMetrics(detailFont).elidedText(m_detail, Qt::ElideRight, detailRoom);
        painter.drawText(QRect(right - detailRoom, 0, detailRoom, height()),
            Qt::AlignRight | Qt::AlignVCenter, shown);
    }
    if (m_separator) {
        QColor line = palette.color(QPalette::Text);
        line.setAlphaF(0.12f);
        painter.setPen(QPen(line, 1));
        // Half a pixel up centres the one-pixel pen on the bottom pixel row. The line starts level
        // with the title and runs to the right edge.
        painter.drawLine(QPointF(sidePadding, height() - 0.5), QPointF(width(), height() - 0.5));
    }
}

void KZORSettingsRow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Shows the pressed look briefly and then emits clicked(), so the keyboard follows the
        // same path as a tap. Space is left to the base class.
        animateClick();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

KZORSettingsList::KZORSettingsList(QWidget *parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(groupMargin, 0, groupMargin, 20);
    m_layout->setSpacing(0);
    // The stretch keeps the rows at the top of a tall viewport. It must stay the last item, since
    // addSection() inserts just before it.
    m_layout->addStretch(1);
}

QList<KZORSettingsRow *> KZORSettingsList::addSection(int rows)
{
    QList<KZORSettingsRow *> section;
    // In a new list the count is 1, so the gap goes to 0 and three rows to 1, 2 and 3, pushing the
    // stretch to 4, where the next section begins.
    const int at = m_layout->count() - 1; // before the stretch
    m_layout->insertSpacing(at, sectionGap);
    for (int i = 0; i < rows; ++i) {
        auto *row = new KZORSettingsRow(this);
        row->setSeparatorShown(i + 1 < rows);
        m_layout->insertWidget(at + 1 + i, row);
        section.append(row);
    }
    // A section without rows is recorded too, so section numbers keep matching the order of the
    // calls.
    m_sections.append(section);
    return section;
}

KZORSettingsRow *KZORSettingsList::row(int section, int row) const
{
    if (section < 0 || section >= m_sections.size())
        return nullptr;
    // value() yields nullptr for a row out of range, negative ones included, whereas at() needs
    // the section check above.
    return m_sections.at(section).value(row);
}

void KZORSettingsList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), listBackground(palette()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(groupBackground(palette()));
    for (const QList<KZORSettingsRow *> &section : m_sections) {
        if (section.isEmpty())
            continue;
        // The layout stacks a section's rows without spacing, so the first and last geometry
        // together enclose those between. The rows are children and paint on top of this shape.
        const QRect group = section.first()->geometry().united(section.last()->geometry());
        painter.drawRoundedRect(group, groupRadius, groupRadius);
    }
}

KZORDragScrollArea::KZORDragScrollArea(QWidget *parent)
    : QScrollArea(parent), m_scroller(new kit::KineticScroller(Qt::Vertical, this))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows take the keyboard, and the area scrolls to the one that has it; the area itself
    // is nothing a listener could use.
    setFocusPolicy(Qt::NoFocus);
    connect(m_scroller, &kit::KineticScroller::positionChanged, this,
        [this](qreal position) { verticalScrollBar()->setValue(qRound(position)); });
}

void KZORDragScrollArea::setContent(QWidget *content)
{
    setWidget(content);
    // Only widgets that exist now are filtered, so rows must be added before this call; a drag
    // starting on a later one would not scroll.
    content->installEventFilter(this);
    for (QWidget *child : content->findChildren<QWidget *>())
        child->installEventFilter(this);
}

// Returning true keeps the event from the row, false lets it through. A tap therefore reaches the
// button, while a drag is taken over by the scroller.
bool KZORDragScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease)
        return QScrollArea::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The release that takes the press back from the row, also where it passes on to the
    // row's parents, is none of the scroller's business.
    if (m_cancelling || kit::KineticScroller::isCancelledPress(mouse))
        return false;
    // Global coordinates, because the content moves under the pointer during a drag and local ones
    // would shift with it.
    const QPointF at = mouse->globalPosition();
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            return false;
        // The wheel or a focus change may have moved the bar since the last drag, so range and
        // position are taken from it afresh.
        m_scroller->setRange(0, verticalScrollBar()->maximum());
        m_scroller->setPosition(verticalScrollBar()->value());
        // A press that stops a fling only holds the content.
        return m_scroller->press(at);
    case QEvent::MouseMove: {
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        // Read before move(), which can start the drag; the comparison makes the press be
        // cancelled once, at the drag's first step.
        const bool wasDragging = m_scroller->state() == kit::KineticScroller::State::Dragging;
        if (!m_scroller->move(at))
            return false;
        // The drag is no click on the row where it began.
        if (!wasDragging)
            if (auto *target = qobject_cast<QWidget *>(watched)) {
                // Cancelling sends a release that comes back through this filter; the flag lets it
                // pass to the row instead of ending the scroller's drag.
                m_cancelling = true;
                kit::KineticScroller::cancelPress(target);
                m_cancelling = false;
            }
        return true;
    }
    default:
        return mouse->button() == Qt::LeftButton && m_scroller->release(at);
    }
}
