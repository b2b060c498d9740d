// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/AlertController.h"

#include "kit/DialogFrame.h"
#include "kit/ViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kit {

namespace {

// Builds a fixed-width dialog whose buttons stack under a title and message. Three lists, for
// buttons, styles and handlers, grow in step, and a button's position is the key that leads from a
// click to its handler. A click or a cancelling reject() ends in choose(), while buttons that keep
// the dialog open bypass it. Add the actions first and then call present(), which sizes the dialog
// and opens it.
constexpr int alertWidth = 300;

} // namespace

AlertController::AlertController(const QString &title, const QString &message, QWidget *parent)
    : QDialog(parent), m_message(new QLabel(message, this)), m_buttonBox(new QVBoxLayout)
{
    setObjectName(QStringLiteral("alertController"));
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(10);

    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("alertTitle"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    heading->setFont(bold);
    layout->addWidget(heading);

    m_message->setObjectName(QStringLiteral("alertMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setVisible(!message.isEmpty());
    layout->addWidget(m_message);

    m_buttonBox->setSpacing(6);
    layout->addSpacing(4);
    // The button layout was made without a parent; adding it here hands its ownership to the
    // dialog's layout.
    layout->addLayout(m_buttonBox);
    setFixedWidth(alertWidth);
    frameDialog(this);
}

QString AlertController::message() const
{
    return m_message->text();
}

QPushButton *AlertController::addButton(const QString &title, ActionStyle style)
{
    auto *button = new QPushButton(title, this);
    button->setObjectName(QStringLiteral("alertAction"));
    // Buttons in a dialog are auto-default unless told otherwise, and the focused one would then
    // take Return from the default button chosen below.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(34);
    if (style == ActionStyle::Cancel) {
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
    } else if (style == ActionStyle::Destructive) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, QColor(0xe0, 0x30, 0x30));
        button->setPalette(palette);
    }
    m_buttonBox->addWidget(button);
    m_buttons.append(button);
    m_styles.append(style);
    // The first action that is not the cancel one answers Return.
    if (style != ActionStyle::Cancel
        && std::none_of(m_buttons.begin(), m_buttons.end() - 1,
            [](const QPushButton *other) { return other->isDefault(); }))
        button->setDefault(true);
    return button;
}

QPushButton *AlertController::addAction(
    const QString &title, ActionStyle style, std::function<void()> handler)
{
    // Taken before addButton() appends, so the count is the new button's own position: with two
    // buttons present, the third gets index 2.
    const int index = int(m_buttons.size());
    QPushButton *button = addButton(title, style);
    connect(button, &QPushButton::clicked, this, [this, index] { choose(index); });
    m_handlers.append(std::move(handler));
    return button;
}

QPushButton *AlertController::addActionKeepingOpen(
    const QString &title, std::function<void()> handler)
{
    QPushButton *button = addButton(title, ActionStyle::Default);
    if (handler)
        connect(button, &QPushButton::clicked, this, std::move(handler));
    // The empty entry keeps positions aligned. With Copy at 0 and OK at 1, leaving it out would
    // put OK's handler at 0, and choose(1) would find none.
    m_handlers.append(std::function<void()>());
    return button;
}

QPushButton *AlertController::actionButton(const QString &title) const
{
    for (QPushButton *button : m_buttons) {
        // Compares the current text, so a button retitled by its handler is no longer found under
        // its old title; among duplicates the first added wins.
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

void AlertController::choose(int index)
{
    std::function<void()> handler = m_handlers.value(index);
    // Closing first: a handler may present something of its own, or reload the screen below.
    QDialog::done(QDialog::Accepted);
    if (handler)
        handler();
}

void AlertController::reject()
{
    const auto cancel = std::find(m_styles.begin(), m_styles.end(), ActionStyle::Cancel);
    if (cancel != m_styles.end()) {
        choose(int(cancel - m_styles.begin()));
        return;
    }
    QDialog::reject();
}

AlertController *AlertController::present(AlertController *alert, ViewController *host)
{
    if (!alert)
        return nullptr;
    if (!host || !host->window()) {
        // present() owns the alert from the call on, so after a nullptr result the caller's
        // pointer is dangling.
        delete alert;
        return nullptr;
    }
    QWidget *window = host->window();
    // Setting the parent alone would clear the window flags and embed the alert as a child widget.
    alert->setParent(window, alert->windowFlags() | Qt::Dialog);
    alert->setWindowModality(Qt::WindowModal);
    // Closed, the dialog gives the keyboard back to the window and the control that had it;
    // without a window manager to do it, the window would keep no focus at all.
    const QPointer<QWidget> previous = window->focusWidget();
    // With the window as context, the connection ends if the window is destroyed; the QPointer
    // covers the control vanishing earlier.
    connect(alert, &QDialog::finished, window, [window, previous] {
        window->activateWindow();
        if (previous && previous->isVisible())
            previous->setFocus(Qt::OtherFocusReason);
    });
    alert->adjustSize();
    alert->open();
    return alert;
}

} // namespace kit
