// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/CommandLine.h"

#include "app/CardUsage.h"
#include "practice/DrillCommand.h"
#include "search/LookupCommand.h"
#include "split/SplitCommand.h"
#include "strokes/StrokesUsage.h"

#ifndef QELVO_VERSION
#error "the build gives the program's version as QELVO_VERSION"
#endif

namespace commandline {

namespace {

// Qt's own options for a window (QGuiApplication and QApplication take them off the command
// line), written with one dash or two.
const char *const qtOptionsWithValue[] = { "platform", "platformpluginpath", "platformtheme",
    "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display", "geometry",
    "style", "stylesheet", "qmljsdebugger" };
const char *const qtFlags[] = { "reverse", "widgetcount", "nograb", "dograb", "sync" };
// The program's own, for measuring and testing its start.
const char *const startFlags[] = { "--quit-after-first-paint", "--quit-after-launch" };

bool isOneOf(const QString &name, const auto &names)
{
    for (const char *candidate : names) {
        if (name == QLatin1String(candidate))
            return true;
    }
    return false;
}

bool asksForHelp(const QString &argument)
{
    return argument == u"-h" || argument == u"--help";
}

// What the window opens: an address of the qelvo scheme, or a text holding a launcher action.
bool isWindowAddress(const QString &argument)
{
    return argument.startsWith(u"qelvo:", Qt::CaseInsensitive) || argument.contains(u"Qelvo://");
}

// A command's arguments ask for its help before a lone "--".
bool helpAmong(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == u"--")
            return false;
        if (asksForHelp(argument))
            return true;
    }
    return false;
}

Route fault(const QString &message)
{
    return { Route::Kind::UsageFault, {}, message };
}

// An argument shown in a message: cut short, with control characters made visible.
QString shown(const QString &argument)
{
    QString text = argument.left(80);
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u'?';
    }
    return text;
}

Route windowRoute(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (asksForHelp(argument))
            return { Route::Kind::Help, {}, {} };
        if (argument == u"--version")
            return { Route::Kind::Version, {}, {} };
        if (isOneOf(argument, startFlags))
            continue;
        if (argument.startsWith(u'-') && argument.size() > 1) {
            QString name = argument.mid(argument.startsWith(u"--") ? 2 : 1);
            const qsizetype equals = name.indexOf(u'=');
            const bool valueGiven = equals >= 0;
            if (valueGiven)
                name.truncate(equals);
            if (isOneOf(name, qtFlags) && !valueGiven)
                continue;
            if (isOneOf(name, qtOptionsWithValue)) {
                if (!valueGiven && ++i >= arguments.size())
                    return fault(QCoreApplication::translate(
                        "commandline::CommandLine", "选项 %1 后面缺少值")
                                     .arg(shown(argument)));
                continue;
            }
            return fault(QCoreApplication::translate("commandline::CommandLine", "未知选项 %1")
                             .arg(shown(argument)));
        }
        if (isWindowAddress(argument))
            continue;
        if (i == 0)
            return fault(QCoreApplication::translate("commandline::CommandLine", "没有“%1”这个命令")
                             .arg(shown(argument)));
        return fault(QCoreApplication::translate("commandline::CommandLine", "不认识的参数“%1”")
                         .arg(shown(argument)));
    }
    return {};
}

const char *const commandNames[] = { "lookup", "drill", "split", "strokes", "card" };

} // namespace

Route route(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return {};
    const QString &first = arguments.constFirst();
    const QStringList rest = arguments.mid(1);
    if (first == u"lookup")
        return { Route::Kind::Lookup, {}, {} };
    if (first == u"drill")
        return { Route::Kind::Drill, {}, {} };
    if (first == u"split")
        return { Route::Kind::Split, {}, {} };
    if (first == u"strokes" || first == u"card") {
        if (helpAmong(rest))
            return { Route::Kind::Help, first, {} };
        return { first == u"card" ? Route::Kind::Card : Route::Kind::Strokes, {}, {} };
    }
    if (first == u"help") {
        if (rest.isEmpty())
            return { Route::Kind::Help, {}, {} };
        if (rest.size() == 1 && isOneOf(rest.constFirst(), commandNames))
            return { Route::Kind::Help, rest.constFirst(), {} };
        if (rest.size() == 1)
            return fault(QCoreApplication::translate("commandline::CommandLine", "没有“%1”这个命令")
                             .arg(shown(rest.constFirst())));
        return fault(
            QCoreApplication::translate("commandline::CommandLine", "help 只接受一个命令名"));
    }
    return windowRoute(arguments);
}

QByteArray usage()
{
    const QByteArray indent = "       ";
    return "usage: qelvo [ADDRESS...]\n" + indent + search::lookupUsageSynopsis() + '\n' + indent
        + practice::drillUsageSynopsis() + '\n' + indent + split::usageSynopsis() + '\n' + indent
        + strokes::usageSynopsis() + '\n' + indent + card::usageSynopsis() + '\n' + indent
        + "qelvo help [COMMAND]\n" + indent + "qelvo --version\n";
}

QByteArray help()
{
    return usage()
        + "\n"
          "Learn and look up Wubi codes, 86 and 98 versions. Without a command, opens the\n"
          "window; an ADDRESS opens what it names there (qelvo://word/好 a word's detail,\n"
          "qelvo://search the search), in the Qelvo already running if there is one.\n"
          "\n"
          "Commands, which need no display:\n"
          "  lookup    print the Wubi codes of characters, phrases or codes\n"
          "  drill     practise typing codes in the terminal, on the window's schedule\n"
          "  split     print characters split into their Wubi roots, each on its key\n"
          "  strokes   write a character's stroke order as a strip of pictures\n"
          "  card      write the share picture of a word's detail\n"
          "  help      print this help, or a command's (qelvo help lookup)\n"
          "\n"
          "  -h, --help  print this help\n"
          "  --version   print the version\n"
          "\n"
          "Exit status: 0 on success; 2 for an unknown command or option (with the usage);\n"
          "each command's help tells the rest.\n";
}

QByteArray versionLine()
{
    return QByteArrayLiteral("qelvo " QELVO_VERSION "\n");
}

} // namespace commandline
