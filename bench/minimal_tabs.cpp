// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// The start-up reference: the least a Qt Widgets program does to show an empty window with four
// tabs, quitting right after its first frame is painted, as `qelvo --quit-after-first-paint`.
#include <QApplication>
#include <QScreen>
#include <QTabWidget>

namespace {

class QuitAfterPaint : public QObject
{
public:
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

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTabWidget window;
    window.setTabPosition(QTabWidget::South);
    // The same four titles as Qelvo's tabs, so that both draw the same Chinese text.
    for (const char *title : { "86版", "98版", "学习", "我的" })
        window.addTab(new QWidget, QString::fromUtf8(title));
    QuitAfterPaint quitter;
    window.installEventFilter(&quitter);
    // The size Qelvo's window opens at, so that both fill as many pixels.
    QSize size(1180, 820);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    window.resize(size);
    window.show();
    return app.exec();
}
