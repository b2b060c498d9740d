// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QDialog>
#include <QList>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kit {

class ViewController;

/**
 * A small dialog that asks the user one question: a title, a message and its actions, shown in
 * the order they were added. Choosing an action closes the dialog, then runs its handler. The
 * cancel action also answers Escape and the window's close button.
 */
class AlertController : public QDialog
{
    Q_OBJECT

public:
    enum class ActionStyle { Default, Cancel, Destructive };

    AlertController(const QString &title, const QString &message, QWidget *parent = nullptr);

    QString title() const { return windowTitle(); }
    QString message() const;

    /** Adds a button; the handler, if any, runs after the dialog has closed. */
    QPushButton *addAction(const QString &title, ActionStyle style = ActionStyle::Default,
        std::function<void()> handler = {});
    /**
     * Adds a button that leaves the dialog open, for an action the user may want to see done
     * (copying a text, say); the handler runs at once and can change the button to tell so.
     */
    QPushButton *addActionKeepingOpen(const QString &title, std::function<void()> handler);
    /** The action buttons in the order they were added. */
    QList<QPushButton *> actionButtons() const { return m_buttons; }
    /** The button titled `title`, or nullptr. */
    QPushButton *actionButton(const QString &title) const;

    /**
     * Shows `alert` over `host`'s window, modal to that window, without waiting for the answer;
     * it deletes itself once closed. Returns the alert, or nullptr (and deletes it) without a
     * host.
     */
    static AlertController *present(AlertController *alert, ViewController *host);

protected:
    void reject() override;

private:
    QPushButton *addButton(const QString &title, ActionStyle style);
    void choose(int index);

    QLabel *m_message;
    QVBoxLayout *m_buttonBox;
    QList<QPushButton *> m_buttons;
    QList<std::function<void()>> m_handlers;
    QList<ActionStyle> m_styles;
};

} // namespace kit
