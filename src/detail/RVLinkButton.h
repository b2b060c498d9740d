// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QToolButton>

/**
 * A button that reads as a link in a line of text: its text in the link colour, a light tint
 * of it under the pointer and while pressed, a rounded ring while it has focus from the
 * keyboard. Return and Enter press it as Space does.
 */
class RVLinkButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
