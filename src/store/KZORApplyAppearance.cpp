// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The one operation of the preferences store that reaches the widgets: it lives with the
// appearance, so that the preferences themselves need nothing beyond Qt Core.
#include "store/KZORUserDefaults.h"

#include "kit/Device.h"
#include "store/KZORConstants.h"
#include "store/KZORInterfaceStyle.h"

namespace {

// The dark appearance (and with it any interface-style override) came with version 13.
constexpr double firstToolkitVersionWithStyles = 13.0;

} // namespace

void KZORUserDefaults::applyAppearance(KZORAppearance appearance)
{
    if (kit::Device::toolkitVersion() < firstToolkitVersionWithStyles)
        return;
    if (currentKeyWindow())
        KZORInterfaceStyle::apply(appearance);
    saveValue(rawValue(appearance), appAppearanceKey());
}
