// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// The reference of the first web page: the least a Qt program does to show a local page in a
// QtWebEngine view, the OpenGL contexts shared from its start as QtWebEngine's documentation
// asks; it quits once the page has loaded.
//   bench_web_reference PAGE.html
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QWebEngineView view;
    view.resize(1180, 820);
    QObject::connect(&view, &QWebEngineView::loadFinished, &app,
        [](bool ok) { QCoreApplication::exit(ok ? 0 : 1); });
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    view.show();
    return app.exec();
}
