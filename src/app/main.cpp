// Qelvo: learn and look up Wubi codes.
#include "app/AppDelegate.h"
#include "app/CardCommand.h"
#include "app/MainInterface.h"
#include "app/QuickActions.h"
#include "app/SceneDelegate.h"
#include "app/SingleInstance.h"
#include "kit/Window.h"
#include "model/KZORModel.h"
#include "search/DescriptorDevice.h"
#include "search/LookupCommand.h"
#include "strokes/StrokesCommand.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

// `qelvo lookup ...` answers in the terminal, without a display.
int runLookup(int argc, char *argv[])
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
    // The dataset's load messages go with the errors, so that the rows on standard output
    // stay rows.
    KZORModel::setMessageOutput(stderr);
    search::DescriptorDevice input(closed[0] ? -1 : STDIN_FILENO, QIODevice::ReadOnly);
    search::DescriptorDevice output(closed[1] ? -1 : STDOUT_FILENO, QIODevice::WriteOnly);
    search::DescriptorDevice error(closed[2] ? -1 : STDERR_FILENO, QIODevice::WriteOnly);
    return search::runLookupCommand(app.arguments().mid(2), &input, &output, &error);
}

// `qelvo strokes ...` draws its picture without a display.
int runStrokes(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    search::DescriptorDevice output(STDOUT_FILENO, QIODevice::WriteOnly);
    search::DescriptorDevice error(STDERR_FILENO, QIODevice::WriteOnly);
    return strokes::runStrokesCommand(app.arguments().mid(2), &output, &error);
}

// `qelvo card ...` draws a share picture into a file, without a display.
int runCard(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qelvo"));
    KZORModel::setMessageOutput(stderr);
    QTextStream output(stdout);
    QTextStream error(stderr);
    const int status = runCardCommand(app.arguments().mid(2), output, error);
    output.flush();
    error.flush();
    return status;
}

// Quits once the first frame has been painted, for measuring start-up. It watches every
// widget: while the launch picture covers the window, the picture is all that paints.
class QuitAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_quitting) {
            m_quitting = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_quitting = false;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "lookup") == 0)
        return runLookup(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "strokes") == 0)
        return runStrokes(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "card") == 0)
        return runCard(argc, argv);

    // The web view plugin, loaded later, shares its OpenGL contexts with the window's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qelvo"));
    QApplication::setOrganizationName(QStringLiteral("Qelvo"));
    QApplication::setOrganizationDomain(QStringLiteral("qelvo.app"));

    // One Qelvo per user: a later start (a launcher action, an address) hands what it names to
    // the running one and ends.
    const QStringList launch = launchArguments(app.arguments().mid(1));
    SingleInstance instance;
    switch (instance.handOver(launch)) {
    case SingleInstance::HandOver::Taken:
        return 0;
    case SingleInstance::HandOver::NoAnswer:
        return 1;
    case SingleInstance::HandOver::NoInstance:
        instance.listen();
        break;
    }

    AppDelegate appDelegate;
    appDelegate.applicationDidFinishLaunching();

    SceneDelegate sceneDelegate;
    const std::unique_ptr<kit::Window> window(MainInterface::makeWindow());
    sceneDelegate.window = window.get();
    sceneDelegate.sceneWillConnect();

    QuitAfterFirstPaint quitter;
    if (app.arguments().contains(QStringLiteral("--quit-after-first-paint")))
        app.installEventFilter(&quitter);
    window->show();

    // What a later start names is opened over the window, raised for it.
    kit::Window *shown = window.get();
    QObject::connect(&instance, &SingleInstance::argumentsReceived, shown,
        [shown](const QStringList &arguments) {
            if (shown->isMinimized())
                shown->setWindowState(shown->windowState() & ~Qt::WindowMinimized);
            shown->show();
            shown->raise();
            shown->activateWindow();
            for (const QString &argument : arguments)
                openLaunchArgument(argument);
        });
    // What this start names (a launcher action starting the program) waits for the window.
    if (!launch.isEmpty()) {
        QTimer::singleShot(0, shown, [launch] {
            for (const QString &argument : launch)
                openLaunchArgument(argument);
        });
    }
    return app.exec();
}
