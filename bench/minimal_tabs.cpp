// Qelvo: learn and look up Wubi codes.
// The start-up reference: the least a Qt Widgets program does to show an empty window with four
// tabs, quitting right after its first frame is painted, as `qelvo --quit-after-first-paint`.
#include <QApplication>
#include <QTabWidget>
#include <QTimer>

namespace {

class QuitAfterPaint : public QObject
{
public:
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
    QApplication app(argc, argv);
    QTabWidget window;
    window.setTabPosition(QTabWidget::South);
    // The same four titles as Qelvo's tabs, so that both draw the same Chinese text.
    for (const char *title : {"86版", "98版", "学习", "我的"})
        window.addTab(new QWidget, QString::fromUtf8(title));
    QuitAfterPaint quitter;
    window.installEventFilter(&quitter);
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
