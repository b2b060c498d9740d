// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "learn/RVLearnListParts.h"

#include "kit/Accessibility.h"
#include "kit/ItemViewFocus.h"
#include "kit/SectionedTableView.h"
#include "store/KZORConstants.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScroller>
#include <QScrollerProperties>
#include <QStandardItemModel>
#include <QTextBoundaryFinder>
#include <QTreeView>
#include <QtMath>

namespace RVLearnList {

QTreeView *makeListView(QWidget *parent)
{
    QTreeView *view = kit::makeSectionedTableView(parent);
    view->setUniformRowHeights(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setModel(new QStandardItemModel(view));
    // A screen reader reads the sections and entries as the cells they look like.
    kit::exposeRowsAsCells(view);
    // A drag with the pointer scrolls the list, as a finger does; a click still opens a row.
    QScroller::grabGesture(view->viewport(), QScroller::LeftMouseButtonGesture);
    QScrollerProperties properties = QScroller::scroller(view->viewport())->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    properties.setScrollMetric(
        QScrollerProperties::HorizontalOvershootPolicy, QScrollerProperties::OvershootAlwaysOff);
    QScroller::scroller(view->viewport())->setScrollerProperties(properties);
    return view;
}

QStandardItemModel *model(QTreeView *view)
{
    return qobject_cast<QStandardItemModel *>(view->model());
}

QStandardItem *appendSection(QTreeView *view, const QString &title, const QString &subtitle)
{
    auto *item = new QStandardItem(title);
    item->setData(true, HeaderRole);
    item->setData(subtitle, SubtitleRole);
    item->setFlags(Qt::ItemIsEnabled);
    model(view)->appendRow(item);
    view->setFirstColumnSpanned(item->row(), QModelIndex(), true);
    view->expand(item->index());
    return item;
}

QStandardItem *appendEntry(QStandardItem *section, const QString &title, const QString &detail)
{
    auto *item = new QStandardItem(title);
    item->setData(false, HeaderRole);
    setEntryDetail(item, detail);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    section->appendRow(item);
    return item;
}

void setEntryDetail(QStandardItem *entry, const QString &detail)
{
    entry->setData(detail, DetailRole);
    // A screen reader reads the row's detail after its title, as it is seen beside it.
    entry->setData(detail.simplified(), Qt::AccessibleDescriptionRole);
}

namespace {

// A character of the scripts written without spaces, or their punctuation.
bool isWide(QChar character)
{
    return character.unicode() >= 0x2e80 || character.isSurrogate();
}

} // namespace

QString openingWords(const QString &text, int count)
{
    QString line = text.simplified();
    // A line break between Chinese characters or marks is no space in the reading.
    for (qsizetype i = line.size() - 2; i > 0; --i) {
        if (line.at(i) == QLatin1Char(' ') && isWide(line.at(i - 1)) && isWide(line.at(i + 1)))
            line.remove(i, 1);
    }
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
    qsizetype end = 0;
    for (int taken = 0; taken < count; ++taken) {
        end = characters.toNextBoundary();
        if (end < 0)
            return line;
    }
    if (end == line.size())
        return line;
    // Back to the last end of a word within the cut, unless that would give up most of it (a
    // single long word is cut between its characters instead).
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, line);
    words.setPosition(int(end));
    if (!words.isAtBoundary()) {
        const qsizetype wordStart = words.toPreviousBoundary();
        if (wordStart > end / 2)
            end = wordStart;
    }
    // No space or pause before the ellipsis.
    static const QString pauses = QStringLiteral(" ,.;:!?，。、；：！？（(“\"《");
    while (end > 0 && pauses.contains(line.at(end - 1)))
        --end;
    return line.left(end) + QStringLiteral("…");
}

} // namespace RVLearnList

RVLearnRowDelegate::RVLearnRowDelegate(
    qreal headerHeight, qreal mainSize, qreal detailSize, QObject *parent)
    : QStyledItemDelegate(parent), m_headerHeight(headerHeight), m_mainSize(mainSize),
      m_detailSize(detailSize)
{ }

QSize RVLearnRowDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int height
        = index.data(RVLearnList::HeaderRole).toBool() ? qRound(m_headerHeight) : rowHeight;
    return { option.rect.width(), height };
}

void RVLearnRowDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QPalette &palette = option.palette;
    const QRect rect = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(RVLearnList::HeaderRole).toBool()) {
        // A grouped list's header: small secondary text on the list's own background, at the
        // bottom of its strip.
        painter->fillRect(rect, palette.color(QPalette::Window));
        QFont font = option.font;
        font.setPixelSize(13);
        painter->setFont(font);
        painter->setPen(palette.color(QPalette::PlaceholderText));
        painter->drawText(rect.adjusted(16, 0, -16, -6), Qt::AlignLeft | Qt::AlignBottom,
            index.data(Qt::DisplayRole).toString());
        painter->restore();
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    const bool pressed = selected || (option.state & QStyle::State_Sunken);
    QColor selection = themeColor();
    selection.setAlphaF(0.7);
    painter->fillRect(rect, pressed ? selection : palette.color(QPalette::Base));
    // The separator under the row, indented as the text.
    QColor line = palette.color(QPalette::Text);
    line.setAlphaF(0.12);
    painter->fillRect(QRect(rect.left() + 16, rect.bottom(), rect.width() - 16, 1), line);

    const QRect inner = rect.adjusted(16, 0, -34, 0);
    // Chevron
    const QPointF tip(rect.right() - 16, rect.center().y() + 0.5);
    QPainterPath chevron;
    chevron.moveTo(tip + QPointF(-5, -6));
    chevron.lineTo(tip);
    chevron.lineTo(tip + QPointF(-5, 6));
    QColor chevronColour = palette.color(QPalette::Text);
    chevronColour.setAlphaF(0.35);
    painter->setPen(QPen(chevronColour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(chevron);

    QFont mainFont = option.font;
    mainFont.setPixelSize(qRound(m_mainSize));
    QFont detailFont = option.font;
    detailFont.setPixelSize(qRound(m_detailSize));
    // A row holds one line: the line breaks of an article's opening become spaces.
    const QString title = index.data(Qt::DisplayRole).toString().simplified();
    const QString detail = index.data(RVLearnList::DetailRole).toString().simplified();
    const QFontMetrics detailMetrics(detailFont);
    // The detail keeps its own width as long as the title keeps at least half of the row.
    // Measured in fractions and rounded up: a width rounded to the nearest pixel can fall short
    // of the text and cut its last character.
    const int detailWidth
        = qMin(qCeil(QFontMetricsF(detailFont).horizontalAdvance(detail)) + 1, inner.width() / 2);
    const QRect detailRect(
        inner.right() - detailWidth + 1, inner.top(), detailWidth, inner.height());
    const QRect titleRect(
        inner.left(), inner.top(), inner.width() - detailWidth - 8, inner.height());
    painter->setFont(mainFont);
    painter->setPen(pressed ? QColor(Qt::white) : palette.color(QPalette::Text));
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(mainFont).elidedText(title, Qt::ElideRight, titleRect.width()));
    painter->setFont(detailFont);
    painter->setPen(pressed ? QColor(Qt::white) : palette.color(QPalette::PlaceholderText));
    painter->drawText(detailRect, Qt::AlignRight | Qt::AlignVCenter,
        detailMetrics.elidedText(detail, Qt::ElideRight, detailRect.width()));
    if (kit::showsKeyboardFocus(option))
        kit::paintKeyboardFocusRing(painter, option);
    painter->restore();
}
