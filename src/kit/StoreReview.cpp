// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/StoreReview.h"

#include "kit/DialogFrame.h"
#include "kit/UserDefaults.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kit {

// Offers a small five-star rating prompt and limits how often it appears by means of prompt times
// kept in the preferences. requestReview() counts the times that recentPrompts() still accepts,
// stores the list again with the present moment added, and only then builds and opens the dialog.
// The star buttons write the rating that rating() later reads back and checks. Both the counting
// and the recording take the time from now(), so a clock passed to the constructor governs the
// whole limit.
StoreReview &StoreReview::shared()
{
    // Created on the first call and never deleted, so its destructor does not run while the
    // program's static objects are torn down.
    static StoreReview *review = new StoreReview(UserDefaults::standard());
    return *review;
}

StoreReview::StoreReview(UserDefaults &defaults, Clock clock, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_clock(std::move(clock))
{ }

QDateTime StoreReview::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

QList<QDateTime> StoreReview::recentPrompts() const
{
    const QDateTime current = now();
    // The window is open at its far end: a prompt exactly 365 days old no longer counts. Times
    // later than the present are dropped too, so setting the clock back cannot use up the limit.
    const QDateTime since = current.addDays(-periodDays);
    QList<QDateTime> dates;
    // Anything unreadable in the stored list counts for nothing rather than blocking the prompt.
    for (const QString &text : m_defaults.stringArray(promptDatesKey()).value_or(QStringList())) {
        const QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (date.isValid() && date > since && date <= current)
            dates.append(date);
    }
    std::sort(dates.begin(), dates.end());
    return dates;
}

int StoreReview::rating() const
{
    const QVariant value = m_defaults.object(ratingKey());
    bool ok = false;
    // A missing or non-numeric value leaves `ok` false, and a number outside the range, such as 7,
    // fails the bounds; both read as no rating.
    const int stars = value.toInt(&ok);
    return ok && stars >= 1 && stars <= 5 ? stars : 0;
}

QDialog *StoreReview::requestReview(QWidget *parent)
{
    // The QPointer becomes null by itself once the dialog is deleted, so this refuses only while
    // an earlier prompt still exists.
    if (m_prompt)
        return nullptr;
    QList<QDateTime> dates = recentPrompts();
    // With two recent prompts a third is shown and recorded; with three the method returns before
    // it writes anything.
    if (dates.size() >= promptsPerPeriod)
        return nullptr;
    dates.append(now());
    QStringList texts;
    for (const QDateTime &date : std::as_const(dates))
        texts.append(date.toUTC().toString(Qt::ISODateWithMs));
    // Stored before the dialog exists, so a prompt counts even if the user dismisses it. The list
    // comes from recentPrompts(), so expired and unreadable entries disappear from the preferences
    // here.
    m_defaults.setObject(texts, promptDatesKey());
    m_defaults.synchronize();

    auto *prompt = new QDialog(parent ? parent->window() : nullptr);
    prompt->setObjectName(QStringLiteral("storeReviewPrompt"));
    // Closing must delete the dialog, as that is what clears m_prompt; a dialog merely hidden
    // would block later requests.
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    prompt->setWindowTitle(tr("给 Qelvo 评分"));
    auto *layout = new QVBoxLayout(prompt);
    auto *title = new QLabel(tr("喜欢 Qelvo 吗？"), prompt);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *text = new QLabel(tr("轻点星星为它评分。"), prompt);
    text->setObjectName(QStringLiteral("reviewMessage"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto *stars = new QHBoxLayout;
    for (int count = 1; count <= 5; ++count) {
        auto *star = new QPushButton(QStringLiteral("☆"), prompt);
        star->setObjectName(QStringLiteral("star%1").arg(count));
        star->setToolTip(tr("%1 星").arg(count));
        star->setFlat(true);
        star->setCursor(Qt::PointingHandCursor);
        QFont big = star->font();
        big.setPointSizeF(big.pointSizeF() * 2);
        star->setFont(big);
        stars->addWidget(star);
        // The stars stay clickable after a choice, so another click overwrites the rating. With
        // `prompt` as context, the connection ends with the dialog.
        connect(star, &QPushButton::clicked, prompt, [this, prompt, count, text] {
            m_defaults.setObject(count, ratingKey());
            m_defaults.synchronize();
            const auto buttons = prompt->findChildren<QPushButton *>();
            for (QPushButton *button : buttons) {
                const QString name = button->objectName();
                // The number follows the four letters: "star4" gives 4. After a click on the third
                // star, 1 to 3 are filled and 4 and 5 hollow.
                if (name.startsWith(QLatin1String("star")))
                    button->setText(
                        name.mid(4).toInt() <= count ? QStringLiteral("★") : QStringLiteral("☆"));
            }
            // The stars stay in the preferences; nothing is sent, so the prompt says so.
            text->setText(tr("评分已记下，只保存在这台电脑上，不会发送出去。"));
            if (auto *done = prompt->findChild<QPushButton *>(QStringLiteral("notNowButton")))
                done->setText(tr("完成"));
        });
    }
    layout->addLayout(stars);
    auto *later = new QPushButton(tr("以后再说"), prompt);
    later->setObjectName(QStringLiteral("notNowButton"));
    connect(later, &QPushButton::clicked, prompt, &QDialog::reject);
    layout->addWidget(later);
    frameDialog(prompt);
    m_prompt = prompt;
    // open() does not wait for an answer, so the caller receives a pointer that becomes invalid
    // once the prompt closes.
    prompt->open();
    return prompt;
}

} // namespace kit
