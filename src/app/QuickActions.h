// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QString>
#include <QStringList>

/**
 * Opens a new search in the 86 version over whatever the key window shows. Nothing happens
 * when there is no window.
 */
void presentSearchScreen();

/**
 * Performs the launcher action `type`: "Qelvo://search" opens the search, "Qelvo://star" asks
 * for a rating, "Qelvo://love" opens the store page 1.5 seconds later. Each is a plain,
 * case-sensitive test for the text inside `type`, so one type can ask for several. A type
 * that asks for none prints one line on standard error. Returns whether any matched.
 */
bool performQuickAction(const QString &type);

/**
 * The object name of the timer that holds a store page asked for by "Qelvo://love" until it
 * opens (a child of the application, gone once the page has opened).
 */
inline constexpr char storePageTimerName[] = "storePageDelay";

/**
 * Opens what one argument of a start names: a launcher action as above, or an address of the
 * qelvo scheme (any letter case): qelvo://search opens the search, qelvo://word/<word> (the
 * word percent-encoded) opens that word's 86 detail over the current screen. Anything else is
 * refused with one line on standard error. Returns whether it was opened.
 */
bool openLaunchArgument(const QString &argument);

/** The arguments of a start that name something to open: all but the options ("--..."). */
QStringList launchArguments(const QStringList &arguments);
