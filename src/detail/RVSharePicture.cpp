// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/RVSharePicture.h"

#include "kit/Picturing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace RVSharePicture {

namespace {

constexpr int leftOutStripHeight = 48;

QImage canvas(QSize size, qreal ratio)
{
    if (size.isEmpty())
        return {};
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// The size of a picture in points.
QSize pointSize(const QImage &image)
{
    if (image.isNull())
        return QSize(0, 0);
    return (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
}

// The rows of `table` in the order it shows them, children after their parent when expanded.
void collectRows(
    const QAbstractItemView *table, const QModelIndex &parent, QList<QModelIndex> &rows)
{
    const QAbstractItemModel *model = table->model();
    const auto *tree = qobject_cast<const QTreeView *>(table);
    const int count = model->rowCount(parent);
    for (int row = 0; row < count; ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (tree && tree->isRowHidden(row, parent))
            continue;
        rows.append(index);
        if (tree && model->hasChildren(index) && tree->isExpanded(index))
            collectRows(table, index, rows);
    }
}

// The row's size: as wide as its delegate asks, as high as the table lays it out wherever it
// is scrolled to.
QSize rowSize(const QAbstractItemView *table, const QModelIndex &index)
{
    const QRect area = table->visualRect(index);
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.rect = QRect(0, 0, table->viewport()->width(), 0);
    option.widget = table;
    QAbstractItemDelegate *delegate = table->itemDelegateForIndex(index);
    const QSize wanted = delegate ? delegate->sizeHint(option, index) : QSize();
    const int width = wanted.width() > 0 ? wanted.width() : area.width();
    const int height = area.height() > 0 ? area.height() : wanted.height();
    return { width, height };
}

void paintRow(
    QPainter &painter, QAbstractItemView *table, const QModelIndex &index, const QRect &rect)
{
    painter.fillRect(rect, table->palette().color(QPalette::Base));
    QAbstractItemDelegate *delegate = table->itemDelegateForIndex(index);
    if (delegate) {
        QStyleOptionViewItem option;
        option.initFrom(table);
        option.rect = rect;
        option.state
            &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
        option.widget = table;
        option.font = table->font();
        painter.save();
        painter.setClipRect(rect);
        delegate->paint(&painter, option, index);
        painter.restore();
    }
    // A widget the table set on the row (the detail's line of facts) sits where the delegate
    // puts it; it is asked for that place without moving the widget on screen.
    if (QWidget *widget = table->indexWidget(index); widget && delegate) {
        const QRect shown = widget->geometry();
        QStyleOptionViewItem option;
        option.initFrom(table);
        option.rect = QRect(QPoint(0, 0), rect.size());
        delegate->updateEditorGeometry(widget, option, index);
        const QRect inRow = widget->geometry();
        widget->setGeometry(shown);
        painter.save();
        painter.translate(rect.topLeft() + inRow.topLeft());
        widget->resize(inRow.size());
        // A picture shows no controls, and what moves shows its finished state.
        QRegion drawn(widget->rect());
        for (QWidget *control : widget->findChildren<QWidget *>()) {
            if (kit::isLeftOutOfPictures(control) && control->isVisible())
                drawn -= QRect(control->mapTo(widget, QPoint()), control->size());
        }
        {
            const kit::PicturingScope picturing(widget);
            widget->render(&painter, QPoint(), drawn, QWidget::DrawChildren);
        }
        widget->resize(shown.size());
        painter.restore();
    }
}

} // namespace

qreal pixelRatio(const QWidget *view)
{
    if (view && view->isVisible())
        return view->devicePixelRatioF();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QImage screenshotForCroppingRect(QWidget *view, const QRect &rect)
{
    if (!view || rect.isEmpty())
        return {};
    if (QLayout *layout = view->layout())
        layout->activate();
    QImage image = canvas(rect.size(), pixelRatio(view));
    if (image.isNull())
        return {};
    QPainter painter(&image);
    view->render(
        &painter, QPoint(), QRegion(rect), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    return image;
}

QImage screenshot(QWidget *view)
{
    if (auto *table = qobject_cast<QAbstractItemView *>(view))
        return tableScreenshot(table);
    return view ? screenshotForCroppingRect(view, view->rect()) : QImage();
}

QString leftOutRowsText(int count)
{
    return QStringLiteral("图片已达最大高度，其后 %1 行未画出").arg(count);
}

QImage tableScreenshot(QAbstractItemView *table, int maximumPixelHeight)
{
    if (!table || !table->model())
        return {};
    const qreal ratio = pixelRatio(table);
    QList<QModelIndex> rows;
    collectRows(table, QModelIndex(), rows);

    // Lay the rows out first, so that one canvas of the final size holds them: no row picture
    // is kept beside it. Rows that would pass the bound are counted, not drawn.
    const int maximumHeight = int(maximumPixelHeight / ratio);
    QList<QSize> sizes;
    int width = 0;
    int height = 0;
    qsizetype drawn = 0;
    for (const QModelIndex &index : std::as_const(rows)) {
        const QSize size = rowSize(table, index);
        if (size.isEmpty()) {
            sizes.append(size);
            ++drawn;
            continue;
        }
        if (height + size.height() > maximumHeight - leftOutStripHeight)
            break;
        sizes.append(size);
        width = std::max(width, size.width());
        height += size.height();
        ++drawn;
    }
    const int leftOut = int(rows.size() - drawn);
    if (leftOut > 0) {
        width = std::max(width, table->viewport()->width());
        height += leftOutStripHeight;
    }
    QImage image = canvas(QSize(width, height), ratio);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    int top = 0;
    for (qsizetype i = 0; i < drawn; ++i) {
        if (sizes[i].isEmpty())
            continue;
        paintRow(painter, table, rows[i], QRect(QPoint(0, top), sizes[i]));
        top += sizes[i].height();
    }
    if (leftOut > 0) {
        const QRect strip(0, top, width, leftOutStripHeight);
        const QPalette &palette = table->palette();
        painter.fillRect(strip, palette.color(QPalette::AlternateBase));
        painter.setPen(palette.color(QPalette::Text));
        painter.setFont(table->font());
        painter.drawText(strip, Qt::AlignCenter, leftOutRowsText(leftOut));
    }
    return image;
}

QImage joinShareImages(const QImage &body, const QImage &header, const QImage &footer)
{
    const QSize bodySize = pointSize(body);
    const QSize headerSize = pointSize(header);
    const QSize footerSize = pointSize(footer);
    const qreal ratio = !body.isNull() ? body.devicePixelRatio() : pixelRatio(nullptr);
    QImage image = canvas(
        QSize(bodySize.width(), headerSize.height() + bodySize.height() + footerSize.height()),
        ratio);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    const QRect all(QPoint(0, 0), pointSize(image));
    painter.setClipRect(all);
    if (!header.isNull())
        painter.drawImage(QPoint(0, 0), header);
    painter.drawImage(QPoint(0, headerSize.height()), body);
    if (!footer.isNull())
        painter.drawImage(QPoint(0, headerSize.height() + bodySize.height()), footer);
    return image;
}

} // namespace RVSharePicture
