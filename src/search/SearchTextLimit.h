// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QValidator>

/**
 * The longest text the search field takes. An edit (a paste, most often) that would make the
 * text longer is refused whole, never cut to fit, and `refused` says how long it would have been.
 */
class SearchTextLimit : public QValidator
{
    Q_OBJECT

public:
    /** In UTF-16 code units, as the field counts; a reload of this many still takes a blink. */
    static constexpr int maximumLength = 32767;

    using QValidator::QValidator;
    State validate(QString &input, int &position) const override;

    /** The notice shown under the field after a refused edit. */
    static QString refusalText(qsizetype length);

signals:
    void refused(qsizetype length) const;
};
