// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QAbstractButton>
#include <QScrollArea>

class QVBoxLayout;

namespace kit {
class KineticScroller;
}

/**
 * A row of a grouped settings list: its title on the left, a detail text on the right in a
 * quieter colour, and at the right end a disclosure chevron or a checkmark. Pressed, it takes
 * the theme colour behind it. It is a button: a click, a tap, Return or Space chooses it.
 */
class KZORSettingsRow : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Accessory { None, DisclosureIndicator, Checkmark };

    explicit KZORSettingsRow(QWidget *parent = nullptr);

    QString detailText() const { return m_detail; }
    void setDetailText(const QString &detail);
    Accessory accessoryType() const { return m_accessory; }
    void setAccessoryType(Accessory accessory);
    /** Sizes of the title and the detail text, in points. */
    void setFontSizes(qreal title, qreal detail);
    /** Whether a separator line is drawn under the row (all rows of a group but its last). */
    void setSeparatorShown(bool shown);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_detail;
    Accessory m_accessory = Accessory::DisclosureIndicator;
    qreal m_titleSize = 16.5;
    qreal m_detailSize = 12.5;
    bool m_separator = false;
};

/**
 * A grouped list of settings rows, scrolled as a whole: each section a rounded group of rows
 * under a gap of 25 points.
 */
class KZORSettingsList : public QWidget
{
    Q_OBJECT

public:
    explicit KZORSettingsList(QWidget *parent = nullptr);

    /** Appends a section of `rows` rows and returns them. */
    QList<KZORSettingsRow *> addSection(int rows);
    /** The rows of every section, section by section. */
    const QList<QList<KZORSettingsRow *>> &sections() const { return m_sections; }
    KZORSettingsRow *row(int section, int row) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
    QList<QList<KZORSettingsRow *>> m_sections;
};

/**
 * A scroll area whose content also follows a drag of the pointer (a finger, or the mouse), and
 * flings on when let go, as on a touch screen. A press that does not become a drag reaches the
 * row beneath, so rows stay buttons.
 */
class KZORDragScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit KZORDragScrollArea(QWidget *parent = nullptr);

    /** Shows `content`, made with all its children, and lets drags on any of them scroll. */
    void setContent(QWidget *content);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    kit::KineticScroller *m_scroller;
    bool m_cancelling = false;
};
