// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "learn/RVAdvancelDetailViewController.h"

#include "kit/Bundle.h"
#include "kit/Device.h"
#include "learn/FurtherReadingList.h"
#include "learn/RVLearnListParts.h"
#include "rows/TableHeaderView.h"
#include "services/IAppleServiceUtil.h"
#include "store/KZORConstants.h"

#include <QAction>
#include <QFile>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Flushes after each line, so the text appears at once even when stdout is a buffered pipe or
// file.
void printLine(const QString &line)
{
    std::fputs(qUtf8Printable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// The shared ending of each failure in loadList: it prints "no file" after any more exact reason
// and gives the empty list that the caller returns.
QVariantList noFile()
{
    printLine(QStringLiteral("no file"));
    return {};
}

// The platform's orange, behind the browser's white controls.
const QColor systemOrange(255, 149, 0);

} // namespace

RVAdvancelDetailViewController::RVAdvancelDetailViewController(QWidget *parent)
    : kit::ViewController(parent)
{
    setObjectName(QStringLiteral("advancelDetail"));
    setTitle(tr("更多学习"));
}

// The switch has no default, so a compiler that checks enum switches can point out a type added
// without a case. The return after it also covers a value outside the enum.
QString RVAdvancelDetailViewController::listName(RVAdvancelType type)
{
    switch (type) {
    case RVAdvancelType::MorvexApp:
        break;
    }
    return QStringLiteral("MorvexApp");
}

qreal RVAdvancelDetailViewController::headerHeight()
{
    return isPad() ? 65 : 55;
}

// Looks up `name` as a JSON resource of the bundle, reads it whole and has it parsed into section
// records. A failure at any step gives an empty list, so the screen then shows no sections.
QVariantList RVAdvancelDetailViewController::loadList(const QString &name)
{
    const QString path = kit::Bundle::pathForResource(name, QStringLiteral("json"));
    if (path.isEmpty())
        return noFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        printLine(file.errorString());
        return noFile();
    }
    const QByteArray bytes = file.readAll();
    // readAll has no error result of its own and may return only part of the file, so the file's
    // error state decides whether the bytes are used.
    if (file.error() != QFileDevice::NoError) {
        printLine(file.errorString());
        return noFile();
    }
    QString why;
    // The parser reports through `why`: any text there discards the records, even if some were
    // returned.
    QVariantList records = FurtherReading::sectionsFromJson(bytes, &why);
    if (!why.isEmpty()) {
        printLine(why);
        return noFile();
    }
    return records;
}

void RVAdvancelDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    m_tableView = RVLearnList::makeListView(this);
    m_tableView->setAccessibleName(title());
    const bool pad = isPad();
    m_tableView->setItemDelegate(
        new RVLearnRowDelegate(headerHeight(), 20, pad ? 16 : 12.5, m_tableView));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);

    // Sections and entries are appended in the order of m_dataArray, and selectRow relies on this:
    // a row's position in the tree is its index in the data.
    m_dataArray = loadList(listName(m_advancelType));
    for (const QVariant &value : std::as_const(m_dataArray)) {
        const QVariantMap record = value.toMap();
        const QString title = record.value(QStringLiteral("title")).toString();
        const QString subtitle = record.value(QStringLiteral("subtitle")).toString();
        QStandardItem *section = RVLearnList::appendSection(m_tableView, title, subtitle);
        TableHeaderView *header = TableHeaderView::makeHeader(title, subtitle, 40);
        header->setObjectName(QStringLiteral("sectionHeader"));
        // The header lies over the section's own item, so it must paint its background or what the
        // delegate draws there would show through.
        header->setAutoFillBackground(true);
        header->setBackgroundRole(QPalette::Window);
        // The view takes ownership of the header.
        m_tableView->setIndexWidget(section->index(), header);
        for (const QVariant &entry : record.value(QStringLiteral("data")).toList()) {
            const QVariantMap map = entry.toMap();
            RVLearnList::appendEntry(section, map.value(QStringLiteral("title")).toString(),
                map.value(QStringLiteral("author")).toString());
        }
    }
    // Expands only what the model already holds, so it has to follow the loop.
    m_tableView->expandAll();
    connect(m_tableView, &QTreeView::clicked, this, &RVAdvancelDetailViewController::rowClicked);
    // A screen reader's action on a row activates it.
    connect(m_tableView, &QTreeView::activated, this, &RVAdvancelDetailViewController::rowClicked);
    auto *open = new QAction(m_tableView);
    open->setShortcuts({ QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) });
    // The keys work only while the list itself has the focus.
    open->setShortcutContext(Qt::WidgetShortcut);
    connect(open, &QAction::triggered, this, [this] { rowClicked(m_tableView->currentIndex()); });
    m_tableView->addAction(open);
}

// Section rows have no parent and are ignored. The second entry of the first section becomes
// selectRow(0, 1).
void RVAdvancelDetailViewController::rowClicked(const QModelIndex &index)
{
    if (!index.isValid() || !index.parent().isValid())
        return;
    selectRow(index.parent().row(), index.row());
}

void RVAdvancelDetailViewController::selectRow(int section, int row)
{
    if (m_tableView)
        m_tableView->clearSelection();
    // A section out of range needs no check of its own: value() gives an invalid QVariant, which
    // turns into an empty map and then an empty list, so the row test below returns. With two
    // sections, section 5 ends there for any row.
    const QVariantList entries
        = m_dataArray.value(section).toMap().value(QStringLiteral("data")).toList();
    if (row < 0 || row >= entries.size())
        return;
    // An address that is not a web page opens nothing.
    const QString url = entries.at(row).toMap().value(QStringLiteral("url")).toString();
    IAppleServiceUtil::openWebPage(url, systemOrange, this);
}
