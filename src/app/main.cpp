// Qelvo: learn and look up Wubi codes.
#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "app/SceneDelegate.h"
#include "kit/Window.h"
#include "model/KZORModel.h"
#include "search/LookupCommand.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// `qelvo lookup ...` answers in the terminal, without a display.
int runLookup(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The dataset's load messages go with the errors, so that the rows on standard output
    // stay rows.
    KZORModel::setMessageOutput(stderr);
    QFile input, output, error;
    input.open(stdin, QIODevice::ReadOnly);
    output.open(stdout, QIODevice::WriteOnly);
    error.open(stderr, QIODevice::WriteOnly);
    return search::runLookupCommand(app.arguments().mid(2), &input, &output, &error);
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

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qelvo"));
    QApplication::setOrganizationName(QStringLiteral("Qelvo"));
    QApplication::setOrganizationDomain(QStringLiteral("qelvo.app"));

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
    return app.exec();
}
