// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/Picturing.h"

#include <QVariant>
#include <QWidget>

namespace kit {

namespace {

constexpr const char *leftOutProperty = "qelvoLeftOutOfPictures";
constexpr const char *picturedProperty = "qelvoBeingPictured";

} // namespace

void leaveOutOfPictures(QWidget *control)
{
    if (control)
        control->setProperty(leftOutProperty, true);
}

bool isLeftOutOfPictures(const QWidget *widget)
{
    // Looks at the widget alone, not its parents. A property that was never set reads as false.
    return widget && widget->property(leftOutProperty).toBool();
}

bool isBeingPictured(const QWidget *widget)
{
    // The mark sits on the widget being drawn, so a child finds it by climbing through its
    // parents.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property(picturedProperty).toBool())
            return true;
    }
    return false;
}

PicturingScope::PicturingScope(QWidget *widget) : m_widget(widget)
{
    if (m_widget)
        m_widget->setProperty(picturedProperty, true);
}

PicturingScope::~PicturingScope()
{
    // An invalid QVariant removes the dynamic property altogether. The widget must outlive the
    // scope, which holds a plain pointer.
    if (m_widget)
        m_widget->setProperty(picturedProperty, QVariant());
}

} // namespace kit
