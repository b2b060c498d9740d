// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/**
 * What the executable makes of its arguments, decided on Qt Core alone before anything else is
 * loaded, so that asking for help or making a typing mistake needs no display.
 */
namespace commandline {

struct Route
{
    enum class Kind {
        Window, ///< open the window (or hand the addresses to the running one)
        Lookup, ///< `qelvo lookup ...`
        Drill, ///< `qelvo drill ...`
        Split, ///< `qelvo split ...`
        Strokes, ///< `qelvo strokes ...`, drawn by the GUI part
        Card, ///< `qelvo card ...`, drawn by the GUI part
        Help, ///< print the help of `command` (the program's when empty) on standard output
        Version, ///< print the version on standard output
        UsageFault, ///< print `message` and the program's usage on standard error, exit 2
    };
    Kind kind = Kind::Window;
    /** Help: the command whose help is asked for ("card"), empty for the whole program's. */
    QString command;
    /** UsageFault: what is wrong, one line without "qelvo: " and without a line end. */
    QString message;
};

/**
 * Reads the arguments after the program's name.
 *
 * The first one may name a command: lookup, drill, split, strokes and card take the rest as their
 * own (a -h or --help among the arguments of strokes or card, before a lone --, asks for that
 * command's help); `help` alone or with a command's name asks for help. -h and --help ask for
 * the program's help and --version for its version, wherever they stand among the window's
 * arguments. Otherwise every argument is the window's: an address of the qelvo scheme (any
 * letter case) or a launcher action, which the window opens, or one of Qt's options for a
 * window (-style, -platform and the like, with its value) or of the program's start-up
 * measurements (--quit-after-first-paint, --quit-after-launch). Anything else is a usage
 * fault: an unknown command or option, or an option without its value.
 */
Route route(const QStringList &arguments);

/** The usage lines of the program and of every command, "usage: qelvo ..." first. */
QByteArray usage();
/** The program's help: the usage, the commands, the options and the exit status. */
QByteArray help();
/** The program's name and version, one line. */
QByteArray versionLine();

} // namespace commandline
