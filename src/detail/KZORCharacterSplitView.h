// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "split/SplitFile.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;

/**
 * One part of a split as the row shows it: a root on its key, or the part of the code that no
 * root types (the identification letter, a character root's single strokes).
 */
struct KZORSplitPart
{
    QString text; ///< as shown: "氵 I", "末笔 丶，左右型 → Y"
    QString spoken; ///< as a screen reader and the report mail say it
    /** The colour of the code letter it types; invalid for a root that types none. */
    QColor color;
    /** The root's place in the split, or -1 for a part that is no root. */
    int root = -1;
};

/**
 * The 拆分 row of a character's detail: each root of the character's proven split in order, on
 * a badge in the colour of the code letter it types (the code badges' colours) with its key, and
 * the rest of the code explained in words (for 汉: 末笔 丶，左右型 → Y). A root badge is a
 * button: a click, or Return, Enter or Space, asks for its key's picture; a root that no font
 * can write is drawn from the character's strokes it covers. A 报错 button at the
 * end asks to report the split. A character without a proven split says 暂无拆分.
 */
class KZORCharacterSplitView : public QWidget
{
    Q_OBJECT

public:
    KZORCharacterSplitView(const QString &character, bool is86,
        const std::optional<split::CharacterSplit> &split, QWidget *parent = nullptr);

    /**
     * The parts of `split` in code order: the roots, then what the code types without a root,
     * each in its code letter's colour.
     */
    static QList<KZORSplitPart> parts(const split::CharacterSplit &split);
    /** The colour each root's strokes are drawn in, by root; invalid (ink) for a root that
     * types no letter. */
    static QList<QColor> rootColors(const split::CharacterSplit &split);
    /** The split in one line of words, as the report mail and a screen reader give it. */
    static QString describe(const std::optional<split::CharacterSplit> &split);

    const std::optional<split::CharacterSplit> &characterSplit() const { return m_split; }
    const QString &character() const { return m_character; }
    bool is86() const { return m_is86; }
    /** The parts as shown; empty without a split. */
    const QList<KZORSplitPart> &shownParts() const { return m_parts; }
    /** The badge of each root, in the split's order. */
    const QList<QAbstractButton *> &rootButtons() const { return m_rootButtons; }
    /** The 暂无拆分 line; none when a split is shown. */
    QLabel *missingLbl() const { return m_missingLbl; }
    /** The 报错 button; none without a split. */
    QAbstractButton *reportButton() const { return m_reportButton; }

    /** The row's height. */
    static constexpr int lineHeight = 44;

signals:
    /** The user asked for the key picture of root `index`. */
    void rootActivated(int index);
    /** The user asked to report the split as wrong. */
    void reportRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyPalette();

    QString m_character;
    bool m_is86;
    std::optional<split::CharacterSplit> m_split;
    QList<KZORSplitPart> m_parts;
    QLabel *m_titleLbl = nullptr;
    QLabel *m_missingLbl = nullptr;
    QList<QAbstractButton *> m_rootButtons;
    QAbstractButton *m_reportButton = nullptr;
};
