// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "rows/RVCopyLabel.h"

#include "rows/RVLongPress.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>

// Lets the user copy a label's text through a one-item popup menu. Both constructors run the same
// setup, which sends a long press to handlelongPressWithRecognizer() and leaves right clicks and
// the menu key to contextMenuEvent(). Both routes take the focus and meet in openMenu(), which
// passes the label's place and text to showCopyMenu().
RVCopyLabel::RVCopyLabel(QWidget *parent) : QLabel(parent)
{
    setUp();
}

RVCopyLabel::RVCopyLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setUp();
}

void RVCopyLabel::setUp()
{
    // Selectable text would bring the standard menu (select all, the system copy) with it.
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    auto *press = new RVLongPress(this);
    connect(press, &RVLongPress::longPressed, this, &RVCopyLabel::handlelongPressWithRecognizer);
}

QString RVCopyLabel::copyTitle()
{
    return QStringLiteral("Copy");
}

void RVCopyLabel::copyToClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (text.isEmpty())
        clipboard->clear();
    else
        clipboard->setText(text);
}

QMenu *RVCopyLabel::showCopyMenu(
    QWidget *anchor, const QRect &target, const QString &text, std::optional<QPoint> pointer)
{
    auto *menu = new QMenu(anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("RVCopyMenu"));
    QAction *copy = menu->addAction(copyTitle());
    // The lambda holds its own copy of the text, so the menu copies what was shown when it opened,
    // even if the label changes meanwhile.
    QObject::connect(copy, &QAction::triggered, menu, [text] { copyToClipboard(text); });
    const QPoint at
        = pointer ? *pointer : anchor->mapToGlobal(QPoint(target.center().x(), target.bottom()));
    // popup() returns at once, so the menu has to live on the heap and delete itself on closing.
    menu->popup(at, copy);
    return menu;
}

void RVCopyLabel::copyingWithSender()
{
    copyToClipboard(text());
}

QMenu *RVCopyLabel::openMenu(std::optional<QPoint> pointer)
{
    // Anchor and target must use the same coordinates: geometry() is relative to the parent,
    // rect() to the label itself.
    QWidget *anchor = parentWidget() ? parentWidget() : this;
    const QRect target = parentWidget() ? geometry() : rect();
    return showCopyMenu(anchor, target, text(), pointer);
}

void RVCopyLabel::handlelongPressWithRecognizer()
{
    setFocus(Qt::OtherFocusReason);
    openMenu(std::nullopt);
}

void RVCopyLabel::contextMenuEvent(QContextMenuEvent *event)
{
    setFocus(Qt::OtherFocusReason);
    openMenu(event->reason() == QContextMenuEvent::Keyboard ? std::nullopt
                                                            : std::optional(event->globalPos()));
    event->accept();
}
