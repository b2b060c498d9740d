// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>

class QDialog;
class QWidget;

namespace kit {

class UserDefaults;

/**
 * The desktop's stand-in for a store's in-app rating prompt: a small prompt of our own with
 * five stars and "not now". Like the platform's, it decides by itself whether to show: at most
 * three times in any 365 days, counted in the preferences, so the limit holds across runs. It
 * never opens a store page; the rating chosen stays in the preferences.
 */
class StoreReview : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    /** Prompts most often this many times ... */
    static constexpr int promptsPerPeriod = 3;
    /** ... in this many days. */
    static constexpr int periodDays = 365;

    /** The program's prompt over the standard preferences and the system clock. */
    static StoreReview &shared();

    explicit StoreReview(UserDefaults &defaults, Clock clock = {}, QObject *parent = nullptr);

    /**
     * Shows the prompt over `parent`'s window unless the limit is reached or a prompt is shown;
     * the prompt, or nullptr when none was shown.
     */
    QDialog *requestReview(QWidget *parent);

    /** When the prompt was shown within the last periodDays, oldest first. */
    QList<QDateTime> recentPrompts() const;
    /** The rating the user last gave (1 to 5), 0 for none. */
    int rating() const;

    static QString promptDatesKey() { return QStringLiteral("KZORStoreReviewPromptDatesKey"); }
    static QString ratingKey() { return QStringLiteral("KZORStoreReviewRatingKey"); }

private:
    QDateTime now() const;

    UserDefaults &m_defaults;
    Clock m_clock;
    QPointer<QDialog> m_prompt;
};

} // namespace kit
