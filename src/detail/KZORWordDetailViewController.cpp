// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/KZORWordDetailViewController.h"

#include "kit/Window.h"
#include "store/KZORConstants.h"

#include <QTreeView>

// Answers what the pop transition asks about its row by forwarding each question to the
// KZORWordDetailParts base, which receives this controller at construction. The row's host and the
// table are the same widget here, and viewDidLoad() runs the base class's part before
// loadDetail().
KZORWordDetailViewController::KZORWordDetailViewController(QWidget *parent)
    : RVBasePopTransitionVC(parent), KZORWordDetailParts(this)
{ }

void KZORWordDetailViewController::viewDidLoad()
{
    RVBasePopTransitionVC::viewDidLoad();
    loadDetail();
}

kit::ViewController *KZORWordDetailViewController::presentingScreen() const
{
    auto *window = qobject_cast<kit::Window *>(currentKeyWindow());
    // Null without a key window, or when that window is not a kit::Window.
    return window ? window->rootViewController() : nullptr;
}

QWidget *KZORWordDetailViewController::transitionRowHost() const
{
    return loadedTableView();
}

QRect KZORWordDetailViewController::transitionRowRect() const
{
    return selectedCellRect();
}

void KZORWordDetailViewController::setTransitionRowHidden(bool hidden)
{
    setSelectedCellHidden(hidden);
}

QWidget *KZORWordDetailViewController::transitionTableView() const
{
    return loadedTableView();
}
