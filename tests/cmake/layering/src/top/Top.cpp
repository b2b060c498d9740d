// SPDX-License-Identifier: GPL-3.0-or-later
#include "upper/Upper.h"

// Adds 1 to upperValue(), giving 3, through upper/Upper.h alone.
int topValue()
{
    return upperValue() + 1;
}
