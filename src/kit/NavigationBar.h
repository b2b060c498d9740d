// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/BarAppearance.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <utility>

class QAbstractButton;
class QAction;
class QWidgetAction;

namespace kit {

class NavigationBarTitle;
class ViewController;

/**
 * The bar at the top of a navigation controller: the top screen's title in the middle, a back
 * button (arrow and the previous screen's title) and the left items on the left, the right
 * items on the right. Its colours come from BarAppearance as it was when the bar was made.
 */
class NavigationBar : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationBar(QWidget *parent = nullptr);

    /** The colour of buttons and the back arrow. */
    QColor tintColor() const;
    /** The background colour. */
    QColor barTintColor() const;
    /** The title's colour. */
    QColor titleColor() const;
    BarStyle barStyle() const;

    QString title() const;
    /**
     * Where the title is drawn, in the bar's coordinates: centred on the bar when the items
     * leave room, otherwise between them (elided when even that is too narrow).
     */
    QRect titleRect() const;
    /** The back button; hidden when there is nothing to go back to. */
    QAbstractButton *backButton() const;
    /** The button made for `action`, or nullptr (also for custom-widget actions). */
    QAbstractButton *buttonForAction(QAction *action) const;

    /** Shows the items of `top`; `previous` (may be nullptr) names the back button. */
    void showItems(const ViewController *top, const ViewController *previous);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /** The title the back button uses when the previous screen's does not fit. */
    static QString fallbackBackTitle();

signals:
    void backClicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void clearItems();
    bool isBorrowed(const QWidget *item) const;
    QList<QWidget *> makeItems(const QList<QAction *> &actions);
    void applyColors();
    void relayout();

    NavigationBarAppearance m_appearance;
    NavigationBarTitle *m_title;
    QAbstractButton *m_back;
    QString m_backTitle;
    QList<QWidget *> m_left;
    QList<QWidget *> m_right;
    QHash<QAction *, QAbstractButton *> m_buttons;
    QList<std::pair<QPointer<QWidgetAction>, QPointer<QWidget>>> m_borrowed;
};

} // namespace kit
