// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "learn/KZORLearnViewController.h"

#include "drill/KZORPracticeStore.h"
#include "kit/Bundle.h"
#include "kit/ImageViewer.h"
#include "kit/NavigationController.h"
#include "learn/KZORLearnDetailViewController.h"
#include "learn/PropertyList.h"
#include "learn/RVLearnListParts.h"
#include "services/ScreenNavigator.h"
#include "store/KZORConstants.h"
#include "store/KZORUserDefaults.h"

#include <QAction>
#include <QFile>
#include <QImageReader>
#include <QStandardItemModel>
#include <QTextDocumentFragment>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int detailLength = 20;
// Enough of a page to find its opening words, however large the page.
constexpr qint64 maxPageBytes = qint64(64) * 1024;
constexpr qreal headerHeight = 40;
// The sections of the program's own rows, above those of the learning file.
constexpr int practiceSection = 0;
constexpr int toolsSection = 1;
constexpr int ownSections = 2;
// On a practice row: the id of its deck; empty on the statistics row.
constexpr int deckIdRole = Qt::UserRole + 20;

// The path of a bundle resource named with its extension; empty when there is none.
QString namedResourcePath(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {};
    return kit::Bundle::pathForResource(name.left(dot), name.mid(dot + 1));
}

// A picture of the bundle by name; the name may carry its extension or leave it to us.
QImage bundleImage(const QString &name)
{
    if (name.isEmpty())
        return {};
    QString path = namedResourcePath(name);
    for (const char *extension : { "png", "jpg", "ppm" }) {
        if (!path.isEmpty())
            break;
        path = kit::Bundle::pathForResource(name, QLatin1String(extension));
    }
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    return reader.read();
}

QVariantMap entryAt(const QVariantList &entries, int row)
{
    return row >= 0 && row < entries.size() ? entries.at(row).toMap() : QVariantMap();
}

} // namespace

KZORLearnViewController::KZORLearnViewController(QWidget *parent) : kit::ViewController(parent) { }

// Accepts the file as a whole or not at all: one section of the wrong shape empties the result.
// What passes is a list of non-empty maps whose values are all lists, which viewDidLoad() and
// selectRow() rely on without checking again.
QVariantList KZORLearnViewController::loadSections(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QVariant root = PropertyList::readFile(path);
    if (root.typeId() != QMetaType::QVariantList)
        return {};
    QVariantList sections = root.toList();
    for (const QVariant &section : sections) {
        if (section.typeId() != QMetaType::QVariantMap)
            return {};
        const QVariantMap map = section.toMap();
        // Callers take first() and firstKey() of each section, and on an empty QMap these have no
        // defined result.
        if (map.isEmpty())
            return {};
        for (const QVariant &value : map)
            if (value.typeId() != QMetaType::QVariantList)
                return {};
    }
    return sections;
}

QString KZORLearnViewController::detailText(const QVariantMap &entry)
{
    const QString type = entry.value(QStringLiteral("type")).toString();
    const QString content = entry.value(QStringLiteral("content")).toString();
    // A picture has no words of its own; its content is only a file's name.
    if (type == QLatin1String("image"))
        return tr("图片");
    if (type != QLatin1String("html"))
        return RVLearnList::openingWords(content, detailLength);
    // A page opens with its words, not with the name of its file.
    QFile page(namedResourcePath(content));
    if (!page.open(QIODevice::ReadOnly))
        return {};
    const QString text = QTextDocumentFragment::fromHtml(QString::fromUtf8(page.read(maxPageBytes)))
                             .toPlainText()
                             .simplified();
    // Its heading repeats the row's title: the summary starts after it.
    const QString title = entry.value(QStringLiteral("title")).toString().simplified();
    const QString body
        = !title.isEmpty() && text.startsWith(title) ? text.mid(title.size()).trimmed() : text;
    return RVLearnList::openingWords(body, detailLength);
}

const QVariantList &KZORLearnViewController::dataArray()
{
    // An unreadable file also leaves an empty array, so a flag of its own records the attempt and
    // keeps the file from being read again on each call.
    if (!m_dataLoaded) {
        m_dataLoaded = true;
        m_dataArray = loadSections(kit::Bundle::pathForResource(
            QStringLiteral("Qelvo_learning"), QStringLiteral("plist")));
    }
    return m_dataArray;
}

void KZORLearnViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    m_tableView = RVLearnList::makeListView(this);
    m_tableView->setAccessibleName(tr("学习"));
    const bool pad = isPad();
    m_tableView->setItemDelegate(
        new RVLearnRowDelegate(headerHeight, pad ? 20 : 16.5, pad ? 16 : 12.5, m_tableView));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);

    // Practice comes first, then the program's own comparison tools, then the articles.
    RVLearnList::appendSection(m_tableView, practiceSectionTitle());
    refreshPractice();
    QStandardItem *tools = RVLearnList::appendSection(m_tableView, tr("对照"));
    RVLearnList::appendEntry(tools, differenceRowTitle(), tr("全码不同的字"));

    for (const QVariant &section : dataArray()) {
        const QVariantMap map = section.toMap();
        // Exactly one key: the section's title, leading to its entries.
        const QString &title = map.firstKey();
        QStandardItem *header = RVLearnList::appendSection(m_tableView, title);
        for (const QVariant &value : map.first().toList()) {
            const QVariantMap entry = value.toMap();
            RVLearnList::appendEntry(
                header, entry.value(QStringLiteral("title")).toString(), detailText(entry));
        }
    }
    m_tableView->expandAll();
    connect(m_tableView, &QTreeView::clicked, this, &KZORLearnViewController::rowClicked);
    // A screen reader's action on a row activates it.
    connect(m_tableView, &QTreeView::activated, this, &KZORLearnViewController::rowClicked);
    // Return opens the current row, as a click does.
    auto *open = new QAction(m_tableView);
    open->setShortcuts({ QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) });
    open->setShortcutContext(Qt::WidgetShortcut);
    connect(open, &QAction::triggered, this, [this] { rowClicked(m_tableView->currentIndex()); });
    m_tableView->addAction(open);

    // The due counts follow the schedule, whoever changed it, and the favourites deck.
    connect(&KZORPracticeStore::shared(), &KZORPracticeStore::changed, this,
        &KZORLearnViewController::refreshPractice);
    connect(&KZORUserDefaults::shared(), &KZORUserDefaults::favoritesChanged, this,
        &KZORLearnViewController::refreshPractice);
}

void KZORLearnViewController::retranslate()
{
    kit::ViewController::retranslate();
    m_tableView->setAccessibleName(tr("学习"));
    // The articles are the learning file's own; the program's sections follow the language.
    const QStandardItemModel *model = RVLearnList::model(m_tableView);
    if (QStandardItem *practice = model->item(practiceSection))
        practice->setText(practiceSectionTitle());
    if (QStandardItem *tools = model->item(toolsSection)) {
        tools->setText(tr("对照"));
        if (QStandardItem *row = tools->child(0)) {
            row->setText(differenceRowTitle());
            RVLearnList::setEntryDetail(row, tr("全码不同的字"));
        }
    }
    refreshPractice();
}

void KZORLearnViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // The version may have changed on the me tab, and a day may have passed.
    refreshPractice();
}

QString KZORLearnViewController::practiceSectionTitle()
{
    return tr("练习");
}

QString KZORLearnViewController::practiceStatsTitle()
{
    return tr("练习统计");
}

void KZORLearnViewController::refreshPractice()
{
    if (!m_tableView)
        return;
    QStandardItem *section = RVLearnList::model(m_tableView)->item(practiceSection);
    if (!section)
        return;
    const bool is86 = KZORUserDefaults::shared().isWubi86();
    KZORPracticeStore &store = KZORPracticeStore::shared();
    const practice::Schedule &schedule = store.schedule();
    const QDateTime now = store.now();
    const QList<practice::Deck> decks = KZORPracticeStore::decks(is86);
    // The rows keep their places when only the counts change, so the current row stays.
    const int rows = int(decks.size()) + 1;
    if (section->rowCount() != rows)
        section->removeRows(0, section->rowCount());
    for (int row = 0; row < rows; ++row) {
        const bool stats = row == rows - 1;
        const QString title = stats ? practiceStatsTitle() : decks.at(row).title;
        const QString detail = stats
            ? (is86 ? tr("86版") : tr("98版"))
            : tr("今日待复习 %1").arg(schedule.dueCount(decks.at(row), is86, now));
        QStandardItem *item = section->child(row);
        if (!item)
            item = RVLearnList::appendEntry(section, title, detail);
        item->setText(title);
        RVLearnList::setEntryDetail(item, detail);
        item->setData(stats ? QString() : decks.at(row).id, deckIdRole);
    }
    m_practiceIs86 = is86;
}

