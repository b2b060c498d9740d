// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "practice/DrillSession.h"

#include "model/CodeIndex.h"
#include "model/KZORModel.h"

#include <algorithm>

namespace practice {

namespace {

constexpr int slowestShown = 5;

QString levelName(qsizetype length)
{
    switch (length) {
    case 1:
        return QCoreApplication::translate("practice::DrillSession", "一级简码");
    case 2:
        return QCoreApplication::translate("practice::DrillSession", "二级简码");
    case 3:
        return QCoreApplication::translate("practice::DrillSession", "三级简码");
    default:
        return {};
    }
}

} // namespace

DrillSession::DrillSession(const KZORModel &model, Schedule &schedule, const Deck &deck, bool is86,
    int cardCount, Clock clock)
    : m_model(model), m_schedule(schedule), m_deck(deck), m_is86(is86),
      m_cardCount(std::max(0, cardCount)), m_clock(std::move(clock))
{
    advance();
}

QDateTime DrillSession::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

Verdict DrillSession::answer(const QString &code, qint64 millis)
{
    return judge(code.trimmed(), false, millis);
}

Verdict DrillSession::skip(qint64 millis)
{
    return judge({}, true, millis);
}

Verdict DrillSession::judge(const QString &typed, bool skipped, qint64 millis)
{
    Verdict verdict;
    if (finished())
        return verdict;
    millis = std::max<qint64>(0, millis);
    verdict.character = m_current;
    verdict.typed = typed;
    verdict.skipped = skipped;
    verdict.retry = m_currentIsRetry;

    QStringList codes;
    if (const WordRef record = m_model.record(m_current, m_is86)) {
        for (const QString &code : record->codes()) {
            if (CodeIndex::isCode(code) && !codes.contains(code.toUpper()))
                codes.append(code.toUpper());
        }
    }
    std::stable_sort(codes.begin(), codes.end(),
        [](const QString &a, const QString &b) { return a.size() < b.size(); });
    verdict.codes = codes;
    if (!codes.isEmpty())
        verdict.fullCode = codes.back();
    for (const QChar letter : std::as_const(verdict.fullCode))
        verdict.keys.append(QString(letter));

    const QString upper = typed.toUpper();
    verdict.right = !skipped && !upper.isEmpty() && codes.contains(upper);
    verdict.slow = verdict.right && Scheduler::grade(true, millis) < 5;
    const qsizetype measure = verdict.right ? upper.size() : verdict.fullCode.size();
    if (!codes.isEmpty() && codes.front().size() < measure) {
        verdict.shorterCode = codes.front();
        verdict.shorterLevel = levelName(codes.front().size());
    }

    const QDateTime at = now();
    if (!m_currentIsRetry) {
        if (skipped)
            m_schedule.recordSkip(m_is86, m_current, at);
        else
            m_schedule.record(m_is86, m_current, verdict.right, millis, at);
        m_firstAnswers.append({ m_current, verdict.right, skipped, millis });
    }
    ++m_answers;
    if (!verdict.right && m_currentReturns < maxReturns)
        m_pending.append({ m_current, m_answers + returnGap, m_currentReturns + 1, skipped });
    advance();
    return verdict;
}

void DrillSession::advance()
{
    m_current.clear();
    m_currentIsRetry = false;
    m_currentAfterSkip = false;
    m_currentReturns = 0;
    // A missed card whose turn has come goes first; so do all of them once no new card is left.
    const bool newLeft = shownCount() < m_cardCount;
    QString next;
    if (newLeft) {
        QSet<QString> exclude = m_shown;
        for (const Pending &pending : std::as_const(m_pending))
            exclude.insert(pending.character);
        next = m_schedule.nextCard(m_deck, m_is86, now(), exclude);
    }
    if (!m_pending.isEmpty() && (m_pending.front().dueAfter <= m_answers || next.isEmpty())) {
        const Pending pending = m_pending.takeFirst();
        m_current = pending.character;
        m_currentIsRetry = true;
        m_currentAfterSkip = pending.skipped;
        m_currentReturns = pending.returns;
        return;
    }
    if (!next.isEmpty()) {
        m_current = next;
        m_shown.insert(next);
    }
}

SessionSummary DrillSession::summary() const
{
    SessionSummary summary;
    QList<qint64> times;
    for (const FirstAnswer &first : m_firstAnswers) {
        ++summary.cards;
        if (first.right) {
            ++summary.right;
            summary.slowest.append({ first.character, first.millis });
        } else {
            summary.missed.append(first.character);
        }
        if (!first.skipped)
            times.append(first.millis);
    }
    if (summary.cards > 0)
        summary.accuracy = double(summary.right) / summary.cards;
    if (!times.isEmpty()) {
        std::sort(times.begin(), times.end());
        const qsizetype middle = times.size() / 2;
        summary.medianMillis
            = times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    }
    std::stable_sort(summary.slowest.begin(), summary.slowest.end(),
        [](const SessionSummary::Timed &a, const SessionSummary::Timed &b) {
            return a.millis > b.millis;
        });
    if (summary.slowest.size() > slowestShown)
        summary.slowest.resize(slowestShown);
    return summary;
}

Deck DrillSession::missedDeck() const
{
    return { QStringLiteral("missed"), m_deck.title, summary().missed };
}

} // namespace practice
