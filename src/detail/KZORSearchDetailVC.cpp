// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/KZORSearchDetailVC.h"

#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "store/KZORConstants.h"

// Ties the shared detail parts to a view controller: the constructor passes itself to
// KZORWordDetailParts, loading the view runs loadDetail(), and both appearance hooks bring back
// the navigation bar.
KZORSearchDetailVC::KZORSearchDetailVC(QWidget *parent)
    : kit::ViewController(parent), KZORWordDetailParts(this)
{ }

void KZORSearchDetailVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    loadDetail();
}

void KZORSearchDetailVC::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // There may be no navigation controller, in which case there is no bar to show.
    if (kit::NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void KZORSearchDetailVC::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    if (kit::NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

kit::ViewController *KZORSearchDetailVC::presentingScreen() const
{
    auto *window = qobject_cast<kit::Window *>(currentKeyWindow());
    kit::ViewController *root = window ? window->rootViewController() : nullptr;
    // A screen already presented over the root takes its place; without a kit::Window as key
    // window the result is null.
    if (root && root->presentedViewController())
        return root->presentedViewController();
    return root;
}
