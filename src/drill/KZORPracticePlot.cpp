// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "drill/KZORPracticePlot.h"

#include "drill/SizedFont.h"
#include "store/KZORConstants.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Turns a list of practice days into a 90-day chart drawn by hand with QPainter. setDays() sorts
// the input into two parallel lists, reviews and right answers, with one slot per day and the last
// day at the end; painting, scaling and the spoken description all read those lists. The axis
// texts come from axisLabels() as one flat list, and paintEvent() picks them out by position, so
// the order there and the indices here must change together. The margins below reserve the room
// for the legend, both axes and the dates.
constexpr qreal leftMargin = 44;
constexpr qreal rightMargin = 48;
constexpr qreal topMargin = 34;
constexpr qreal bottomMargin = 28;

// A round step for the left axis that holds `largest`: 1, 2 or 5 times a power of ten, so the
// middle line falls on a whole number too.
int roundedScale(int largest)
{
    // The floor of 4 also covers a plot without reviews, so callers can divide by the result.
    if (largest <= 4)
        return 4;
    int step = 1;
    while (true) {
        // The results are 2, 4 or 10 times a power of ten, all even, so half of one is whole. For
        // 37, step 1 gives 2, 4 and 10, all too small; step 10 then gives 20 and 40, and 40 is
        // returned. 41 goes on to 100.
        for (int factor : { 2, 4, 10 }) {
            if (step * factor >= largest)
                return step * factor;
        }
        step *= 10;
    }
}

} // namespace

KZORPracticePlot::KZORPracticePlot(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("practicePlot"));
    // Fills both lists with zeros at once, because reviewsScale() dereferences the largest element
    // and painting reads every slot, which needs full lists even before any data arrives.
    setDays({}, QDate::currentDate());
}

void KZORPracticePlot::setDays(const QList<KZORPracticeDay> &days, const QDate &lastDay)
{
    m_lastDay = lastDay;
    m_reviews = QList<int>(dayCount, 0);
    m_correct = QList<int>(dayCount, 0);
    // The span includes lastDay itself, hence the minus one: the first day has index 0 and lastDay
    // index 89.
    const QDate first = lastDay.addDays(-(dayCount - 1));
    for (const KZORPracticeDay &day : days) {
        const qint64 index = first.daysTo(day.date);
        if (index < 0 || index >= dayCount)
            continue;
        // Added rather than assigned, so several entries for one date sum up.
        m_reviews[index] += std::max(0, day.reviews);
        // Right answers are held between 0 and the day's reviews. The share computed from them
        // thus stays within 0 to 100 % and the line inside the plot area.
        m_correct[index] += std::clamp(day.correct, 0, std::max(0, day.reviews));
    }
    setAccessibleName(tr("近%1天的练习").arg(dayCount));
    setAccessibleDescription(summaryText());
    update();
}

QString KZORPracticePlot::summaryText() const
{
    int reviews = 0;
    int correct = 0;
    int days = 0;
    for (int i = 0; i < dayCount; ++i) {
        reviews += m_reviews.at(i);
        correct += m_correct.at(i);
        days += m_reviews.at(i) > 0 ? 1 : 0;
    }
    // Returns before the division below, which would otherwise be by zero.
    if (reviews == 0)
        return tr("还没有练习");
    return tr("%1天里复习%2次，正确率%3%")
        .arg(days)
        .arg(reviews)
        .arg(qRound(100.0 * correct / reviews));
}

int KZORPracticePlot::reviewsScale() const
{
    return roundedScale(*std::max_element(m_reviews.cbegin(), m_reviews.cend()));
}

QRectF KZORPracticePlot::plotArea() const
{
    // In a very small widget the margins exceed the size and the result has a negative width or
    // height; paintEvent() checks for that.
    return QRectF(rect()).adjusted(leftMargin, topMargin, -rightMargin, -bottomMargin);
}

QStringList KZORPracticePlot::axisLabels() const
{
    // The list is laid out as 0 and 1 for the legend, 2 to 4 for the left axis, 5 to 7 for the
    // right axis, 8 to 10 for the dates of days 0, 30 and 60, and 11 for today. With a scale of 20
    // the left axis reads 0, 10, 20.
    const int scale = reviewsScale();
    QStringList labels { tr("复习次数"), tr("正确率") };
    for (int step = 0; step <= 2; ++step)
        labels << QString::number(scale * step / 2);
    for (int step = 0; step <= 2; ++step)
        labels << QStringLiteral("%1%").arg(step * 50);
    const QDate first = m_lastDay.addDays(-(dayCount - 1));
    for (int day = 0; day < dayCount; day += 30)
        labels << first.addDays(day).toString(QStringLiteral("M/d"));
    labels << tr("今天");
    return labels;
}

QSize KZORPracticePlot::sizeHint() const
{
    return { 480, 260 };
}

QSize KZORPracticePlot::minimumSizeHint() const
{
    return { 260, 180 };
}

