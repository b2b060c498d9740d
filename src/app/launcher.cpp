// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The executable: `qelvo lookup ...` and `qelvo drill ...` run here on Qt Core alone, and so
// do the help and the usage faults; every other use of the program goes to the GUI part,
// loaded from the plugin folder.
#include "GuiPart.h"

#include "app/CardUsage.h"
#include "app/CommandLine.h"
#include "kit/Bundle.h"
#include "model/KZORModel.h"
#include "practice/DrillCommand.h"
#include "practice/DrillInterrupt.h"
#include "search/DescriptorDevice.h"
#include "search/LookupCommand.h"
#include "split/SplitCommand.h"
#include "store/KZORUserDefaults.h"
#include "strokes/StrokesUsage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using TerminalCommand = int (*)(const QStringList &, QIODevice *, QIODevice *, QIODevice *);

// `qelvo lookup ...` and `qelvo drill ...` answer in the terminal, without a display.
int runInTerminal(int argc, char *argv[], TerminalCommand command)
{
    // A standard stream that the caller closed (`>&-`) is held by /dev/null, so that no file
    // opened later takes its number; the command is told that the stream is closed.
    bool closed[3] = {};
    for (int fd = 0; fd < 3; ++fd) {
        closed[fd] = ::fcntl(fd, F_GETFD) == -1 && errno == EBADF;
        if (closed[fd]) {
            const int holder = ::open("/dev/null", O_RDWR | O_CLOEXEC);
            if (holder >= 0 && holder != fd) {
                ::dup2(holder, fd);
                ::close(holder);
            }
        }
    }
    QCoreApplication app(argc, argv);
    // The same names as the window's, so the drill finds the same preferences and cloud folder.
    QCoreApplication::setApplicationName(QStringLiteral("Qelvo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Qelvo"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("qelvo.app"));
    KZORUserDefaults::installChosenLanguage();
    // The dataset's load messages go with the errors, so that the rows on standard output
    // stay rows.
    KZORModel::setMessageOutput(stderr);
    search::DescriptorDevice input(closed[0] ? -1 : STDIN_FILENO, QIODevice::ReadOnly);
    search::DescriptorDevice output(closed[1] ? -1 : STDOUT_FILENO, QIODevice::WriteOnly);
    search::DescriptorDevice error(closed[2] ? -1 : STDERR_FILENO, QIODevice::WriteOnly);
    return command(app.arguments().mid(2), &input, &output, &error);
}

// Exit status when the GUI part cannot be had.
constexpr int guiPartMissing = 1;

// Loads the GUI part and runs the program in it. Its symbols are bound as they are first used,
// so loading costs no more than linking the libraries did.
int runGuiPart(int argc, char *argv[])
{
    const QByteArray path = QFile::encodeName(
        QDir(kit::Bundle::pluginDirectory()).filePath(QLatin1String(guiPartFileName)));
    void *const module = ::dlopen(path.constData(), RTLD_LAZY | RTLD_LOCAL);
    const auto entry
        = module ? reinterpret_cast<GuiPartMain>(::dlsym(module, guiPartEntryName)) : nullptr;
    if (!entry) {
        // dlerror() names the file and what is wrong with it.
        const char *const why = ::dlerror();
        std::fprintf(stderr, "qelvo: cannot load the GUI part of the program: %s\n",
            why ? why : path.constData());
        return guiPartMissing;
    }
    // The module stays loaded until the process ends: the window's objects live in it.
    return entry(argc, argv);
}

// Writes `text` to a standard stream of the process; false when it could not be written.
bool print(std::FILE *stream, const QByteArray &text)
{
    const bool written
        = std::fwrite(text.constData(), 1, size_t(text.size()), stream) == size_t(text.size());
    return std::fflush(stream) == 0 && written;
}

// The help of lookup, drill and split, which those commands print themselves, as
// `qelvo lookup --help` does.
int printCommandHelp(char *argv[], const QString &command)
{
    char helpOption[] = "--help";
    QByteArray name = command.toLatin1();
    char *arguments[] = { argv[0], name.data(), helpOption, nullptr };
    const TerminalCommand run = command == u"lookup" ? TerminalCommand(&search::runLookupCommand)
        : command == u"drill"                        ? TerminalCommand(&practice::runDrillCommand)
                                                     : TerminalCommand(&split::runSplitCommand);
    return runInTerminal(3, arguments, run);
}

// The answers that need no command: the help, the version and the usage faults, in the
// language of the user's choice.
int answerItself(int argc, char *argv[], const QStringList &arguments)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Qelvo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Qelvo"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("qelvo.app"));
    KZORUserDefaults::installChosenLanguage();
    // Routed again now that the messages can be translated.
    const commandline::Route route = commandline::route(arguments);
    if (route.kind == commandline::Route::Kind::UsageFault) {
        print(stderr, "qelvo: " + route.message.toUtf8() + '\n' + commandline::usage());
        return 2;
    }
    QByteArray text = commandline::versionLine();
    if (route.kind == commandline::Route::Kind::Help) {
        text = route.command == u"strokes" ? strokes::helpText()
            : route.command == u"card"     ? card::helpText()
                                           : commandline::help();
    }
    if (!print(stdout, text)) {
        const QString what = route.kind == commandline::Route::Kind::Help
            ? QCoreApplication::translate("launcher", "无法写出帮助：%1")
            : QCoreApplication::translate("launcher", "无法写出版本：%1");
        print(stderr,
            "qelvo: " + what.arg(QString::fromLocal8Bit(std::strerror(errno))).toUtf8() + '\n');
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const commandline::Route route = commandline::route(arguments);
    switch (route.kind) {
    case commandline::Route::Kind::Lookup:
        return runInTerminal(argc, argv, &search::runLookupCommand);
    case commandline::Route::Kind::Drill: {
        // Ctrl+C ends the session with its summary, then the process by the signal.
        practice::drillInterrupt::install(STDIN_FILENO);
        const int status = runInTerminal(argc, argv, &practice::runDrillCommand);
        if (practice::drillInterrupt::happened())
            practice::drillInterrupt::endProcess();
        return status;
    }
    case commandline::Route::Kind::Split:
        return runInTerminal(argc, argv, &split::runSplitCommand);
    case commandline::Route::Kind::Help:
        if (route.command == u"lookup" || route.command == u"drill" || route.command == u"split")
            return printCommandHelp(argv, route.command);
        return answerItself(argc, argv, arguments);
    case commandline::Route::Kind::Version:
    case commandline::Route::Kind::UsageFault:
        return answerItself(argc, argv, arguments);
    case commandline::Route::Kind::Window:
    case commandline::Route::Kind::Strokes:
    case commandline::Route::Kind::Card:
        break;
    }
    return runGuiPart(argc, argv);
}
