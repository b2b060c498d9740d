// SPDX-License-Identifier: GPL-3.0-or-later
#include "lower/Lower.h"
#include "upper/Upper.h"

// Adds 2 and 1 to 3, including lower/Lower.h directly.
int topValue()
{
    return upperValue() + lowerValue();
}
