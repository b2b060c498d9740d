// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "detail/KZORWuBiWordViewCell.h"
#include "detail/RVListTitleViewCell.h"
#include "model/WordRecord.h"

#include <QPointer>
#include <QRect>

#include <optional>

class QAbstractButton;
class QAction;
class QPixmap;
class QTreeView;
class QWidgetAction;
class KZORWordDetailDelegate;
class KZORWordDetailModel;
class KZORWordFactsView;
class KZOROtherVersionView;
class KZORCharacterSplitView;

namespace kit {
class ViewController;
}
namespace strokes {
class StrokeOrderPanel;
}

/**
 * The content and behaviour that the two word detail screens share: a table with a header
 * (the word, its code badges and the version; for a single character, a line of facts and the
 * stroke order under them) over one row per code with the code's key pictures, and the bar items
 * share, information and the favourites star.
 *
 * A screen class inherits it beside its screen base and calls loadDetail() from viewDidLoad().
 * The opener sets the title (the word), is86Word() and questionModle() before the screen loads.
 */
class KZORWordDetailParts
{
public:
    virtual ~KZORWordDetailParts();
    KZORWordDetailParts(const KZORWordDetailParts &) = delete;
    KZORWordDetailParts &operator=(const KZORWordDetailParts &) = delete;

    /** True (the default): the codes are 86 codes and the 86 key pictures are shown. */
    bool is86Word() const { return m_is86Word; }
    void setIs86Word(bool is86Word) { m_is86Word = is86Word; }

    /** The word shown. */
    const std::optional<WordRecord> &questionModle() const { return m_questionModle; }
    void setQuestionModle(const std::optional<WordRecord> &record) { m_questionModle = record; }

    /** The table, made on first use: a section (the header) holding one row per code. */
    QTreeView *tableView();
    /** The table's model, for reading what the rows were filled with. */
    KZORWordDetailModel *tableModel() const { return m_model; }

    /** The bar items, made on first use; on load they are set right to left in this order. */
    QAction *shareItem();
    QAction *infoItem();
    QWidgetAction *favoritesItem();
    /** The star inside favoritesItem(); checked while the word is a favourite. */
    QAbstractButton *favoritesButton();

    /** The line of facts under the header; none for a word without them. */
    KZORWordFactsView *factsView() const;
    /** The stroke order under the header; none for a phrase or a character without strokes. */
    strokes::StrokeOrderPanel *strokePanel() const;
    /** Opens the detail of `form`, a simplified or traditional form of the word. */
    void openVariant(const QString &form);
    /**
     * The row with the word's codes in the other version, right under the header; none when
     * neither version has the word.
     */
    KZOROtherVersionView *otherVersionView() const;
    /** Opens the word's detail in the other version. */
    void openOtherVersion();
    /**
     * The 拆分 row of a single character that the version codes, under the other version's
     * row; none for a phrase.
     */
    KZORCharacterSplitView *splitView() const;
    /** Shows the key pictures of the split's roots, from root `index`'s. */
    void showSplitKeys(int index);
    /**
     * Opens the feedback mail about the character's split, which the body shows; without a
     * mail program, the alert that says so offers the mail's text to copy.
     */
    void reportSplit();
    /** The subject and body of that mail for `view`'s character, version and split. */
    static QString splitReportSubject(const KZORCharacterSplitView &view);
    static QString splitReportBody(const KZORCharacterSplitView &view);

    /** The header cell most recently built; empty before the table is filled. */
    const std::optional<RVListTitleViewCell> &selectedCell() const { return m_selectedCell; }
    /** Where the header shows, in tableView() coordinates; null when there is none. */
    QRect selectedCellRect() const;
    /** A picture of the whole header. */
    QPixmap grabSelectedCell() const;
    /** Hides the header's content (a transition shows its picture instead) or shows it again. */
    void setSelectedCellHidden(bool hidden);

    /** Builds the header for questionModle() and makes it the selectedCell(). */
    RVListTitleViewCell makeHeaderCell();
    /** Builds the row of code `row` of questionModle(). */
    KZORWuBiWordViewCell makeRowCell(int row) const;

    /**
     * A row showing `code` of `word`: the word on the blue badge, "编码：" and the upper-cased
     * code, and the key pictures of its first four letters in the version `is86`.
     */
    static KZORWuBiWordViewCell makeCodeRow(
        const QString &word, const QString &code, bool is86, qreal wordHeight);

    /** Share button: shares a picture of the detail. */
    void sharedPageViewWithItem();
    /** Information button: opens the word in the online dictionary. */
    void showWordInfoWithItem();
    /**
     * The dictionary page of `word`: the word page with the percent-encoded word appended on
     * the tablet idiom, else the mobile look-up page with it as the query's "q".
     */
    static QString wordInfoAddress(const QString &word);
    /** Star: toggles `sender`'s selected state and adds or removes the word as a favourite. */
    void showWordFavoritesWithItem(QAbstractButton *sender);

protected:
    explicit KZORWordDetailParts(kit::ViewController *screen);

    /** Lays the table into the screen, sets the bar items and fills the table. */
    void loadDetail();
    /** The screen that presents the share sheet and the in-app browser. */
    virtual kit::ViewController *presentingScreen() const = 0;
    /** The table when it has been made. */
    QTreeView *loadedTableView() const { return m_tableView; }

private:
    void reloadData();
    void showFacts();
    KZOROtherVersionView *makeOtherVersionView();
    KZORCharacterSplitView *makeSplitView();
    void showCopyMenu(const QPoint &position);

    kit::ViewController *m_screen;
    bool m_is86Word = true;
    std::optional<WordRecord> m_questionModle;
    std::optional<RVListTitleViewCell> m_selectedCell;
    QTreeView *m_tableView = nullptr;
    KZORWordDetailModel *m_model = nullptr;
    KZORWordDetailDelegate *m_delegate = nullptr;
    QPointer<QAction> m_shareItem;
    QPointer<QAction> m_infoItem;
    QPointer<QWidgetAction> m_favoritesItem;
    QPointer<QAction> m_fixedSpace;
};
