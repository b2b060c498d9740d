// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"

#include <QVariantList>

class QModelIndex;
class QTreeView;

/** The kinds of further-reading list; each loads the bundled JSON file of its name. */
enum class RVAdvancelType { MorvexApp };

/**
 * Further reading: pages and projects about Wubi and Chinese input, in titled sections, from
 * the bundled "MorvexApp.json". A tap opens the entry's address in the in-app browser.
 */
class RVAdvancelDetailViewController : public kit::ViewController
{
    Q_OBJECT

public:
    /** A screen titled "更多学习", ready to be pushed. */
    explicit RVAdvancelDetailViewController(QWidget *parent = nullptr);

    RVAdvancelType advancelType() const { return m_advancelType; }

    /**
     * The sections: maps with "title", "subtitle" (empty when the file has none) and "data",
     * the entries as maps of strings. Empty until the screen has loaded.
     */
    const QVariantList &dataArray() const { return m_dataArray; }
    /** The list; nullptr until the screen has loaded. */
    QTreeView *tableView() const { return m_tableView; }

    /**
     * The list named `name` (a bundle resource of extension "json") as sections. A missing,
     * unreadable or malformed file prints why on standard output, then "no file", and gives
     * an empty list.
     */
    static QVariantList loadList(const QString &name);

    /** The file name of a kind of list. */
    static QString listName(RVAdvancelType type);

    /** The header height of every section: 65 on the tablet idiom, 55 elsewhere. */
    static qreal headerHeight();

    /** Opens the entry `row` of section `section`, as a tap on it does. */
    void selectRow(int section, int row);

protected:
    void viewDidLoad() override;

private:
    void rowClicked(const QModelIndex &index);

    RVAdvancelType m_advancelType = RVAdvancelType::MorvexApp;
    QVariantList m_dataArray;
    QTreeView *m_tableView = nullptr;
};
