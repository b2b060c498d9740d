// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The GUI part of the program: the window and the commands that draw, loaded by the executable
// (launcher.cpp) for everything but `qelvo lookup`.
#include "GuiPart.h"

#include "app/AppDelegate.h"
#include "app/CardCommand.h"
#include "app/MainInterface.h"
#include "app/QuickActions.h"
#include "app/SceneDelegate.h"
#include "app/SingleInstance.h"
#include "app/WindowState.h"
#include "kit/Accessibility.h"
#include "kit/FirstFrame.h"
#include "kit/UserDefaults.h"
#include "kit/Window.h"
#include "model/KZORModel.h"
#include "search/DescriptorDevice.h"
#include "store/KZORUserDefaults.h"
#include "strokes/StrokesCommand.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>

#include <unistd.h>

namespace {

// While a command runs, Qt's note that the session has no runtime folder is left out: Qt looks
// there for a display server before it takes the offscreen platform, and the command never
// uses the folder. Every other message is passed on.
class CommandMessages
{
public:
    CommandMessages() { s_previous = qInstallMessageHandler(&CommandMessages::handle); }
    ~CommandMessages() { qInstallMessageHandler(s_previous); }
    CommandMessages(const CommandMessages &) = delete;
    CommandMessages &operator=(const CommandMessages &) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg && text.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"))
            return;
        if (s_previous) {
            s_previous(type, context, text);
        } else {
            const QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit() + '\n';
            std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        }
    }

    static inline QtMessageHandler s_previous = nullptr;
};

// `qelvo strokes ...` draws its picture without a display.
int runStrokes(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const CommandMessages messages;
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Qelvo"));
    QGuiApplication::setOrganizationName(QStringLiteral("Qelvo"));
    KZORUserDefaults::installChosenLanguage();
    search::DescriptorDevice output(STDOUT_FILENO, QIODevice::WriteOnly);
    search::DescriptorDevice error(STDERR_FILENO, QIODevice::WriteOnly);
    return strokes::runStrokesCommand(app.arguments().mid(2), &output, &error);
}

// `qelvo card ...` draws a share picture into a file, without a display.
int runCard(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const CommandMessages messages;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qelvo"));
    QApplication::setOrganizationName(QStringLiteral("Qelvo"));
    KZORUserDefaults::installChosenLanguage();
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
            // The event loop ends once this frame is painted: work that the program put off
            // until after its first frame is not counted.
            QCoreApplication::quit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_quitting = false;
};

} // namespace

// Everything but `qelvo lookup`, which the executable answers itself (GuiPart.h).
extern "C" Q_DECL_EXPORT int qelvoGuiMain(int argc, char *argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "strokes") == 0)
        return runStrokes(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "card") == 0)
        return runCard(argc, argv);

    // No Qt::AA_ShareOpenGLContexts here: it would load the OpenGL driver at every start. The
    // web view plugin gets its shared context when it is first loaded (kit/InAppBrowser.cpp).
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qelvo"));
    QApplication::setOrganizationName(QStringLiteral("Qelvo"));
    QApplication::setOrganizationDomain(QStringLiteral("qelvo.app"));
    // Wayland compositors and X11 docks match the window to its launcher entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("app.qelvo.Qelvo"));
    KZORUserDefaults::installChosenLanguage();

    // One Qelvo per user: a later start (a launcher action, an address) hands what it names to
    // the running one and ends.
    const QStringList launch = launchArguments(app.arguments().mid(1));
    SingleInstance instance;
    switch (instance.handOver(launch)) {
    case SingleInstance::HandOver::Taken:
        return 0;
    case SingleInstance::HandOver::NoAnswer:
    case SingleInstance::HandOver::TooLarge:
        return 1;
    case SingleInstance::HandOver::NoInstance:
        instance.listen();
        break;
    }

    kit::installAccessibleInterfaces();
    // What the launch picture hides waits for the first frame.
    kit::FirstFrame::watch();
    AppDelegate appDelegate;
    appDelegate.applicationDidFinishLaunching();

    SceneDelegate sceneDelegate;
    const std::unique_ptr<kit::Window> window(MainInterface::makeWindow());
    AppDelegate::buildMenuAfterFirstFrame(window.get());
    WindowState::restoreGeometry(window.get(), kit::UserDefaults::standard());
    sceneDelegate.window = window.get();
    sceneDelegate.sceneWillConnect();

    QuitAfterFirstPaint quitter;
    if (app.arguments().contains(QStringLiteral("--quit-after-first-paint")))
        app.installEventFilter(&quitter);
    window->show();
    // The keyboard comes to the window as it opens. A window manager would hand it over; on a
    // bare X server nothing else does, and no key command would answer before a click.
    window->activateWindow();
    // For tests: quits once the window is up and the work that waited for its first frame (the
    // rows, and with them the dataset and its console line) has run.
    if (app.arguments().contains(QStringLiteral("--quit-after-launch"))) {
        kit::FirstFrame::whenPainted(
            &app, [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
    }
    // After the first screen's own choice of tab at its first appearance, queued during show().
    QTimer::singleShot(0, window.get(),
        [&window] { WindowState::selectStoredTab(window.get(), kit::UserDefaults::standard()); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, window.get(),
        [&window] { WindowState::save(window.get(), kit::UserDefaults::standard()); });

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

static_assert(std::is_same_v<decltype(&qelvoGuiMain), GuiPartMain>,
    "the executable calls the entry point through this type");
