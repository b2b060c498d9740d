// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/SectionedTableView.h"

#include "kit/ItemViewFocus.h"

#include <QHeaderView>
#include <QTreeView>

namespace kit {

QTreeView *makeSectionedTableView(QWidget *parent)
{
    auto *view = new QTreeView(parent);
    view->setObjectName(QStringLiteral("tableView"));
    view->setFrameShape(QFrame::NoFrame);
    view->setHeaderHidden(true);
    view->header()->setStretchLastSection(true);
    // The sections hold the rows, drawn like a plain table: no branches, no indentation, and
    // nothing to fold.
    view->setRootIsDecorated(false);
    view->setIndentation(0);
    view->setItemsExpandable(false);
    view->setExpandsOnDoubleClick(false);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    showCurrentRowOnKeyboardFocus(view);
    return view;
}

} // namespace kit
