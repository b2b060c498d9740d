// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

class QWidget;

namespace kit {

/**
 * What a widget shows in a still picture of the screen (a share picture, a card) rather than
 * on screen: a picture cannot be played or pressed, so controls are left out of it and what
 * moves shows its finished state.
 */

/** Leaves `control` (and what it holds) out of every picture of the screen. */
void leaveOutOfPictures(QWidget *control);
/** Whether `widget` is left out of pictures. */
bool isLeftOutOfPictures(const QWidget *widget);

/** Whether `widget`, or a parent of it, is being drawn into a picture just now. */
bool isBeingPictured(const QWidget *widget);

/** Marks `widget` as being drawn into a picture for the scope's life. */
class PicturingScope
{
public:
    explicit PicturingScope(QWidget *widget);
    ~PicturingScope();
    PicturingScope(const PicturingScope &) = delete;
    PicturingScope &operator=(const PicturingScope &) = delete;

private:
    QWidget *m_widget;
};

} // namespace kit
