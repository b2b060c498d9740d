// SPDX-License-Identifier: GPL-3.0-or-later
#include "upper/Upper.h"

#include "lower/Lower.h"

// Adds 1 to lowerValue(), giving 2; only this source includes lower/Lower.h.
int upperValue()
{
    return lowerValue() + 1;
}
