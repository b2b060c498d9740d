// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "RootTable.h"

#include <QImage>
#include <QString>

/**
 * Draws the root keyboard of one version: a title band, the 26 keys each exactly inside its
 * cutting rectangle (letter, region-position number, key-name root, mnemonic verse) coloured by
 * region, and a legend of the regions in the free corner. The picture is opaque.
 */
QImage drawKeyboard(const RootTable &table, bool is86, const QString &fontFamily);
