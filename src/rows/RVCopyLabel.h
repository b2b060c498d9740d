// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QLabel>

#include <optional>

class QMenu;

/**
 * A label whose text can be copied: a long press or a right click (or the menu key) opens a
 * menu with the single item "Copy", which puts exactly the label's text on the clipboard. The
 * label offers no other editing action: its text is not selectable.
 */
class RVCopyLabel : public QLabel
{
    Q_OBJECT

public:
    explicit RVCopyLabel(QWidget *parent = nullptr);
    explicit RVCopyLabel(const QString &text, QWidget *parent = nullptr);

    /** The title of the menu's only item. */
    static QString copyTitle();

    /**
     * Opens the copy menu for `text` over `target` (in `anchor`'s coordinates): at `pointer`
     * (global) when given, else just below the target. The menu deletes itself when it closes;
     * it is returned so that callers (and tests) can reach it while it is open.
     */
    static QMenu *showCopyMenu(QWidget *anchor, const QRect &target, const QString &text,
        std::optional<QPoint> pointer = std::nullopt);

    /** Puts `text` on the clipboard; an empty text leaves the clipboard empty. */
    static void copyToClipboard(const QString &text);

public slots:
    /** Copies the label's text. */
    void copyingWithSender();
    /** Takes the focus and opens the copy menu over the label's frame. */
    void handlelongPressWithRecognizer();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void setUp();
    QMenu *openMenu(std::optional<QPoint> pointer);
};
