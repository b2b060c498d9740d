// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "favorites/KZORFavoritesListVC.h"

#include "favorites/KZORFavoritesModel.h"
#include "favorites/KZORFavoritesTableView.h"
#include "kit/Accessibility.h"
#include "kit/NavigationController.h"
#include "model/KZORModel.h"
#include "model/PhraseRule.h"
#include "rows/RVLongPress.h"
#include "rows/RVQuestionListDelegate.h"
#include "rows/RVRefreshControl.h"
#include "services/ScreenNavigator.h"
#include "store/KZORUserDefaults.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <algorithm>

namespace {

QString favoritesTitle()
{
    return QCoreApplication::translate("KZORFavoritesListVC", "收藏夹");
}

// The title with the number of rows shown, or alone over an empty list.
QString favoritesTitle(qsizetype rows)
{
    return rows > 0 ? favoritesTitle() + u'(' + QString::number(rows) + u')' : favoritesTitle();
}

} // namespace

KZORFavoritesListVC::KZORFavoritesListVC(QWidget *parent)
    : kit::ViewController(parent), m_is86Word(KZORUserDefaults::shared().isWubi86()),
      m_refreshControl(new RVRefreshControl(this)), m_removeAction(new QAction(this)),
      m_refreshAction(new QAction(this))
{
    setObjectName(QStringLiteral("KZORFavoritesListVC"));
    m_removeAction->setText(KZORFavoritesTableView::deleteConfirmationTitle());
    m_removeAction->setShortcuts({ QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace) });
    m_removeAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_removeAction, &QAction::triggered, this, [this] {
        if (m_tableView)
            askToRemove(m_tableView->currentIndex().row());
    });
    addAction(m_removeAction);

    m_refreshAction->setText(QCoreApplication::translate("KZORFavoritesListVC", "刷新"));
    m_refreshAction->setShortcuts({ QKeySequence::Refresh, QKeySequence(Qt::CTRL | Qt::Key_R) });
    m_refreshAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(
        m_refreshAction, &QAction::triggered, this, &KZORFavoritesListVC::randomRefreshWithSender);
    addAction(m_refreshAction);
}

KZORFavoritesListVC::~KZORFavoritesListVC() = default;

// Empty until tableView() has made the model.
QList<WordRecord> KZORFavoritesListVC::listModel() const
{
    return m_model ? m_model->records() : QList<WordRecord>();
}

RVQuestionListViewCell KZORFavoritesListVC::makeCell(
    const WordRecord &record, bool is86, bool withPictures)
{
    // The same row as the category lists: disclosure, word in bold 55, badges, key pictures.
    return makeQuestionListCell(record, is86, withPictures);
}

KZORFavoritesTableView *KZORFavoritesListVC::tableView()
{
    if (m_tableView)
        return m_tableView;
    auto *view = new KZORFavoritesTableView(this);
    m_model = new KZORFavoritesModel(
        [this](const WordRecord &record, bool withPictures) {
            return makeCell(record, m_is86Word, withPictures);
        },
        view);
    m_delegate = new RVQuestionListDelegate(view);
    view->setUpWordList(favoritesTitle(), m_model, m_delegate);
    view->setRefreshControl(m_refreshControl);
    connect(m_refreshControl, &RVRefreshControl::valueChanged, this,
        &KZORFavoritesListVC::randomRefreshWithSender);
    connect(view, &RVQuestionListView::rowOpened, this, &KZORFavoritesListVC::didSelectRow);
    connect(view, &KZORFavoritesTableView::commitDelete, this, &KZORFavoritesListVC::commitDelete);
    // A screen reader's way to the removal, beside the Delete key and the menu: the row's action
    // uncovers the confirmation with the keyboard on it, and its press removes the row.
    kit::exposeRowsAsCells(view,
        { { KZORFavoritesTableView::deleteConfirmationTitle(),
            [this](const QModelIndex &index) { askToRemove(index.row()); } } });

    // The list's own menu offers Copy; these connections come after its own, so the menu is
    // open when they run and the removal joins it.
    connect(
        view, &QWidget::customContextMenuRequested, this, &KZORFavoritesListVC::addRemovalToMenu);
    if (auto *longPress = view->viewport()->findChild<RVLongPress *>())
        connect(longPress, &RVLongPress::longPressed, this, &KZORFavoritesListVC::addRemovalToMenu);

    connect(m_model, &QAbstractItemModel::modelReset, this, &KZORFavoritesListVC::showCount);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &KZORFavoritesListVC::showCount);

    m_tableView = view;
    return view;
}

QAction *KZORFavoritesListVC::wordVersionItem()
{
    if (m_wordVersionItem)
        return m_wordVersionItem;
    m_wordVersionItem = new QAction(this);
    m_wordVersionItem->setObjectName(QStringLiteral("wordVersionItem"));
    m_wordVersionItem->setCheckable(true);
    m_wordVersionItem->setChecked(!m_is86Word);
    m_wordVersionItem->setText(m_is86Word
            ? QCoreApplication::translate("KZORFavoritesListVC", "86版")
            : QCoreApplication::translate("KZORFavoritesListVC", "98版"));
    connect(
        m_wordVersionItem, &QAction::triggered, this, &KZORFavoritesListVC::showWordChangeWithBtn);
    return m_wordVersionItem;
}

void KZORFavoritesListVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(favoritesTitle());
    // An empty list says how a word gets here: a line over the middle of the table, beside it
    // rather than in it, so that the table holds its rows alone.
    m_emptyLbl = new QLabel(QCoreApplication::translate("KZORFavoritesListVC",
                                "还没有收藏的字\n在字的详情页点右上角的星标，就会收藏到这里"),
        this);
    m_emptyLbl->setObjectName(QStringLiteral("emptyLbl"));
    m_emptyLbl->setAlignment(Qt::AlignCenter);
    m_emptyLbl->setWordWrap(true);
    QFont hint = m_emptyLbl->font();
    hint.setPixelSize(17);
    m_emptyLbl->setFont(hint);
    m_emptyLbl->hide();
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tableView(), 0, 0);
    layout->addWidget(m_emptyLbl, 0, 0, Qt::AlignCenter);
    m_emptyLbl->raise();
    setRightBarActions({ wordVersionItem() });
    connect(&KZORUserDefaults::shared(), &KZORUserDefaults::favoritesChanged, this,
        &KZORFavoritesListVC::favoritesChanged);
}

void KZORFavoritesListVC::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // Reads the favourites again on each appearance, so the rows and the count in the title match
    // what is stored by then.
    rebuildRows();
}

void KZORFavoritesListVC::favoritesChanged()
{
    // During commitDelete the row is taken out singly; a rebuild at that point would replace all
    // rows before the fade and make the row number stale.
    if (!m_removing)
        rebuildRows();
}

void KZORFavoritesListVC::rebuildRows()
{
    tableView();
    const QStringList words = KZORUserDefaults::shared().favoritesItems();
    const KZORModel &model = KZORModel::shared();
    QList<WordRecord> rows;
    rows.reserve(words.size());
    // A starred phrase shows with the code that types it, as the search shows it: its table's,
    // or the one the phrase rule builds.
    // One row per stored text, duplicates included; a character the dataset lacks shows alone.
    for (const QString &word : words) {
        if (const WordRef record = model.record(word, m_is86Word))
            rows.append(*record);
        else
            rows.append(phrases::typedRecord(model, word, m_is86Word));
    }
    m_model->setRecords(rows);
}

void KZORFavoritesListVC::showCount()
{
    const int rows = m_model->rowCount();
    setTitle(favoritesTitle(rows));
    if (m_emptyLbl)
        m_emptyLbl->setVisible(rows == 0);
}

void KZORFavoritesListVC::randomRefreshWithSender()
{
    // The rows are replaced before the control is told to stop, so the refresh ends with the new
    // list in place. The keyboard shortcut comes through here as well.
    rebuildRows();
    m_refreshControl->endRefreshing();
}

void KZORFavoritesListVC::showWordChangeWithBtn()
{
    QAction *item = wordVersionItem();
    m_is86Word = !item->isChecked();
    item->setText(m_is86Word ? QCoreApplication::translate("KZORFavoritesListVC", "86版")
                             : QCoreApplication::translate("KZORFavoritesListVC", "98版"));
    rebuildRows();
}

void KZORFavoritesListVC::didSelectRow(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    kit::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // A click that both clicks and activates, or a tap during the push, opens one detail.
    const kit::ViewController *top = navigation->topViewController();
    if (navigation->isTransitioning() || !top || (top != this && !top->isAncestorOf(this)))
        return;
    const WordRecord record = m_model->records().at(row);
    m_selectedCell = makeCell(record, m_is86Word);

    ScreenNavigator *navigator = ScreenNavigator::installed();
    if (!navigator)
        return;
    navigation->pushViewController(navigator->wordScreen(record, m_is86Word), true);
}

// Removes nothing itself: it only uncovers the confirmation. The Delete key, the screen reader
// action and the menu entry all come through here, and a row out of range is ignored.
void KZORFavoritesListVC::askToRemove(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    tableView()->revealDeleteButton(row);
}

// Runs once the removal is confirmed. It updates the stored favourites and the model separately,
// so the list can fade out one row instead of being rebuilt.
void KZORFavoritesListVC::commitDelete(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    // The word is copied first, because the row it comes from is removed further down.
    const QString word = m_model->records().at(row).word();
    // Must be set before removeFavorite, so that a favoritesChanged signal sent during that call
    // finds it and skips the rebuild.
    m_removing = true;
    KZORUserDefaults::shared().removeFavorite(word);
    m_removing = false;
    // The title keeps its count until the rows are next read.
    tableView()->fadeOutRow(row);
    // Follows the fade, which is given the row number while the row is still in the model.
    m_model->removeRecord(row);
    // The keyboard goes on from the row that took the removed one's place.
    if (const int rows = m_model->rowCount(); rows > 0)
        m_tableView->setCurrentIndex(m_model->index(std::min(row, rows - 1), 0));
}

void KZORFavoritesListVC::addRemovalToMenu(const QPoint &position)
{
    // The position is taken in viewport coordinates, as indexAt expects. Empty space below the
    // rows gives -1, and no removal is offered there.
    const int row = m_tableView->indexAt(position).row();
    if (row < 0)
        return;
    const QList<QMenu *> menus = m_tableView->viewport()->findChildren<QMenu *>(
        QStringLiteral("RVCopyMenu"), Qt::FindDirectChildrenOnly);
    QMenu *menu = nullptr;
    // Copy menus from earlier requests may still be children of the viewport, so only a visible
    // one counts as the open menu.
    for (QMenu *candidate : menus) {
        if (candidate->isVisible())
            menu = candidate;
    }
    if (!menu)
        return;
    menu->addSeparator();
    QAction *remove = menu->addAction(KZORFavoritesTableView::deleteConfirmationTitle());
    remove->setObjectName(QStringLiteral("removeFavoriteAction"));
    // Uncovered once the menu has gone, so the confirmation takes the focus.
    connect(remove, &QAction::triggered, this,
        [this, row] { QTimer::singleShot(0, this, [this, row] { askToRemove(row); }); });
}
