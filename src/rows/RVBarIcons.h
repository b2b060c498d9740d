// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QIcon>

/**
 * Line icons drawn in code, black on transparent, for bars that tint their icons (the
 * navigation bar draws them in its tint colour). Sharp at every pixel ratio.
 */
namespace RVBarIcons {

/** A tray with an arrow leaving it upwards: share. */
QIcon shareIcon();
/** A circled letter i: information. */
QIcon infoIcon();
/** Two crossing arrows: shuffle. */
QIcon shuffleIcon();
/** A magnifying glass: search. */
QIcon searchIcon();

} // namespace RVBarIcons
