// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"
#include "model/WordRecord.h"
#include "rows/RVQuestionListViewCell.h"
#include "transitions/RVScaleTransitionEndpoint.h"

#include <QPersistentModelIndex>

#include <optional>

class QAbstractButton;
class QAction;
class RVQuestionListDelegate;
class RVQuestionListModel;
class RVQuestionListView;
class RVRefreshControl;

/**
 * The words of one category (the screen's title, e.g. "86版"), one painted row per word.
 *
 * Pulling the list down past its top, the shuffle button or F5 / Ctrl+R puts the category into
 * a new random order. Tapping a row opens its word in a KZORWordDetailViewController pushed
 * onto the navigation stack, after recording the row as selectedCell() for the transition.
 */
class KZORWordListViewController : public kit::ViewController, public RVScaleTransitionEndpoint
{
    Q_OBJECT

public:
    explicit KZORWordListViewController(const QString &title = {}, QWidget *parent = nullptr);
    ~KZORWordListViewController() override;

    /** The pull-down control on the table; made with the screen. */
    RVRefreshControl *refreshControl() const { return m_refreshControl; }
    /** The list, made on first use. */
    RVQuestionListView *tableView();
    RVQuestionListModel *listModel() const { return m_model; }

    /** Shuffles the list; shortcuts F5 and Ctrl+R, enabled while the screen is shown. */
    QAction *shuffleAction() const { return m_shuffleAction; }
    /** The round shuffle button over the list's bottom right corner. */
    QAbstractButton *shuffleButton() const { return m_shuffleButton; }

    /** Whether the title names an 86 category (it contains "86"). */
    bool is86() const;

    /**
     * The words of the category named by the title, fetched from KZORModel::shared(); an
     * unknown title prints "no featch title" and gives none.
     */
    WordList rows() const;

    /**
     * The row of `record` as the list shows it in the version `is86`; without its key
     * pictures when only its layout is wanted.
     */
    static RVQuestionListViewCell makeCell(
        const WordRecord &record, bool is86, bool withPictures = true);

    /** The cell of the row last tapped; empty before the first tap. */
    const std::optional<RVQuestionListViewCell> &selectedCell() const { return m_selectedCell; }
    /** The row last tapped, or -1. */
    int selectedRow() const;
    /** Where that row shows, in tableView() coordinates; null when it is gone. */
    QRect selectedCellRect() const;
    /** A picture of the whole row, even where it is scrolled partly out of sight. */
    QPixmap grabSelectedCell() const;
    /** Blanks that row (a transition shows its picture instead) or draws it again. */
    void setSelectedCellHidden(bool hidden);

    QWidget *transitionRowHost() const override;
    QRect transitionRowRect() const override;
    void setTransitionRowHidden(bool hidden) override;
    QWidget *transitionTableView() const override;

public slots:
    /** Shuffles the category in the model and shows the new order. */
    void randomRefreshWithSender();
    /** Opens the word of `row`, as a tap on it does. */
    void didSelectRow(int row);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadData();
    void placeShuffleButton();

    RVRefreshControl *m_refreshControl;
    RVQuestionListView *m_tableView = nullptr;
    RVQuestionListModel *m_model = nullptr;
    RVQuestionListDelegate *m_delegate = nullptr;
    QAction *m_shuffleAction;
    QAbstractButton *m_shuffleButton;
    std::optional<RVQuestionListViewCell> m_selectedCell;
    QPersistentModelIndex m_selectedIndex;
    bool m_is86 = false;
};
