// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

class QWidget;

namespace kit {

/**
 * Gives a small dialog window its own edge: a thin line round it in the palette's secondary
 * text colour, which the palettes keep readable on every surface. Without it a dialog in dark
 * appearance, the same colour as the page under it, melts into the page.
 */
void frameDialog(QWidget *dialog);

} // namespace kit