void KZORLearnViewController::openPractice(int row)
{
    if (m_tableView)
        m_tableView->clearSelection();
    kit::NavigationController *navigation = navigationController();
    if (!navigation || !m_tableView)
        return;
    QStandardItem *section = RVLearnList::model(m_tableView)->item(practiceSection);
    QStandardItem *item = section ? section->child(row) : nullptr;
    if (!item)
        return;
    const QString deckId = item->data(deckIdRole).toString();
    if (ScreenNavigator *navigator = ScreenNavigator::installed())
        navigation->pushViewController(navigator->practiceScreen(m_practiceIs86, deckId), true);
}

// Clicks, activation by a screen reader and the Return key all end here.
void KZORLearnViewController::rowClicked(const QModelIndex &index)
{
    // Section headers have no parent and open nothing. Return without a current row passes an
    // invalid index, which is dropped here too.
    if (!index.isValid() || !index.parent().isValid())
        return;
    if (index.parent().row() == practiceSection) {
        openPractice(index.row());
        return;
    }
    if (index.parent().row() == toolsSection) {
        openVersionDifferences();
        return;
    }
    // The file's sections start after the program's own: a row in section 3 of the tree belongs to
    // section 1 of the file.
    selectRow(index.parent().row() - ownSections, index.row());
}

QString KZORLearnViewController::differenceRowTitle()
{
    return tr("86版与98版的差异");
}

void KZORLearnViewController::openVersionDifferences()
{
    if (m_tableView)
        m_tableView->clearSelection();
    kit::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    if (ScreenNavigator *navigator = ScreenNavigator::installed())
        navigation->pushViewController(navigator->versionDifferencesScreen(), true);
}

// Takes positions in the learning file, not in the tree. Positions outside the file's sections or
// entries open nothing.
void KZORLearnViewController::selectRow(int section, int row)
{
    // Clearing the selection leaves the current index in place, and openImages() still needs it to
    // find the row.
    if (m_tableView)
        m_tableView->clearSelection();
    const QVariantList &sections = dataArray();
    if (section < 0 || section >= sections.size())
        return;
    const QVariantList entries = sections.at(section).toMap().first().toList();
    if (row < 0 || row >= entries.size())
        return;
    const QVariantMap entry = entryAt(entries, row);
    // Pictures are presented over the window instead of pushed, so they are handled before a
    // navigation controller is asked for. The whole section is passed on, with the chosen row as
    // the starting page.
    if (entry.value(QStringLiteral("type")).toString() == QLatin1String("image")) {
        openImages(entries, row);
        return;
    }
    kit::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *detail = new KZORLearnDetailViewController;
    // The article reads its title and entry when it loads, so both are set before it is pushed.
    detail->setTitle(entry.value(QStringLiteral("title")).toString());
    detail->setDataDict(entry);
    detail->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(detail, true);
}

void KZORLearnViewController::openImages(const QVariantList &entries, int row)
{
    // Every entry of the section is a page, whatever its kind; one that names no picture
    // shows an empty page.
    QStringList names;
    QStringList titles;
    for (const QVariant &value : entries) {
        const QVariantMap entry = value.toMap();
        names.append(entry.value(QStringLiteral("content")).toString());
        titles.append(entry.value(QStringLiteral("title")).toString());
    }
    // The viewer gets a page count and a function that reads one picture by its index. The
    // function holds its own copy of the names, so it does not depend on this screen or on the
    // loop's lists. Each entry adds one name and one title, which keeps pages, titles and rows in
    // step.
    auto *viewer = new kit::ImageViewer(
        int(names.size()), [names](int index) { return bundleImage(names.value(index)); }, row);
    viewer->setPageTitles(titles);
    if (m_tableView) {
        // The current row is the one the viewer was opened from. Without one, the viewer opens
        // with no zoom source and the focus is left where it is.
        const QModelIndex index = m_tableView->currentIndex();
        if (index.isValid()) {
            const QRect rect = m_tableView->visualRect(index);
            // visualRect() is in the coordinates of the viewport, so the viewport and not the tree
            // view is passed as the source.
            viewer->setZoomSource(m_tableView->viewport(), rect);
            // Closed, the viewer gives the keyboard back to the row it was opened from, also
            // when a screen reader's action opened it.
            m_tableView->setFocus(Qt::OtherFocusReason);
        }
    }
    // present() hands the viewer to the window, which owns it from then on, so this screen does
    // not delete it.
    m_imageViewer = viewer;
    present(viewer, true);
}
