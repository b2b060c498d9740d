// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"

#include <QStringList>

#include <utility>

/**
 * A screen (or container, through `Base`) that writes each life-cycle call into a shared log as
 * "name:hook". It calls the base hook first, as screens of the program do.
 */
template <class Base = kit::ViewController> class Recording : public Base
{
public:
    template <class... Args>
    Recording(QString name, QStringList *log, Args &&...args)
        : Base(std::forward<Args>(args)...), m_name(std::move(name)), m_log(log)
    {
        Base::setTitle(m_name);
    }

protected:
    void viewDidLoad() override
    {
        Base::viewDidLoad();
        note("load");
    }
    void viewWillAppear(bool animated) override
    {
        Base::viewWillAppear(animated);
        note("willAppear");
    }
    void viewDidAppear(bool animated) override
    {
        Base::viewDidAppear(animated);
        note("didAppear");
    }
    void viewWillDisappear(bool animated) override
    {
        Base::viewWillDisappear(animated);
        note("willDisappear");
    }
    void viewDidDisappear(bool animated) override
    {
        Base::viewDidDisappear(animated);
        note("didDisappear");
    }

private:
    void note(const char *hook) { m_log->append(m_name + QLatin1Char(':') + QLatin1String(hook)); }

    QString m_name;
    QStringList *m_log;
};

/** Splits "a:load b:willAppear" into the log entries it names. */
inline QStringList entries(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