void KZORPracticePlot::changeEvent(QEvent *event)
{
    // Colours and fonts are looked up afresh on each paint, so a repaint is all that a new palette
    // or font needs.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

void KZORPracticePlot::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colours = palette();
    const QColor text = colours.color(QPalette::Text);
    const QColor secondary = colours.color(QPalette::PlaceholderText);
    QColor grid = text;
    grid.setAlphaF(0.12);
    const QColor bars = codeColor1();
    const QColor line = themeColor();

    const QRectF area = plotArea();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const QStringList labels = axisLabels();
    const QFont labelFont = sizedFont(font(), 11);
    const QFont legendFont = sizedFont(font(), 12, QFont::DemiBold);

    // The legend above the plot: a bar swatch for the reviews, a line for the accuracy.
    painter.setFont(legendFont);
    const QFontMetricsF legendMetrics(legendFont);
    qreal x = area.left();
    const qreal legendMiddle = topMargin / 2 - 2;
    painter.fillRect(QRectF(x, legendMiddle - 5, 10, 10), bars);
    x += 16;
    painter.setPen(text);
    painter.drawText(QPointF(x, legendMiddle + legendMetrics.ascent() / 2 - 1), labels.at(0));
    x += legendMetrics.horizontalAdvance(labels.at(0)) + 20;
    painter.setPen(QPen(line, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(x, legendMiddle), QPointF(x + 14, legendMiddle));
    x += 20;
    painter.setPen(text);
    painter.drawText(QPointF(x, legendMiddle + legendMetrics.ascent() / 2 - 1), labels.at(1));

    // Grid lines with the left axis (reviews) and the right axis (accuracy).
    painter.setFont(labelFont);
    const QFontMetricsF metrics(labelFont);
    for (int step = 0; step <= 2; ++step) {
        // Step 0 is the bottom line and step 2 the top, since y grows downwards; the same three
        // lines serve both axes.
        const qreal y = area.bottom() - area.height() * step / 2;
        painter.setPen(QPen(grid, 1));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(secondary);
        painter.drawText(QRectF(0, y - 8, leftMargin - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
            labels.at(2 + step));
        painter.drawText(QRectF(area.right() + 6, y - 8, rightMargin - 6, 16),
            Qt::AlignLeft | Qt::AlignVCenter, labels.at(5 + step));
    }

    // The bars, one slot per day.
    const qreal slot = area.width() / dayCount;
    // Seven tenths of the slot leaves a gap between bars, but never less than one pixel wide,
    // which takes effect once the area is narrower than about 129 pixels.
    const qreal barWidth = std::max(1.0, slot * 0.7);
    const int scale = reviewsScale();
    for (int day = 0; day < dayCount; ++day) {
        const int reviews = m_reviews.at(day);
        if (reviews == 0)
            continue;
        // Multiplying the floating-point height first avoids integer division: 10 reviews on a
        // scale of 20 give half the height, not zero.
        const qreal height = area.height() * reviews / scale;
        painter.fillRect(QRectF(area.left() + day * slot + (slot - barWidth) / 2,
                             area.bottom() - height, barWidth, height),
            bars);
    }

    // The accuracy line through the days with reviews; a lone day is a dot.
    painter.setPen(QPen(line, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    bool drawing = false;
    int previous = -2;
    for (int day = 0; day < dayCount; ++day) {
        if (m_reviews.at(day) == 0)
            continue;
        // The point sits in the middle of the day's slot, over its bar. The division relies on
        // days without reviews having been skipped above.
        const QPointF point(area.left() + (day + 0.5) * slot,
            area.bottom() - area.height() * m_correct.at(day) / m_reviews.at(day));
        // Only directly neighbouring days are joined. With reviews on days 3, 4 and 7, the path
        // runs from 3 to 4 and starts anew at 7.
        if (drawing && previous == day - 1)
            path.lineTo(point);
        else
            path.moveTo(point);
        drawing = true;
        previous = day;
        // The filled brush is confined to the dot by save and restore; the pen set before the loop
        // stays in use for the path.
        painter.save();
        painter.setBrush(line);
        painter.drawEllipse(point, 2, 2);
        painter.restore();
    }
    // Without this a set brush would fill the area enclosed by the path, as QPainter closes open
    // subpaths when filling.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    // The axis line and the dates under it, every 30 days, and today at the end.
    painter.setPen(QPen(secondary, 1));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    // Position of the first date in axisLabels(). The loop must take the same 30-day steps as that
    // method, so that label ends up on the text for today.
    int label = 8;
    for (int day = 0; day < dayCount; day += 30, ++label) {
        const qreal centre = area.left() + (day + 0.5) * slot;
        painter.drawLine(QPointF(centre, area.bottom()), QPointF(centre, area.bottom() + 4));
        painter.drawText(QRectF(centre - 30, area.bottom() + 6, 60, metrics.height()),
            Qt::AlignHCenter | Qt::AlignTop, labels.at(label));
    }
    // Centre of the last day's slot. The text is right-aligned to end 8 pixels past it, which lets
    // it run mostly leftwards into the free space after the tick of day 60.
    const qreal end = area.left() + (dayCount - 0.5) * slot;
    painter.drawText(QRectF(end - 40, area.bottom() + 6, 48, metrics.height()),
        Qt::AlignRight | Qt::AlignTop, labels.at(label));
}
