#include "upper/Upper.h"

#include "lower/Lower.h"

int upperValue()
{
    return lowerValue() + 1;
}
