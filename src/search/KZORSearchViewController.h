// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"
#include "search/KZORSearchMatcher.h"

class QAction;
class QLabel;
class QLineEdit;
class RVQuestionListView;
class KZORSearchResultDelegate;
class KZORSearchResultModel;

namespace kit {
class NavigationBar;
}

/**
 * The search: the user types characters or a phrase and sees their Wubi codes and key
 * pictures in one version, searched anew on every change of the text.
 *
 * It is always presented modally as the root of a navigation controller of its own whose bar
 * is hidden: the screen draws its own bar (cancel on the left; the mode switch, the version
 * switch and share on the right), the search field under it and the result rows. A row opens
 * the word's KZORSearchDetailVC on that navigation controller with the bar shown; coming back
 * hides the bar again and leaves the results as they were.
 *
 * Key commands, while the screen has the focus: Escape dismisses it, Ctrl+8 and Ctrl+9 choose
 * the 86 and the 98 version, Ctrl+T switches the mode (Command on macOS).
 */
class KZORSearchViewController : public kit::ViewController
{
    Q_OBJECT

public:
    explicit KZORSearchViewController(QWidget *parent = nullptr);
    ~KZORSearchViewController() override;

    /**
     * Opens a new search in the version `is86` over `presenter`: the root of a navigation
     * controller with its bar hidden, presented modally, animated. One search at a time: when
     * one is open over `presenter`'s window already, that one takes the keyboard instead
     * (focusSearchBar()), in its own version. Returns the search screen, or nullptr without a
     * presenter.
     */
    static KZORSearchViewController *presentFrom(kit::ViewController *presenter, bool is86);
    /** The search open over `presenter`'s window, if any. */
    static KZORSearchViewController *openOver(kit::ViewController *presenter);

    /**
     * Brings the field forward with its text selected: what is shown over the search closes
     * and a detail opened from it goes back to the results.
     */
    void focusSearchBar();

    /** True: single-character mode; false: phrase mode. */
    bool isSingleWord() const { return m_matcher.isSingleWord(); }
    /** True: the 86 version is searched. The opener sets it before presenting the screen. */
    bool is86Word() const { return m_matcher.is86Word(); }
    void setIs86Word(bool is86);
    /** The rows of the last search, first row first. */
    const QList<WordRecord> &searchArray() const { return m_matcher.searchArray(); }

    /** The screen's own bar. */
    kit::NavigationBar *naviBar() const { return m_naviBar; }
    /** The mode switch; its text names the mode in force ("单字" or "词组"). */
    QAction *optionItem() const { return m_optionItem; }
    /** The version switch; its text names the version in force ("86版" or "98版"). */
    QAction *versionItem() const { return m_versionItem; }
    QAction *shareItem() const { return m_shareItem; }
    QAction *cancelItem() const { return m_cancelItem; }
    /** The search field. */
    QLineEdit *searchBar() const { return m_searchBar; }
    /** The notice under the field, shown while a refused edit is the last one. */
    QLabel *refusalLabel() const { return m_refusalLabel; }
    /** The result rows. */
    RVQuestionListView *tableView() const { return m_tableView; }
    KZORSearchResultModel *resultModel() const { return m_model; }

    /** The key commands, in the order listed above. */
    QList<QAction *> keyCommands() const;

    /** Searches `text` in the current mode and version; an empty text empties the rows. */
    void refreshSearch(const QString &text);

    /** Dismisses the screen, animated. */
    void clickedCancelItem();
    /** Switches the mode named by `item`'s text and searches again. */
    void clickedOptionItem(QAction *item);
    /** Switches the version named by `item`'s text and searches again. */
    void clickedVersionItem(QAction *item);
    /** Shares a picture of the search field, every result row and the share footer. */
    void clickedShareItem();

    void backCommand();
    void v86Command();
    void v98Command();
    void wordCommand();

    /** Opens the detail of the row `row`, as a click on it does ("更多…" unfolds its block). */
    void didSelectRow(int row);
    /** Pushes the detail of `record` over the search. */
    void openDetail(const WordRecord &record);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void tintSearchGlass();
    void showResults();
    /** The field gives up the focus: the rows take it, so the keys move through them. */
    void resignSearchBar();
    QAction *addKeyCommand(const QString &title, const QKeySequence &key);

    KZORSearchMatcher m_matcher;
    kit::NavigationBar *m_naviBar = nullptr;
    QAction *m_optionItem;
    QAction *m_versionItem;
    QAction *m_shareItem;
    QAction *m_cancelItem;
    QLineEdit *m_searchBar = nullptr;
    QLabel *m_refusalLabel = nullptr;
    QAction *m_searchGlass = nullptr;
    RVQuestionListView *m_tableView = nullptr;
    KZORSearchResultModel *m_model = nullptr;
    KZORSearchResultDelegate *m_delegate = nullptr;
    QList<QAction *> m_keyCommands;
    bool m_focusOnAppear = false;
};
