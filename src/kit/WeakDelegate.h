// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QObject>
#include <QPointer>

namespace kit {

/**
 * A delegate that is not owned: a pointer to an interface, which may or may not be a QObject.
 * A delegate that is a QObject reads as none once it is destroyed; any other delegate must be
 * cleared by whoever set it before it goes away.
 */
template <typename Delegate> class WeakDelegate
{
public:
    WeakDelegate() = default;

    void set(Delegate *delegate)
    {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject *>(delegate);
        m_isObject = m_object != nullptr;
    }

    /** The delegate, or nullptr when there is none or it was a QObject and is gone. */
    Delegate *get() const { return m_isObject && !m_object ? nullptr : m_delegate; }

private:
    Delegate *m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};

} // namespace kit
