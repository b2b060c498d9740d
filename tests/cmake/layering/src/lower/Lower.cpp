// SPDX-License-Identifier: GPL-3.0-or-later
#include "lower/Lower.h"

int lowerValue()
{
    return 1;
}
