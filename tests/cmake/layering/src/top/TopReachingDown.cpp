#include "lower/Lower.h"
#include "upper/Upper.h"

int topValue()
{
    return upperValue() + lowerValue();
}
