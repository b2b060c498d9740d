// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "practice/DrillSession.h"

#include "model/CodeIndex.h"
#include "model/KZORModel.h"
#include "model/PhraseRule.h"
#include "split/RootFile.h"
#include "split/SplitFile.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

namespace practice {

namespace {

constexpr int slowestShown = 5;

// Empty for a length of four or more: such a code is no short code and has no level to name.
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

// The deck is copied, while model and schedule are held by reference. A negative `cardCount`
// becomes 0, so no card is drawn and the session starts out finished. The first card is chosen in
// the body because that needs the clock, the files and the random generator in place.
DrillSession::DrillSession(const KZORModel &model, Schedule &schedule, const Deck &deck, bool is86,
    int cardCount, Clock clock, const split::RootFile *roots, const split::SplitFile *splits)
    : m_model(model), m_schedule(schedule), m_deck(deck), m_is86(is86),
      m_cardCount(std::max(0, cardCount)), m_clock(std::move(clock)), m_roots(roots),
      m_splits(splits), m_random(QRandomGenerator::global()->generate())
{
    advance();
}

const split::RootFile &DrillSession::roots() const
{
    return m_roots ? *m_roots : split::RootFile::shared();
}

// A root's card that the root file does not know, or a key's card without a key, falls back to the
// card's own text, so a prompt is never blank for a non-empty card.
QString DrillSession::cardText(const QString &card) const
{
    switch (m_deck.kind) {
    case Deck::Kind::Characters:
        return card;
    case Deck::Kind::RootKeys: {
        const split::KeyRoot *root = roots().rootOfCard(card, m_is86);
        return root ? root->root : card;
    }
    case Deck::Kind::KeyRoots: {
        const QChar key = split::RootFile::keyOfCard(card);
        return key.isNull() ? card : QString(key.toUpper());
    }
    }
    return card;
}

QDateTime DrillSession::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

// An empty code is not turned into a skip here: it is judged wrong and recorded as a typed answer.
// A caller that means "show me" has to call skip().
Verdict DrillSession::answer(const QString &code, qint64 millis)
{
    return judge(code.trimmed(), false, millis);
}

Verdict DrillSession::skip(qint64 millis)
{
    return judge({}, true, millis);
}

// The shared path of answer() and skip(). Judging has to come before advance(), which replaces
// both m_current and the options that the typed numbers refer to.
Verdict DrillSession::judge(const QString &typed, bool skipped, qint64 millis)
{
    Verdict verdict;
    // Once finished, an answer gets a default verdict and leaves the schedule and the counts
    // untouched.
    if (finished())
        return verdict;
    millis = std::max<qint64>(0, millis);
    verdict.character = m_current;
    verdict.typed = typed;
    verdict.skipped = skipped;
    verdict.retry = m_currentIsRetry;

    verdict.shown = cardText(m_current);
    switch (m_deck.kind) {
    case Deck::Kind::Characters:
        judgeCharacter(verdict);
        break;
    case Deck::Kind::RootKeys:
        judgeRoot(verdict);
        break;
    case Deck::Kind::KeyRoots:
        judgeKey(verdict);
        break;
    }
    verdict.slow = verdict.right && Scheduler::grade(true, millis) < 5;

    const QDateTime at = now();
    // A return is practice only: recording it too would let one miss count several times in the
    // schedule and shift the summary's figures.
    if (!m_currentIsRetry) {
        if (skipped)
            m_schedule.recordSkip(m_is86, m_current, at);
        else
            m_schedule.record(m_is86, m_current, verdict.right, millis, at);
        m_firstAnswers.append({ m_current, verdict.right, skipped, millis });
    }
    ++m_answers;
    // m_answers already includes this answer. A card missed as answer 1 gets dueAfter 4, so
    // answers 2 to 4 go to other cards and it returns as the fifth. The gap is the same for every
    // card, so m_pending stays ordered by dueAfter and its front is the next one due.
    if (!verdict.right && m_currentReturns < maxReturns)
        m_pending.append({ m_current, m_answers + returnGap, m_currentReturns + 1, skipped });
    advance();
    return verdict;
}

void DrillSession::judgeCharacter(Verdict &verdict) const
{
    QStringList codes;
    // A character's codes; a phrase's are its table's, else the one the phrase rule builds.
    const WordRecord record = phrases::typedRecord(m_model, m_current, m_is86);
    for (const QString &code : record.codes()) {
        if (CodeIndex::isCode(code) && !codes.contains(code.toUpper()))
            codes.append(code.toUpper());
    }
    // Codes of equal length keep the record's order, so front() is the first of the shortest and
    // back() the last of the longest.
    std::stable_sort(codes.begin(), codes.end(),
        [](const QString &a, const QString &b) { return a.size() < b.size(); });
    verdict.codes = codes;
    if (!codes.isEmpty())
        verdict.fullCode = codes.back();
    for (const QChar letter : std::as_const(verdict.fullCode))
        verdict.keys.append(QString(letter));

    const QString upper = verdict.typed.toUpper();
    verdict.right = !verdict.skipped && !upper.isEmpty() && codes.contains(upper);
    // With codes of two and four letters, typing the four-letter one gives 2 < 4 and names the
    // shorter code; typing the two-letter one gives 2 < 2 and names none. A miss or a skip is
    // measured against the full code.
    const qsizetype measure = verdict.right ? upper.size() : verdict.fullCode.size();
    if (!codes.isEmpty() && codes.front().size() < measure) {
        verdict.shorterCode = codes.front();
        verdict.shorterLevel = levelName(codes.front().size());
    }
    if (verdict.right || verdict.fullCode.isEmpty())
        return;
    // Only a split that encodes to the code just shown is a hint: a dataset other than the
    // one the splits were proven against gets none.
    const split::SplitFile &splits = m_splits ? *m_splits : split::SplitFile::shared();
    const std::optional<split::CharacterSplit> found = splits.find(m_current, m_is86);
    if (!found || found->roots.isEmpty() || found->code.toUpper() != verdict.fullCode)
        return;
    verdict.splitHint = split::rootsWithKeys(*found);
    if (!found->tail.isNull())
        verdict.splitHint += QCoreApplication::translate("practice::DrillSession", "，识别码 ")
            + found->tail.toUpper();
}

void DrillSession::judgeRoot(Verdict &verdict) const
{
    // A card unknown to the root file leaves the verdict without codes and not right, so it counts
    // as a miss.
    const split::KeyRoot *root = roots().rootOfCard(m_current, m_is86);
    if (!root)
        return;
    const QString key = QString(root->key).toUpper();
    verdict.codes = QStringList { key };
    verdict.fullCode = key;
    verdict.keys = QStringList { key };
    verdict.right = !verdict.skipped && verdict.typed.toUpper() == key;
}

void DrillSession::judgeKey(Verdict &verdict) const
{
    const QChar key = split::RootFile::keyOfCard(m_current);
    if (key.isNull())
        return;
    verdict.codes = QStringList { QString(key.toUpper()) };
    verdict.options = m_options;
    // Options hold only the root's text, so ownership is looked up by text here.
    QSet<QString> own;
    for (const split::KeyRoot &root : roots().rootsOfKey(key, m_is86))
        own.insert(root.root);
    QSet<int> right;
    QStringList numbers;
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        if (!own.contains(m_options[i]))
            continue;
        right.insert(int(i) + 1);
        numbers.append(QString::number(i + 1));
        verdict.rightRoots.append(m_options[i]);
    }
    verdict.fullCode = numbers.join(u' ');
    if (verdict.skipped)
        return;
    // The numbers in any order, with spaces or commas between them or none.
    QSet<int> chosen;
    // Each digit is a number by itself, so "13" and "1 3" both choose 1 and 3, and a repeated
    // digit changes nothing. Any other character, or a digit beyond the options, makes the whole
    // answer wrong; the right numbers are already in the verdict by then.
    for (const QChar c : std::as_const(verdict.typed)) {
        if (c.isSpace() || c == u',' || c == u'，')
            continue;
        const int number = c.digitValue();
        if (number < 1 || number > m_options.size())
            return;
        chosen.insert(number);
    }
    // With 2 and 5 right, "52" passes, while "2" and "256" do not. The check for an empty choice
    // keeps a blank answer from matching when no option belongs to the key.
    verdict.right = !chosen.isEmpty() && chosen == right;
}

void DrillSession::chooseOptions()
{
    m_options.clear();
    const QChar key = split::RootFile::keyOfCard(m_current);
    if (m_deck.kind != Deck::Kind::KeyRoots || key.isNull())
        return;
    QStringList own;
    QStringList others;
    for (const split::KeyRoot &root : roots().roots(m_is86))
        (root.key == key ? own : others).append(root.root);
    // Two or three of the key's roots, the rest from other keys, all in a fresh order.
    const auto shuffle = [this](QStringList &list) {
        // A Fisher-Yates shuffle: the bound i + 1 lets an item stay where it is, which keeps every
        // order equally likely.
        for (qsizetype i = list.size() - 1; i > 0; --i)
            list.swapItemsAt(i, qsizetype(m_random.bounded(quint32(i + 1))));
    };
    shuffle(own);
    shuffle(others);
    // bounded(2) gives 0 or 1, hence two or three roots; a key with a single root offers just that
    // one.
    const qsizetype rightCount = std::min<qsizetype>(
        own.size(), 2 + qsizetype(m_random.bounded(quint32(mostRightOptions - 1))));
    m_options = own.mid(0, rightCount);
    for (const QString &other : std::as_const(others)) {
        if (m_options.size() >= optionCount)
            break;
        // A root drawn alike on two keys would be right and wrong at once.
        if (!own.contains(other) && !m_options.contains(other))
            m_options.append(other);
    }
    // Without this second shuffle the key's own roots would always hold the first numbers.
    shuffle(m_options);
}

// The options are built from m_current, so the card has to be chosen first.
void DrillSession::advance()
{
    advanceCard();
    chooseOptions();
}

void DrillSession::advanceCard()
{
    // If no card is found below, m_current stays empty, and that is what finished() tests.
    m_current.clear();
    m_currentIsRetry = false;
    m_currentAfterSkip = false;
    m_currentReturns = 0;
    // A missed card whose turn has come goes first; so do all of them once no new card is left.
    const bool newLeft = shownCount() < m_cardCount;
    QString next;
    if (newLeft) {
        // Cards already shown are left out, so a card the schedule still offers is not dealt a
        // second time as a new one.
        QSet<QString> exclude = m_shown;
        for (const Pending &pending : std::as_const(m_pending))
            exclude.insert(pending.character);
        next = m_schedule.nextCard(m_deck, m_is86, now(), exclude);
    }
    // With no new card left, the front card returns even before its gap is over; otherwise the
    // session would end with misses still waiting.
    if (!m_pending.isEmpty() && (m_pending.front().dueAfter <= m_answers || next.isEmpty())) {
        const Pending pending = m_pending.takeFirst();
        m_current = pending.character;
        m_currentIsRetry = true;
        m_currentAfterSkip = pending.skipped;
        m_currentReturns = pending.returns;
        return;
    }
    // Only first showings enter m_shown, so returns do not use up the session's card count.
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
        // Wrong answers that were typed count towards the median, though only right ones can be
        // among the slowest.
        if (!first.skipped)
            times.append(first.millis);
    }
    if (summary.cards > 0)
        summary.accuracy = double(summary.right) / summary.cards;
    if (!times.isEmpty()) {
        std::sort(times.begin(), times.end());
        const qsizetype middle = times.size() / 2;
        // Times of 1000, 2000, 4000 and 9000 give (2000 + 4000) / 2 = 3000; an odd count takes the
        // middle one.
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

// The kind has to be carried over, since it decides how a card is shown and judged. The deck is
// empty when nothing was missed.
Deck DrillSession::missedDeck() const
{
    return { QStringLiteral("missed"), m_deck.title, summary().missed, m_deck.kind };
}

} // namespace practice
