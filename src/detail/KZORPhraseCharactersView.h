// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

/**
 * The line under a phrase detail's header that shows how the phrase rule builds its code: each
 * character that counts, with its own full code beneath it and the letters the rule takes of
 * it highlighted (for 中国: K H of 中's KHK, L G of 国's LGYI). A note under it says where the
 * table's code of the phrase differs from the rule's.
 */
class KZORPhraseCharactersView : public QWidget
{
    Q_OBJECT

public:
    /** One character of the phrase that gives letters to its code. */
    struct Part
    {
        QString character;
        /** Its full code in upper case; empty when the version has none for it. */
        QString code;
        /** How many letters the rule takes from the front of the code. */
        qsizetype taken = 0;
    };

    KZORPhraseCharactersView(
        const QList<Part> &parts, const QString &note, QWidget *parent = nullptr);

    const QList<Part> &parts() const { return m_parts; }
    const QString &note() const { return m_note; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int noteHeight(int width) const;

    QList<Part> m_parts;
    QString m_note;
};
