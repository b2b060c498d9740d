// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

class QTreeView;
class QWidget;

namespace kit {

/**
 * A tree view drawn as a plain table of sections, named "tableView": one column as wide as the
 * view without a header, no branches and no indentation, sections that are always open, no
 * frame, scrolled by the pixel with no horizontal scroll bar. The screen gives it its model,
 * its delegate and how its rows are chosen.
 */
QTreeView *makeSectionedTableView(QWidget *parent);

} // namespace kit
