// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QAbstractButton>
#include <QStringList>

#include <optional>

/**
 * The row under a word detail's header that shows the word's codes in the other Wubi version
 * and marks what differs: a different full code, or a short code that one version has and the
 * other lacks. Clicking it (or Return or Space) opens the word's detail in that version; when
 * the other version does not have the word, the row says so and cannot be clicked.
 */
class KZOROtherVersionView : public QAbstractButton
{
    Q_OBJECT

public:
    /** What differs between the codes of one word in the two versions. */
    struct Comparison
    {
        /** False when the other version lacks the word. */
        bool otherHasWord = false;
        /** False when this version has no code for the word. */
        bool hereHasCodes = false;
        /** The last codes differ (letter case aside); false when either side has none. */
        bool fullCodeDiffers = false;
        /** Short codes (shorter than the version's longest) this version alone has. */
        QStringList shortOnlyHere;
        /** Short codes the other version alone has. */
        QStringList shortOnlyOther;
    };

    /** Compares the codes `here` with the codes `other` (none: the version lacks the word). */
    static Comparison compare(const QStringList &here, const std::optional<QStringList> &other);

    /**
     * The row for a word with the codes `here` in one version and `other` in the version
     * `otherIs86` names (none when that version lacks the word).
     */
    KZOROtherVersionView(bool otherIs86, const QStringList &here,
        const std::optional<QStringList> &other, QWidget *parent = nullptr);

    /** True when the row shows the 86 version (the detail shows 98). */
    bool otherIs86() const { return m_otherIs86; }
    const Comparison &comparison() const { return m_comparison; }
    /** The other version's codes as shown, upper-cased. */
    const QStringList &codeTexts() const { return m_codeTexts; }
    /** The marks as shown, or the note that the version lacks the word. */
    const QStringList &marks() const { return m_marks; }

    /** The row's height. */
    static constexpr int lineHeight = 44;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_otherIs86;
    Comparison m_comparison;
    QStringList m_codeTexts;
    QStringList m_marks;
};
