// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/CommandLine.h"

#include "app/CardUsage.h"
#include "kit/Translations.h"
#include "practice/DrillCommand.h"
#include "search/LookupCommand.h"
#include "split/SplitCommand.h"
#include "strokes/StrokesUsage.h"

#include <QCoreApplication>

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
    return kit::translations::usageLine("qelvo [ADDRESS...]") + indent
        + search::lookupUsageSynopsis() + '\n' + indent + practice::drillUsageSynopsis() + '\n'
        + indent + split::usageSynopsis() + '\n' + indent + strokes::usageSynopsis() + '\n' + indent
        + card::usageSynopsis() + '\n' + indent + "qelvo help [COMMAND]\n" + indent
        + "qelvo --version\n";
}

QByteArray help()
{
    return usage()
        + QCoreApplication::translate("commandline::CommandLine",
            "\n"
            "学习和查询五笔编码，86版与98版。不带命令时打开窗口；ADDRESS 在窗口中打开它所指的内容\n"
            "（qelvo://word/好 一个字的详情，qelvo://search 查询），已有 Qelvo "
            "在运行时交给它打开。\n"
            "\n"
            "命令，都不需要显示器：\n"
            "  lookup    打印字、词组或编码的五笔编码\n"
            "  drill     在终端里按窗口的练习计划练习输入编码或字根的键\n"
            "  split     打印字拆成的五笔字根，以及每个字根的键位\n"
            "  strokes   把一个字的笔顺写成一条图片\n"
            "  card      写出一个字详情页的分享图片\n"
            "  help      打印这段帮助，或某个命令的帮助（qelvo help lookup）\n"
            "\n"
            "  -h, --help  打印这段帮助\n"
            "  --version   打印版本\n"
            "\n"
            "退出状态：成功时为 0；命令或选项未知时为 2（并打印用法）；其余见各命令的帮助。\n")
              .toUtf8();
}

QByteArray versionLine()
{
    return QByteArrayLiteral("qelvo " QELVO_VERSION "\n");
}

} // namespace commandline
