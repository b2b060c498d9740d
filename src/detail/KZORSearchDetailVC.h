// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "detail/KZORWordDetailParts.h"
#include "kit/ViewController.h"

/**
 * The detail of a word opened from the search or the favourites: the same content as
 * KZORWordDetailViewController with the standard push and pop. It shows the navigation bar
 * while it appears and disappears, since the search screen hides it.
 */
class KZORSearchDetailVC : public kit::ViewController, public KZORWordDetailParts
{
    Q_OBJECT

public:
    explicit KZORSearchDetailVC(QWidget *parent = nullptr);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    kit::ViewController *presentingScreen() const override;
};
