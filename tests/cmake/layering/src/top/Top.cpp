#include "upper/Upper.h"

int topValue()
{
    return upperValue() + 1;
}
