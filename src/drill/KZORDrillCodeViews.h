// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "rows/RVCellPainting.h"

#include <QStringList>
#include <QWidget>

/**
 * The letters typed so far for the drilled character: one code badge per letter, coloured by
 * its position as the detail colours a code's badges, upper-cased, with empty places for the
 * letters still to come (a Wubi code has at most four). Once judged, a wrong letter is drawn
 * hollow and struck through in the error colour, so that it never looks like a right one.
 */
class KZORDrillTypedView : public QWidget
{
    Q_OBJECT

public:
    explicit KZORDrillTypedView(QWidget *parent = nullptr);

    /** Shows `letters`, none of them marked. */
    void setTyped(const QString &letters);
    QString typed() const { return m_typed; }
    /** How many places are drawn: four for a code, one for a root's key. */
    void setPlaces(int places);
    int places() const { return m_places; }
    /**
     * Marks the letters typed that are wrong against the character's `codes`: each letter is
     * held against the code it agrees with in the most places (the longer code on a tie).
     */
    void judge(const QStringList &codes);
    /** The places (0 to 3) of the letters marked wrong. */
    QList<int> wrongPlaces() const { return m_wrong; }

    /** Where the badge of letter `index` (0 to 3) is painted. */
    QRectF badgeRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void announce();

    QString m_typed;
    int m_places = 4;
    QList<int> m_wrong;
};

/**
 * The right codes of a character after a wrong answer: each code as its badge, followed by the
 * picture of each key to press, in order, and the keys' letters.
 */
class KZORDrillAnswerView : public QWidget
{
    Q_OBJECT

public:
    explicit KZORDrillAnswerView(QWidget *parent = nullptr);

    void setCodes(const QStringList &codes, bool is86);
    QStringList codes() const { return m_codes; }

    /** Where the badge of code `code` is painted. */
    QRectF badgeRect(int code) const;
    /** Where the picture of letter `letter` of code `code` is painted. */
    QRectF pictureRect(int code, int letter) const;
    /** Where that key's letter is written, under its picture. */
    QRectF letterRect(int code, int letter) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal rowTop(int code) const;
    qreal pictureHeight() const;
    qreal letterHeight() const;
    QSizeF pictureSize() const;

    QStringList m_codes;
    bool m_is86 = true;
    RVKeyPictureCache m_pictures;
};
