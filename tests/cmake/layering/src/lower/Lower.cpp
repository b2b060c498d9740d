#include "lower/Lower.h"

int lowerValue()
{
    return 1;
}
