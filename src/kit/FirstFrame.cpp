// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <utility>
#include <vector>

namespace kit {

namespace {

// Sees every event of the program until the first paint, then lets the waiting work run.
class FirstPaintWatcher : public QObject
{
public:
    explicit FirstPaintWatcher(QObject *application) : QObject(application)
    {
        application->installEventFilter(this);
    }

    void add(QObject *context, std::function<void()> work)
    {
        m_waiting.push_back({ QPointer<QObject>(context), std::move(work) });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            parent()->removeEventFilter(this);
            // The frame is finished first: the work runs once this paint has returned.
            QTimer::singleShot(0, this, [this] { release(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void release();

    struct Waiting
    {
        QPointer<QObject> context;
        std::function<void()> work;
    };
    std::vector<Waiting> m_waiting;
};

QPointer<FirstPaintWatcher> watcher;

void FirstPaintWatcher::release()
{
    // Work may ask to wait again; from now on it runs at once.
    std::vector<Waiting> waiting = std::exchange(m_waiting, {});
    watcher = nullptr;
    deleteLater();
    for (Waiting &entry : waiting) {
        if (entry.context)
            entry.work();
    }
}

} // namespace

void FirstFrame::watch()
{
    if (!watcher && QCoreApplication::instance())
        watcher = new FirstPaintWatcher(QCoreApplication::instance());
}

bool FirstFrame::isPending()
{
    return watcher != nullptr;
}

void FirstFrame::whenPainted(QObject *context, std::function<void()> work)
{
    if (watcher)
        watcher->add(context, std::move(work));
    else
        work();
}

} // namespace kit
