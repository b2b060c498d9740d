// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "detail/KZORWordDetailParts.h"
#include "transitions/RVScaleTransitions.h"

/**
 * The detail of a word opened from a word list: its header, one row per code and the bar
 * items share, information and the favourites star. It opens and closes with the scale
 * transitions, which fly its header (selectedCell()) to and from the list's row.
 */
class KZORWordDetailViewController : public RVBasePopTransitionVC, public KZORWordDetailParts
{
    Q_OBJECT

public:
    explicit KZORWordDetailViewController(QWidget *parent = nullptr);

    QWidget *transitionRowHost() const override;
    QRect transitionRowRect() const override;
    void setTransitionRowHidden(bool hidden) override;
    QWidget *transitionTableView() const override;

protected:
    void viewDidLoad() override;
    kit::ViewController *presentingScreen() const override;
};
