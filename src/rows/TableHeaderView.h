// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

/** A titled section header: a title over a subtitle, filling the header's width. */
class TableHeaderView : public QWidget
{
    Q_OBJECT

public:
    /** A header with the given frame (in its parent's coordinates), its content laid in. */
    explicit TableHeaderView(const QRect &frame = {}, QWidget *parent = nullptr);

    /**
     * A header as wide as the main screen and `height` tall with the two texts. On the tablet
     * idiom the title and subtitle use the system font at 17 and 14 points; on a phone they keep
     * their own fonts.
     */
    static TableHeaderView *makeHeader(
        const QString &title, const QString &subtitle, qreal height, QWidget *parent = nullptr);

    /** The root of the header's content, filling the header. */
    QWidget *contentView() const { return m_contentView; }
    QLabel *titleLbl() const { return m_titleLbl; }
    QLabel *subtitleLbl() const { return m_subtitleLbl; }

private:
    void loadContent();

    QWidget *m_contentView = nullptr;
    QPointer<QLabel> m_titleLbl;
    QPointer<QLabel> m_subtitleLbl;
};
