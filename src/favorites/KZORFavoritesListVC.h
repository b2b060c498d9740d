// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"
#include "model/WordRecord.h"
#include "rows/RVQuestionListViewCell.h"

#include <QList>

#include <optional>

class QAction;
class QLabel;
class KZORFavoritesModel;
class KZORFavoritesTableView;
class RVQuestionListDelegate;
class RVRefreshControl;

/**
 * The user's favourite words in one version, in the order they were added, under the title
 * 收藏夹(count). The version button in the bar switches between 86 and 98 for this visit only;
 * a tap opens a word's detail; pulling the list down reads the favourites again.
 *
 * The rows are read again whenever the screen comes into view and whenever the favourites
 * change elsewhere (a detail's star, another device through the cloud folder). A favourite is
 * removed by swiping its row and confirming "取消收藏", or from the row's context menu or with
 * the Delete key, which uncover the same confirmation.
 */
class KZORFavoritesListVC : public kit::ViewController
{
    Q_OBJECT

public:
    explicit KZORFavoritesListVC(QWidget *parent = nullptr);
    ~KZORFavoritesListVC() override;

    /** The version in which the favourites are shown; the default version at creation. */
    bool is86Word() const { return m_is86Word; }
    /** The rows shown, first row first. */
    QList<WordRecord> listModel() const;
    /** The list, made on first use. */
    KZORFavoritesTableView *tableView();
    RVRefreshControl *refreshControl() const { return m_refreshControl; }
    /** The version switch in the bar: "86版", or "98版" while checked (the 98 version). */
    QAction *wordVersionItem();
    /** Uncovers the removal of the current row (shortcut Delete). */
    QAction *removeAction() const { return m_removeAction; }
    /** Reads the favourites again, as the pull-down does (shortcuts F5 and Ctrl+R). */
    QAction *refreshAction() const { return m_refreshAction; }
    /** The cell of the row last tapped. */
    const std::optional<RVQuestionListViewCell> &selectedCell() const { return m_selectedCell; }

    /** The row of `record` in the version `is86`. */
    static RVQuestionListViewCell makeCell(
        const WordRecord &record, bool is86, bool withPictures = true);

public slots:
    /** Reads the favourites again (the pull-down) and ends the refresh. */
    void randomRefreshWithSender();
    /** Switches the version: the rows show the other version's codes and key pictures. */
    void showWordChangeWithBtn();
    /** Opens the word of `row` in a detail screen. */
    void didSelectRow(int row);
    /** Uncovers the confirmation of removing `row`, as a swipe does. */
    void askToRemove(int row);
    /** Removes the favourite of `row`, confirmed: from the stores and from the list. */
    void commitDelete(int row);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void rebuildRows();
    /** The title counts the rows shown; an empty list shows how to add a favourite. */
    void showCount();
    void favoritesChanged();
    void addRemovalToMenu(const QPoint &position);

    bool m_is86Word;
    RVRefreshControl *m_refreshControl;
    KZORFavoritesTableView *m_tableView = nullptr;
    KZORFavoritesModel *m_model = nullptr;
    QLabel *m_emptyLbl = nullptr;
    RVQuestionListDelegate *m_delegate = nullptr;
    QAction *m_wordVersionItem = nullptr;
    QAction *m_removeAction;
    QAction *m_refreshAction;
    std::optional<RVQuestionListViewCell> m_selectedCell;
    // Our own removal writes the store; its echo must not rebuild the rows.
    bool m_removing = false;
};
