/*
 * Declares lowerValue(), on which both upperValue() and topValue() build.
 */
#pragma once

int lowerValue();
