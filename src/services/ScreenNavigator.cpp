// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "services/ScreenNavigator.h"

namespace {
ScreenNavigator *installedNavigator = nullptr;
}

ScreenNavigator::~ScreenNavigator()
{
    if (installedNavigator == this)
        installedNavigator = nullptr;
}

ScreenNavigator *ScreenNavigator::installed()
{
    return installedNavigator;
}

void ScreenNavigator::install(ScreenNavigator *navigator)
{
    installedNavigator = navigator;
}
