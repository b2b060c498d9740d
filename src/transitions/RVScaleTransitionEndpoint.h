// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QRect>

class QWidget;

/**
 * A screen with a selected row that the scale transitions fly from or to: the row last tapped
 * in a word list, or the header row of a word detail.
 */
class RVScaleTransitionEndpoint
{
public:
    virtual ~RVScaleTransitionEndpoint() = default;

    /** The widget the rows are drawn in (a table's viewport); nullptr when there is none. */
    virtual QWidget *transitionRowHost() const = 0;
    /** The selected row in transitionRowHost() coordinates; empty when there is none. */
    virtual QRect transitionRowRect() const = 0;
    /** Leaves the selected row blank (hidden) or draws it again. */
    virtual void setTransitionRowHidden(bool hidden) = 0;
    /** The table, kept out of sight while a pushed detail fades in. */
    virtual QWidget *transitionTableView() const = 0;
};
