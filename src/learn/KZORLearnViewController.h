// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ImageViewer.h"
#include "kit/ViewController.h"

#include <QPointer>
#include <QVariantList>

class QModelIndex;
class QTreeView;

/**
 * The learning tab: the learning articles as a grouped list, read from the bundled
 * "Qelvo_learning.plist" when the screen is first shown. A row opens its article, or the
 * image viewer over the pictures of its section.
 */
class KZORLearnViewController : public kit::ViewController
{
    Q_OBJECT

public:
    explicit KZORLearnViewController(QWidget *parent = nullptr);

    /**
     * The sections, each a map from its title to its list of entries; read once, on first
     * call. A missing or malformed file gives none.
     */
    const QVariantList &dataArray();

    /** The list; nullptr until the screen has loaded. */
    QTreeView *tableView() const { return m_tableView; }
    /** The image viewer last opened from this list, while it is shown. */
    kit::ImageViewer *imageViewer() const { return m_imageViewer; }

    /** The learning file read from `path` as sections; empty unless it has the right shape. */
    static QVariantList loadSections(const QString &path);
    /**
     * The summary a row shows beside its title: the opening words of a text article or of an
     * HTML page (after its heading), at most 20 characters and cut with an ellipsis; "图片" for a
     * picture, whose content is only a file's name.
     */
    static QString detailText(const QVariantMap &entry);

    /**
     * Opens the row `row` of section `section` of the learning file, as a tap on it does. The
     * list shows these sections under its own two, which hold practice and the comparison tools.
     */
    void selectRow(int section, int row);
    /** The first row's title; it opens the characters whose code differs between 86 and 98. */
    static QString differenceRowTitle();
    /** Opens the list of the characters whose full code differs between the versions. */
    void openVersionDifferences();

    /**
     * The first section's title. Its rows are the practice decks of the default version,
     * each with the number of its cards due today, then the statistics row.
     */
    static QString practiceSectionTitle();
    static QString practiceStatsTitle();
    /** Opens the drill of the practice row `row`, or the statistics from the last row. */
    void openPractice(int row);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void retranslate() override;

private:
    void rowClicked(const QModelIndex &index);
    void openImages(const QVariantList &entries, int row);
    void refreshPractice();

    QVariantList m_dataArray;
    bool m_dataLoaded = false;
    QTreeView *m_tableView = nullptr;
    bool m_practiceIs86 = true;
    QPointer<kit::ImageViewer> m_imageViewer;
};
