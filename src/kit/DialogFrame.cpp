// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/DialogFrame.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace kit {

namespace {

// Paints the line before the dialog's own painting; the dialog's children, inside its margins,
// never cover it.
class FramePainter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *dialog = static_cast<QWidget *>(watched);
            QPainter painter(dialog);
            painter.setPen(QPen(dialog->palette().color(QPalette::PlaceholderText), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(dialog->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void frameDialog(QWidget *dialog)
{
    if (!dialog)
        return;
    dialog->installEventFilter(new FramePainter(dialog));
    dialog->update();
}

} // namespace kit
