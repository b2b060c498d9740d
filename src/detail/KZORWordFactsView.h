// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "detail/KZORCharacterFacts.h"

#include <QWidget>

class QAbstractButton;
class QLabel;

/**
 * The line of facts under a word detail's header: the character's readings, its stroke count,
 * its level in the standard list, and its simplified or traditional forms, each a button that
 * opens the form's own detail (by click or tap, or by Tab and Return or Space).
 */
class KZORWordFactsView : public QWidget
{
    Q_OBJECT

public:
    explicit KZORWordFactsView(const KZORCharacterFacts &facts, QWidget *parent = nullptr);

    /** Readings, strokes and level, as shown. */
    QLabel *factsLbl() const { return m_factsLbl; }
    /** One button per simplified form, then one per traditional form; its text is the form. */
    const QList<QAbstractButton *> &variantButtons() const { return m_variantButtons; }

    /** The line's height; the header leaves this much room under its content. */
    static constexpr int lineHeight = 44;

    /** `palette` with the labels' text in the lighter colour of what is secondary to the word. */
    static QPalette secondaryPalette(const QPalette &palette);

signals:
    /** The user chose the form `character`. */
    void variantActivated(const QString &character);

protected:
    void changeEvent(QEvent *event) override;

private:
    void addVariants(const QString &title, const QStringList &forms);
    void applyPalette();

    QLabel *m_factsLbl = nullptr;
    QList<QLabel *> m_titleLbls;
    QList<QAbstractButton *> m_variantButtons;
};
