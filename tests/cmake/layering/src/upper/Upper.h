/*
 * Declares upperValue() without exposing lower/Lower.h to those who include it.
 */
#pragma once

int upperValue();
