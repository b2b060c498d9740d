// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QColor>

class QWidget;

// Shared colours, metrics and device flags. Each value is computed once, on first use, under a
// once-only guard, and kept for the life of the process: a later change of the window or the
// screen does not update it. screenWidthDivided() and currentKeyWindow() ask anew each call.
// Device facts come from kit::Device, whose overrides let tests pick the phone idiom.

/** The orange of the navigation bar and the selected tab: (0.979, 0.322, 0.0). */
QColor themeColor();
/** Colour of a code's first letter: (0.255, 0.698, 0.984). */
QColor codeColor1();
/** Colour of a code's second letter: (0.302, 0.751, 0.337). */
QColor codeColor2();
/** Colour of a code's third letter: (0.784, 0.212, 0.153). */
QColor codeColor3();
/** Colour of a code's fourth letter: (0.512, 0.572, 0.63). */
QColor codeColor4();
/** codeColor1() .. codeColor4() for index 0 .. 3; other indexes are clamped into that range. */
QColor codeColor(int index);

/** Height of the status bar area above the navigation bar: 20. */
qreal statusBarHeight();
/** Height of the navigation bar: 68 with a home indicator, else 40. */
qreal navigationBarHeight();
/** Height kept free below the content: 34 with a home indicator, else 0. */
qreal bottomSafeHeight();
/** Height of the strip of category titles under the navigation bar: 40. */
qreal titleStripHeight();
/** Width of the main screen's bounds (kit::Device::mainScreenSize()). */
qreal screenWidth();
/** Height of the main screen's bounds. */
qreal screenHeight();
/** The larger of screenWidth() and screenHeight(). */
qreal screenMaxLength();
/** The tablet idiom (the desktop's idiom too). */
bool isPad();
/** The phone idiom with screenMaxLength() at most 568 points. */
bool isSmallPhone();
/** The system version text read as a number: its leading decimal number ("13.4.1" is 13.4). */
double systemVersionNumber();
/** Whether systemVersionNumber() is at least 11. */
bool isSystem11OrLater();
/**
 * The phone idiom, isSystem11OrLater(), and a key window whose "safeAreaInsets" property
 * (QMarginsF or QMargins) has a non-zero bottom.
 */
bool hasHomeIndicator();
/**
 * The main screen's width in portrait (its bounds' height while the status bar is in a
 * landscape orientation) divided by `divisor`.
 */
qreal screenWidthDivided(qreal divisor);
/**
 * The window to present from and to style: the first of the application's windows that is
 * active, else the active window, else the first window; on the phone idiom always the active
 * window (which may be none). nullptr when there is no window.
 */
QWidget *currentKeyWindow();

/** Forgets every computed constant so that the next read computes it again; for tests. */
void resetSharedConstants();
