// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// The first web page as the program opens it: a window that starts as Qelvo's does (no shared
// OpenGL contexts at start), then the web view plugin loaded and an article view made through
// the kit, as the learning tab makes one; it quits once the page has loaded.
//   bench_web_first_page PAGE.html
#include "kit/InAppBrowser.h"
#include "kit/WebViewPlugin.h"

#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace {

/** Ends the program with the page's load. */
class LoadWatcher : public QObject
{
    Q_OBJECT

public slots:
    void loadFinished(bool ok) { QCoreApplication::exit(ok ? 0 : 1); }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QUrl page = QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1]));
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    window.resize(1180, 820);
    window.show();
    LoadWatcher watcher;
    // The page is opened once the window runs, as a user opens an article.
    QTimer::singleShot(0, &window, [&] {
        kit::WebViewPlugin *plugin = kit::InAppBrowser::plugin();
        if (!plugin) {
            QCoreApplication::exit(1);
            return;
        }
        QWidget *view = plugin->createArticleView(page, &window);
        layout->addWidget(view);
        QObject::connect(view, SIGNAL(loadFinished(bool)), &watcher, SLOT(loadFinished(bool)));
    });
    return app.exec();
}

#include "web_first_page.moc"
