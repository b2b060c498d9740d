// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/RVSharePicture.h"

#include "kit/Picturing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

#include <sys/mman.h>

namespace RVSharePicture {

namespace {

// Draws widgets and whole item views into transparent images and stacks such images into one.
// Sizes are computed in points, and canvas() turns them into pixels; it answers an empty size or a
// failed allocation with a null image, which the public functions pass on. screenshot() sends item
// views to tableScreenshot(), which lists the rows, measures them, makes one canvas and then
// paints row after row. Other widgets are rendered directly by screenshotForCroppingRect().
constexpr int leftOutStripHeight = 48;

QImage canvas(QSize size, qreal ratio)
{
    if (size.isEmpty())
        return {};
    // A size of 100 by 50 points at ratio 2 becomes 200 by 100 pixels. With the ratio set on the
    // image, painters keep working in points. The fill is needed because a new QImage holds
    // undefined pixels.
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
    // A missing part counts as 0 by 0, so joinShareImages() can add up the heights without special
    // cases.
    if (image.isNull())
        return QSize(0, 0);
    return (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
}

// The rows of `table` in the order it shows them, children after their parent when expanded.
void collectRows(
    const QAbstractItemView *table, const QModelIndex &parent, QList<QModelIndex> &rows)
{
    const QAbstractItemModel *model = table->model();
    // Null for views that are not trees; then just the rows directly under `parent` are listed,
    // with no test for hidden or expanded rows.
    const auto *tree = qobject_cast<const QTreeView *>(table);
    const int count = model->rowCount(parent);
    for (int row = 0; row < count; ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (tree && tree->isRowHidden(row, parent))
            continue;
        rows.append(index);
        // The parent is appended before the recursion, which gives the top-to-bottom order.
        // Children of a collapsed row are left out.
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
    // The viewport's width lets a delegate that wraps its text work out a height; the height of 0
    // is open.
    option.rect = QRect(0, 0, table->viewport()->width(), 0);
    option.widget = table;
    QAbstractItemDelegate *delegate = table->itemDelegateForIndex(index);
    const QSize wanted = delegate ? delegate->sizeHint(option, index) : QSize();
    // Width prefers the delegate and height prefers the view: a hint of 300 by 40 for a row laid
    // out at 320 by 44 gives 300 by 44. Without a delegate the hint is invalid (-1), so both
    // values fall back to the laid-out area where it has one.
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
    // Pending layout changes are applied now; otherwise a view that was just filled or never shown
    // would be drawn with old child positions.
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
    return QCoreApplication::translate(
        "RVSharePicture::RVSharePicture", "图片已达最大高度，其后 %1 行未画出")
        .arg(count);
}

namespace {

// The rows of a table laid out for its picture, top to bottom, before anything is painted, so
// that one canvas of the final size holds them: no row picture is kept beside it. Rows that
// would pass the bound are counted, not drawn.
struct TableRows
{
    QList<QModelIndex> rows;
    QList<QSize> sizes;
    qsizetype drawn = 0;
    int leftOut = 0;
    QSize size;
};

TableRows layOutRows(QAbstractItemView *table, int maximumPixelHeight, qreal ratio)
{
    TableRows laid;
    collectRows(table, QModelIndex(), laid.rows);
    const int maximumHeight = int(maximumPixelHeight / ratio);
    int width = 0;
    int height = 0;
    for (const QModelIndex &index : std::as_const(laid.rows)) {
        const QSize size = rowSize(table, index);
        if (size.isEmpty()) {
            laid.sizes.append(size);
            ++laid.drawn;
            continue;
        }
        if (height + size.height() > maximumHeight - leftOutStripHeight)
            break;
        laid.sizes.append(size);
        width = std::max(width, size.width());
        height += size.height();
        ++laid.drawn;
    }
    laid.leftOut = int(laid.rows.size() - laid.drawn);
    if (laid.leftOut > 0) {
        width = std::max(width, table->viewport()->width());
        height += leftOutStripHeight;
    }
    laid.size = QSize(width, height);
    return laid;
}

// Clears `rect` to transparent, whatever was there.
void clear(QPainter &painter, const QRect &rect)
{
    if (rect.isEmpty())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect, Qt::transparent);
    painter.restore();
}

// Paints the laid-out rows from `top` down, each strip as wide as the picture: what a narrower
// row leaves is cleared, so the canvas need not be cleared first.
void paintRows(QPainter &painter, QAbstractItemView *table, const TableRows &laid, int top)
{
    const int width = laid.size.width();
    for (qsizetype i = 0; i < laid.drawn; ++i) {
        const QSize size = laid.sizes[i];
        if (size.isEmpty())
            continue;
        clear(painter, QRect(size.width(), top, width - size.width(), size.height()));
        paintRow(painter, table, laid.rows[i], QRect(QPoint(0, top), size));
        top += size.height();
    }
    if (laid.leftOut > 0) {
        const QRect strip(0, top, width, leftOutStripHeight);
        const QPalette &palette = table->palette();
        painter.fillRect(strip, palette.color(QPalette::AlternateBase));
        painter.setPen(palette.color(QPalette::Text));
        painter.setFont(table->font());
        painter.drawText(strip, Qt::AlignCenter, leftOutRowsText(laid.leftOut));
    }
}

// Memory mapped for one picture, given back when the picture goes.
struct Mapping
{
    void *address;
    size_t length;
};

void unmap(void *info)
{
    const auto *mapping = static_cast<Mapping *>(info);
    ::munmap(mapping->address, mapping->length);
    delete mapping;
}

// The pixels of a picture of `pixels`. A tall one is laid in pages of 2 MiB where the system
// offers them: each first touch of a 4 KiB page costs a fault, and a picture near its height
// bound would take some 25,000 of them, more time than painting it.
QImage pixelsFor(QSize pixels)
{
    constexpr auto format = QImage::Format_ARGB32_Premultiplied;
    constexpr size_t hugePage = size_t(2) << 20;
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(pixels.height());
    if (bytes < 8 * hugePage)
        return QImage(pixels, format);
    // Mapped a page more than needed, so that a 2 MiB boundary can start it.
    const size_t length = (bytes + hugePage - 1) / hugePage * hugePage;
    void *mapped = ::mmap(
        nullptr, length + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return QImage(pixels, format);
    auto *start = static_cast<char *>(mapped);
    const size_t offset = reinterpret_cast<quintptr>(start) & (hugePage - 1);
    char *aligned = offset == 0 ? start : start + (hugePage - offset);
    if (aligned > start)
        ::munmap(start, size_t(aligned - start));
    if (const size_t tail = size_t(start + length + hugePage - (aligned + length)); tail > 0)
        ::munmap(aligned + length, tail);
    ::madvise(aligned, length, MADV_HUGEPAGE);
    auto *mapping = new Mapping { aligned, length };
    return QImage(reinterpret_cast<uchar *>(aligned), pixels.width(), pixels.height(), bytesPerLine,
        format, unmap, mapping);
}

// A canvas every pixel of which the caller paints. Filling a tall picture first would touch
// every page of it once more than painting it does.
QImage unclearedCanvas(QSize size, qreal ratio)
{
    if (size.isEmpty())
        return {};
    QImage image = pixelsFor(size * ratio);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

QImage tableScreenshot(QAbstractItemView *table, int maximumPixelHeight)
{
    if (!table || !table->model())
        return {};
    const qreal ratio = pixelRatio(table);
    const TableRows laid = layOutRows(table, maximumPixelHeight, ratio);
    QImage image = unclearedCanvas(laid.size, ratio);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    paintRows(painter, table, laid, 0);
    return image;
}

QImage tableSharePicture(
    QAbstractItemView *table, const QImage &header, QWidget *footer, int maximumPixelHeight)
{
    if (!table || !table->model())
        return {};
    const qreal ratio = pixelRatio(table);
    const TableRows laid = layOutRows(table, maximumPixelHeight, ratio);
    if (laid.size.isEmpty())
        return {};
    if (footer) {
        if (QLayout *layout = footer->layout())
            layout->activate();
    }
    const int width = laid.size.width();
    const int headerHeight = pointSize(header).height();
    const int footerHeight = footer ? footer->height() : 0;
    QImage image
        = unclearedCanvas(QSize(width, headerHeight + laid.size.height() + footerHeight), ratio);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    painter.setClipRect(QRect(0, 0, width, image.height()));
    if (headerHeight > 0) {
        clear(painter, QRect(0, 0, width, headerHeight));
        painter.drawImage(QPoint(0, 0), header);
    }
    paintRows(painter, table, laid, headerHeight);
    if (footerHeight > 0) {
        const QPoint at(0, headerHeight + laid.size.height());
        clear(painter, QRect(at, QSize(width, footerHeight)));
        footer->render(
            &painter, at, QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    }
    return image;
}

QImage joinShareImages(const QImage &body, const QImage &header, const QImage &footer)
{
    const QSize bodySize = pointSize(body);
    const QSize headerSize = pointSize(header);
    const QSize footerSize = pointSize(footer);
    // A null body has width 0, so the canvas is null whatever the header and footer hold.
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
    // Each part is drawn at its size in points, even if its ratio differs from the body's. With a
    // header of 60, a body of 400 and a footer of 50, the body starts at 60, the footer at 460,
    // and the canvas is 510 high.
    painter.drawImage(QPoint(0, headerSize.height()), body);
    if (!footer.isNull())
        painter.drawImage(QPoint(0, headerSize.height() + bodySize.height()), footer);
    return image;
}

} // namespace RVSharePicture
