// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/BarAppearance.h"

namespace kit {

namespace {

struct Appearance
{
    NavigationBarAppearance navigationBar;
    TabBarItemAppearance tabBarItem;
};

Appearance &appearance()
{
    static Appearance instance;
    return instance;
}

} // namespace

NavigationBarAppearance &BarAppearance::navigationBar()
{
    return appearance().navigationBar;
}

TabBarItemAppearance &BarAppearance::tabBarItem()
{
    return appearance().tabBarItem;
}

void BarAppearance::reset()
{
    appearance() = {};
}

} // namespace kit
