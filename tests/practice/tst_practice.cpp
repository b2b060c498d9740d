// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The practice engine: the scheduler's intervals over a faked clock, the choice of the next
// card, the day counts, the merge of two schedules, the decks of each version and the drill
// session's verdicts and summary.
#include "practice/Deck.h"
#include "practice/DrillSession.h"
#include "practice/Schedule.h"
#include "practice/Scheduler.h"

#include "DatasetFixture.h"

#include "model/KZORModel.h"
#include "split/RootFile.h"
#include "split/SplitFile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest/QtTest>

using namespace practice;

namespace {

// Falls on 1772355600000 ms since the epoch, the review time written into the JSON of
// fromJson_readsAsFarAsValid_data. In UTC, addDays moves by exactly 24 hours, so no daylight
// saving change of the machine running the tests can shift a due time.
const QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

// Builds a deck without a model, so a test can fix the card order itself. The kind is left to its
// default, which makes this a deck of plain characters.
Deck deckOf(const QStringList &characters)
{
    return { QStringLiteral("test"), QStringLiteral("test"), characters };
}

// The order is kept, because the tests compare it with deckIds() and then reach decks by index.
QStringList idsOf(const QList<Deck> &decks)
{
    QStringList ids;
    for (const Deck &deck : decks)
        ids.append(deck.id);
    return ids;
}

// A clock that a test moves by hand.
struct FakeClock
{
    // Moving this between two answers changes the time that the session stamps on the next review.
    QDateTime now = start;
    DrillSession::Clock clock()
    {
        // The lambda captures the address of this object, not the time. Later changes to now are
        // therefore seen, but the FakeClock has to outlive the session that holds the lambda.
        return [this] { return now; };
    }
};

} // namespace

// QtTest runs the private slots one by one. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. Each test builds its own schedule and, where it
// needs a model, its own bundle, so the tests don't depend on one another's order.
class tst_Practice : public QObject
{
    Q_OBJECT

private slots:
    void scheduler_intervalsOverReviews_data();
    void scheduler_intervalsOverReviews();
    void scheduler_gradeFromTime_data();
    void scheduler_gradeFromTime();

    void nextCard_overdueThenNewThenSoonest();
    void counts_dueNewKnown();
    void record_textOfSeveralCharacters_changesNothing();
    void dailyStats_sumsDevicesPerDay();
    void merge_keepsEveryReviewEitherWayRound();
    void fromJson_readsAsFarAsValid_data();
    void fromJson_readsAsFarAsValid();
    void fromJson_unsortedAndRepeated_keepsTheLaterReview();

    void decks_ofEachVersion();
    void decks_favoritesKeepSingleKnownCharacters();
    void decks_emptyModel();

    void drill_rightMovesOn();
    void drill_wrongReturnsLater();
    void drill_slowAndQuickAnswers();
    void drill_skipShowsTheAnswer();
    void drill_shorterCodeHint_data();
    void drill_shorterCodeHint();
    void drill_summaryAndMissedAgain();
    void drill_medianOfTypedFirstAnswers_data();
    void drill_medianOfTypedFirstAnswers();
    void drill_deckSmallerThanCount();

    void rootDrill_keyOfTheRoot_data();
    void rootDrill_keyOfTheRoot();
    void keyDrill_numbersOfTheKeysOwnRoots_data();
    void keyDrill_numbersOfTheKeysOwnRoots();
    void keyDrill_optionsHoldSomeOfTheKeysRoots();
    void drill_splitHintAfterAMiss_data();
    void drill_splitHintAfterAMiss();
};

// The easiness is held in hundredths and starts at 250. The first two right answers give 1 and 6
// days. From the third on, the last interval is multiplied by the factor as it stood before this
// answer, and rounded. The easiness column holds the value after the last review.
void tst_Practice::scheduler_intervalsOverReviews_data()
{
    // Each answer: "r<ms>" right in so many milliseconds, "w" wrong, "s" skipped. Each review
    // happens on the day the card falls due.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QList<int>>("intervals");
    QTest::addColumn<int>("easiness");
    QTest::addColumn<int>("lapses");

    // Each quick answer adds 10 to the factor: 250, 260, 270, 280, 290. The third interval is 6 ×
    // 2.70 = 16.2, so 16; the fourth is 16 × 2.80 = 44.8, so 45.
    QTest::addRow("quick answers") << QStringList { "r800", "r800", "r800", "r800" }
                                   << QList<int> { 1, 6, 16, 45 } << 290 << 0;
    // The factor stays at 2.50: 6 × 2.5 = 15, then 15 × 2.5 = 37.5, which rounds up to 38.
    QTest::addRow("hesitant answers keep the factor")
        << QStringList { "r5000", "r5000", "r5000", "r5000" } << QList<int> { 1, 6, 15, 38 } << 250
        << 0;
    // Each slow answer takes 14 off: 250, 236, 222, 208. The third interval uses 2.22: 6 × 2.22 =
    // 13.32, so 13.
    QTest::addRow("slow answers lower the factor")
        << QStringList { "r10000", "r10000", "r10000" } << QList<int> { 1, 6, 13 } << 208 << 0;
    // The miss resets the run of right answers, so 1 and 6 days come round again. The factor still
    // rises by 10 for each of the four right answers, from 250 to 290.
    QTest::addRow("a miss starts over, factor kept")
        << QStringList { "r800", "r800", "w", "r800", "r800" } << QList<int> { 1, 6, 1, 1, 6 }
        << 290 << 1;
    // The skip gives an interval of 1 and adds a lapse, as "w" would. The two right answers around
    // it bring the factor to 270.
    QTest::addRow("a skip is a miss")
        << QStringList { "r800", "s", "r800" } << QList<int> { 1, 1, 1 } << 270 << 1;
    // After eight slow answers the factor is 138. The ninth would make it 124, but it stops at
    // 130. The tenth interval shows the floor in use: 327 × 1.30 = 425.1, so 425.
    QTest::addRow("factor floor") << QStringList { "r9000", "r9000", "r9000", "r9000", "r9000",
        "r9000", "r9000", "r9000", "r9000", "r9000" }
                                  << QList<int> { 1, 6, 13, 27, 52, 94, 156, 237, 327, 425 } << 130
                                  << 0;
}

void tst_Practice::scheduler_intervalsOverReviews()
{
    QFETCH(QStringList, answers);
    QFETCH(QList<int>, intervals);
    QFETCH(int, easiness);
    QFETCH(int, lapses);

    Schedule schedule;
    // Moves on to each card's due time at the end of the loop, so that no review is early or late
    // and the intervals depend on the answers alone.
    QDateTime now = start;
    QList<int> seen;
    CardState card;
    for (const QString &answer : answers) {
        // A skip has its own call. For "w" the text after the first letter is empty and reads as 0
        // ms, which does no harm because a wrong answer is graded without regard to its time.
        if (answer == u"s")
            card = schedule.recordSkip(true, u"好", now);
        else
            card = schedule.record(
                true, u"好", answer.startsWith(u'r'), answer.mid(1).toLongLong(), now);
        // The returned card has to equal the stored one, since the checks below look only at the
        // returned copy.
        QCOMPARE(schedule.card(true, u"好"), card);
        QCOMPARE(card.lastReview, now.toMSecsSinceEpoch());
        // The rule behind every due time: the moment of the review plus whole days, not the start
        // of some later day.
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(card.due, Qt::UTC), now.addDays(card.interval));
        seen.append(card.interval);
        now = QDateTime::fromMSecsSinceEpoch(card.due, Qt::UTC);
    }
    QCOMPARE(seen, intervals);
    QCOMPARE(card.easiness, easiness);
    QCOMPARE(card.lapses, lapses);
    // The other version's card is untouched.
    QVERIFY(schedule.card(false, u"好").isNew());
}

// Each limit is tested on the limit itself and one millisecond beyond it, as both limits belong to
// the faster grade.
void tst_Practice::scheduler_gradeFromTime_data()
{
    QTest::addColumn<bool>("correct");
    QTest::addColumn<qint64>("millis");
    QTest::addColumn<int>("grade");
    QTest::addRow("quick") << true << qint64(0) << 5;
    QTest::addRow("quick limit") << true << Scheduler::quickMillis << 5;
    QTest::addRow("hesitant") << true << Scheduler::quickMillis + 1 << 4;
    QTest::addRow("hesitant limit") << true << Scheduler::hesitantMillis << 4;
    QTest::addRow("slow") << true << Scheduler::hesitantMillis + 1 << 3;
    // Speed earns nothing for a wrong answer: 100 ms and 60000 ms both give 1.
    QTest::addRow("wrong and quick") << false << qint64(100) << 1;
    QTest::addRow("wrong and slow") << false << qint64(60000) << 1;
}

void tst_Practice::scheduler_gradeFromTime()
{
    QFETCH(bool, correct);
    QFETCH(qint64, millis);
    QFETCH(int, grade);
    QCOMPARE(Scheduler::grade(correct, millis), grade);
}

void tst_Practice::nextCard_overdueThenNewThenSoonest()
{
    Schedule schedule;
    // The order matters for the checks below: new cards are taken in this order, and 经 stands
    // before 好 for the tie.
    const Deck deck = deckOf({ "一", "地", "经", "好", "人" });
    // 地 due in one day, 好 in six (reviewed twice), 人 reviewed a day later than 地.
    schedule.record(true, u"地", true, 500, start);
    // Due again exactly at start, so the next review counts as the second right answer and puts 好
    // six days off.
    schedule.record(true, u"好", true, 500, start.addDays(-1));
    schedule.record(true, u"好", true, 500, start);
    // Due at start plus two days, the very moment used as "later" below.
    schedule.record(true, u"人", true, 500, start.addDays(1));

    // Nothing due yet: new cards in deck order.
    QCOMPARE(schedule.nextCard(deck, true, start), "一");
    // 地 comes next in the deck but is passed over: it is no longer new, and it isn't due until
    // tomorrow.
    QCOMPARE(schedule.nextCard(deck, true, start, { "一" }), "经");
    // Two days on, 地 (due a day ago) is more overdue than 人 (due today).
    const QDateTime later = start.addDays(2);
    // Due cards go before new ones, so 地 is chosen although 一 stands first in the deck and has yet
    // to be seen.
    QCOMPARE(schedule.nextCard(deck, true, later), "地");
    // 人 falls due at exactly this moment and is already taken, so the due limit is inclusive.
    QCOMPARE(schedule.nextCard(deck, true, later, { "地" }), "人");
    // With both due cards left out, the choice falls back to the first new card. 好 isn't due for
    // another four days.
    QCOMPARE(schedule.nextCard(deck, true, later, { "地", "人" }), "一");
    // Every new card left out and none due: the one falling due soonest.
    QCOMPARE(schedule.nextCard(deck, true, start, { "一", "经" }), "地");
    // Waiting isn't forced on the learner: a card six days early is still handed out when nothing
    // else is left.
    QCOMPARE(schedule.nextCard(deck, true, start, { "一", "经", "地", "人" }), "好");
    // An empty text means that no card is left, which a caller has to tell apart from a card.
    QCOMPARE(schedule.nextCard(deck, true, start, { "一", "经", "地", "好", "人" }), QString());
    // Cards reviewed at the same moment fall due together: the earlier in the deck comes
    // first, though its code point is the larger.
    Schedule tied;
    // 好 is recorded first and has the smaller code point, so neither the order of recording nor
    // the sort order of the characters could give the answer expected below.
    tied.record(true, u"好", true, 500, start);
    tied.record(true, u"经", true, 500, start);
    // Makes sure that there is a tie at all; otherwise the next two checks would prove nothing
    // about deck order.
    QCOMPARE(tied.card(true, u"经").due, tied.card(true, u"好").due);
    QCOMPARE(tied.nextCard(deck, true, later), "经");
    QCOMPARE(tied.nextCard(deck, true, later, { "经" }), "好");
    // The 98 schedule is another one.
    QCOMPARE(schedule.nextCard(deck, false, later), "一");
    // An empty deck gives an empty text even though the schedule itself has due cards.
    QCOMPARE(schedule.nextCard(deckOf({}), true, later), QString());
}

void tst_Practice::counts_dueNewKnown()
{
    // At the end of the setup 一 is known, 地 was missed, 好 was answered once and 经 is new.
    Schedule schedule;
    const Deck deck = deckOf({ "一", "地", "经", "好" });
    QDateTime now = start;
    // 一 answered quickly on each due day until its interval reaches three weeks.
    while (schedule.card(true, u"一").interval < Scheduler::knownInterval) {
        // Quick answers give intervals of 1, 6, 16 and 45 days. The loop stops after the fourth,
        // the first to reach three weeks.
        schedule.record(true, u"一", true, 500, now);
        // Ends at the due time of the last review, 1 + 6 + 16 + 45 = 68 days after start. The due
        // count further down relies on that.
        now = QDateTime::fromMSecsSinceEpoch(schedule.card(true, u"一").due, Qt::UTC);
    }
    schedule.record(true, u"地", false, 500, start);
    schedule.record(true, u"好", true, 500, start);

    // Being known depends on the interval alone: 好 was answered right but stands at one day, so
    // only 一 counts.
    QCOMPARE(schedule.knownCount(deck, true), 1);
    QCOMPARE(schedule.knownCount(deck, false), 0);
    QCOMPARE(schedule.newCount(deck, true), 1);
    // The new card 经 isn't counted as due, and the three reviewed cards all fall due later.
    QCOMPARE(schedule.dueCount(deck, true, start), 0);
    // 地 and 好 both have an interval of one day and are due at this very moment; the miss of 地
    // doesn't bring it back sooner.
    QCOMPARE(schedule.dueCount(deck, true, start.addDays(1)), 2);
    // 一 joins the other two, as now is exactly its due time.
    QCOMPARE(schedule.dueCount(deck, true, now), 3);
    QCOMPARE(schedule.dueCount(deck, false, now), 0);
    // A character outside the deck is not counted.
    QCOMPARE(schedule.dueCount(deckOf({ "经" }), true, now), 0);
}

void tst_Practice::record_textOfSeveralCharacters_changesNothing()
{
    Schedule schedule;
    // A card belongs to one code point. Two characters, an empty text and two letters are each
    // ignored without an error, whether answered or skipped.
    schedule.record(true, u"中国", true, 500, start);
    schedule.record(true, u"", true, 500, start);
    schedule.recordSkip(true, u"ab", start);
    QCOMPARE(schedule.cardCount(true), 0);
    // A day without reviews still has its entry, so front() is valid here. The ignored calls must
    // not have raised the day's count either.
    QCOMPARE(schedule.dailyStats(true, start.date(), start.date()).front().reviews, 0);
    // A character beyond the Basic Multilingual Plane is one character.
    schedule.record(true, u"𠀀", true, 500, start);
    // 𠀀 takes two UTF-16 units in a QString, so a test for size() == 1 would turn it away.
    QCOMPARE(schedule.reviewedCharacters(true), QStringList { "𠀀" });
}

void tst_Practice::dailyStats_sumsDevicesPerDay()
{
    // The name identifies the device, and the day counts are kept under it. Two schedules that are
    // to be merged need different names.
    Schedule laptop(QStringLiteral("laptop"));
    laptop.record(true, u"一", true, 500, start);
    laptop.record(true, u"地", false, 500, start.addSecs(60));
    laptop.record(true, u"经", true, 500, start.addDays(2));
    // Belongs to the 98 version and must not show up in the 86 counts.
    laptop.record(false, u"好", true, 500, start);
    Schedule desktop(QStringLiteral("desktop"));
    // Falls on the same day as two of the laptop's reviews, so the merged day adds up both
    // devices: 2 + 1 reviews, 1 + 1 of them right.
    desktop.record(true, u"好", true, 500, start.addSecs(120));

    laptop.merge(desktop);
    // Both ends of the range are included, so these bounds give four days.
    const QList<DayStats> days = laptop.dailyStats(true, start.date(), start.date().addDays(3));
    // Each entry holds the date, the reviews and the right ones. Days without a review appear with
    // zeros instead of being left out, so a caller gets an unbroken row of days.
    const QList<DayStats> expected { { start.date(), 3, 2 }, { start.date().addDays(1), 0, 0 },
        { start.date().addDays(2), 1, 1 }, { start.date().addDays(3), 0, 0 } };
    QCOMPARE(days, expected);
    QCOMPARE(laptop.dailyStats(false, start.date(), start.date()).front(),
        (DayStats { start.date(), 1, 1 }));
    // A range that ends before it starts gives an empty list, so front() must not be called on its
    // result.
    QVERIFY(laptop.dailyStats(true, start.date(), start.date().addDays(-1)).isEmpty());
    // Merging again counts nothing twice.
    laptop.merge(desktop);
    // Counts are kept per device, so a second merge finds the desktop's numbers already there and
    // doesn't add them again.
    QCOMPARE(laptop.dailyStats(true, start.date(), start.date().addDays(3)), expected);
}

void tst_Practice::merge_keepsEveryReviewEitherWayRound()
{
    Schedule a(QStringLiteral("a"));
    Schedule b(QStringLiteral("b"));
    a.record(true, u"一", true, 500, start);
    a.record(true, u"地", true, 500, start);
    b.record(true, u"地", false, 500, start.addSecs(30)); // later: b's 地 wins
    b.record(true, u"经", true, 9000, start);
    b.record(false, u"一", true, 500, start);

    // Merging changes the object it is called on. Working on copies keeps a and b as they were for
    // the comparisons below.
    Schedule ab = a;
    ab.merge(b);
    Schedule ba = b;
    ba.merge(a);
    QVERIFY(ab == ba);
    QCOMPARE(ab.toJson().value("cards"), ba.toJson().value("cards"));
    // A card that only one side has is taken over as it is; for 地, reviewed on both sides, the
    // later review wins whole. That b's answer was wrong makes no difference.
    QCOMPARE(ab.card(true, u"一"), a.card(true, u"一"));
    QCOMPARE(ab.card(true, u"地"), b.card(true, u"地"));
    QCOMPARE(ab.card(true, u"经"), b.card(true, u"经"));
    QCOMPARE(ab.card(false, u"一"), b.card(false, u"一"));
    // Only one review of 地 survives as the card, yet both count for the day: a has 2 reviews and 2
    // right, b has 2 and 1, which gives 4 and 3. The 98 review of 一 stays out.
    QCOMPARE(
        ab.dailyStats(true, start.date(), start.date()).front(), (DayStats { start.date(), 4, 3 }));

    // Merging the same data once more must change nothing, so that devices can exchange their
    // schedules as often as they like.
    Schedule again = ab;
    again.merge(a);
    again.merge(b);
    QVERIFY(again == ab);
}

void tst_Practice::fromJson_readsAsFarAsValid_data()
{
    // The skipped column counts entries that were reached but couldn't be read. A part of the
    // wrong shape is passed over whole and adds nothing to it.
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<QStringList>("cards86");
    QTest::addColumn<int>("reviewsOnFirstDay");
    QTest::addColumn<int>("skipped");

    // The fields of an entry are the character, the last review in milliseconds, the interval in
    // days, the easiness, the repetitions and the lapses. This one is what a single quick answer
    // at start leaves behind. The due time isn't stored.
    const QString good = QStringLiteral("好 1772355600000 1 260 1 0;");
    // Day counts nest by device, version and date; the pair at the end is the reviews and the
    // right ones, here 2 and 1.
    const QJsonObject goodDays { { "dev",
        QJsonObject { { "86", QJsonObject { { "2026-03-01", QJsonArray { 2, 1 } } } } } } };

    QTest::addRow("whole") << QJsonObject { { "format", 1 },
        { "cards", QJsonObject { { "86", good } } }, { "days", goodDays } }
                           << QStringList { "好" } << 2 << 0;
    // A format number higher than today's is no reason to refuse the file. The unknown version
    // "99" and the unknown key are passed over and don't count as skipped.
    QTest::addRow("newer format with more keys") << QJsonObject { { "format", 7 },
        { "cards", QJsonObject { { "86", good }, { "99", good } } }, { "days", goodDays },
        { "future", "whatever" } } << QStringList { "好" }
                                                 << 2 << 0;
    QTest::addRow("older file without format")
        << QJsonObject { { "cards", QJsonObject { { "86", good } } } } << QStringList { "好" } << 0
        << 0;
    // Nine entries fail: two characters, a number short, a number too many, a letter for a number,
    // a review time of zero, a negative number, a doubled space, a trailing space and a number too
    // large for 64 bits. The empty entry between two semicolons isn't counted, and the last entry
    // needs no semicolon.
    QTest::addRow("bad lines left out") << QJsonObject { { "cards",
        QJsonObject { { "86",
            QString(good
                + "中国 1 2 3 4 5;一 1 2 3 4;地 1 2 3 4 5 6;经 a 2 3 4 5;"
                  "人 0 2 3 4 5;汉 1 2 -3 4 5;键  1 2 3 4 5;火 1 2 3 4 5 ;"
                  "水 99999999999999999999 1 2 3 4;;𠀀 1 2 3 4 5") } } } }
                                        << QStringList { "好", "𠀀" } << 0 << 9;
    QTest::addRow("cards not a text")
        << QJsonObject { { "cards", QJsonObject { { "86", QJsonArray { good } } } } }
        << QStringList {} << 0 << 0;
    // Five days fail: more right than reviewed, a single number, a name that is no date, a text in
    // place of the pair and a fraction. The good first day is still read, so one bad entry doesn't
    // cost the others.
    QTest::addRow("bad day counts left out") << QJsonObject { { "days",
        QJsonObject { { "dev",
            QJsonObject { { "86",
                QJsonObject { { "2026-03-01", QJsonArray { 2, 1 } },
                    { "2026-03-02", QJsonArray { 1, 2 } }, { "2026-03-03", QJsonArray { 1 } },
                    { "yesterday", QJsonArray { 1, 1 } }, { "2026-03-04", "3" },
                    { "2026-03-05", QJsonArray { 1.5, 1 } } } } } } } } }
                                             << QStringList {} << 2 << 5;
    QTest::addRow("wrong shapes") << QJsonObject { { "cards", "好" }, { "days", QJsonArray { 1 } } }
                                  << QStringList {} << 0 << 0;
}

void tst_Practice::fromJson_readsAsFarAsValid()
{
    QFETCH(QJsonObject, object);
    QFETCH(QStringList, cards86);
    QFETCH(int, reviewsOnFirstDay);
    QFETCH(int, skipped);

    int left = 0;
    // The second argument receives the number of entries left out. It is optional: the round trip
    // at the end and the next test do without it.
    const Schedule schedule = Schedule::fromJson(object, &left);
    QStringList characters = schedule.reviewedCharacters(true);
    // Both lists are sorted because the schedule gives its characters in its own order, not in
    // that of the file.
    characters.sort();
    cards86.sort();
    QCOMPARE(characters, cards86);
    QCOMPARE(left, skipped);
    QCOMPARE(schedule.dailyStats(true, QDate(2026, 3, 1), QDate(2026, 3, 1)).front().reviews,
        reviewsOnFirstDay);
    // What was read survives a round trip whole.
    QVERIFY(Schedule::fromJson(schedule.toJson()) == schedule);
}

void tst_Practice::fromJson_unsortedAndRepeated_keepsTheLaterReview()
{
    // As a hand edit might leave it: out of order, 好 twice.
    const QJsonObject object { { "cards",
        QJsonObject {
            { "86", "键 100 6 250 2 0;好 300 1 260 1 0;一 50 1 250 1 0;好 200 6 270 2 0;" } } } };
    // The later review of 好 stands before the earlier one in the text, so a reader that let the
    // last entry win would keep the wrong one.
    const Schedule schedule = Schedule::fromJson(object);
    QCOMPARE(schedule.cardCount(true), 3);
    QCOMPARE(schedule.card(true, u"好").lastReview, 300);
    // The entry is kept whole: the interval is the 1 of the later review, not the 6 of the
    // earlier.
    QCOMPARE(schedule.card(true, u"好").interval, 1);
    // Derived on reading from the last review and the interval, so the two can't disagree with a
    // stored due time.
    QCOMPARE(schedule.card(true, u"好").due, 300 + Scheduler::dayMillis);
    // Writing puts the cards in code point order, with one entry per character, whatever order
    // they were read in.
    QCOMPARE(schedule.toJson().value("cards").toObject().value("86").toString(),
        "一 50 1 250 1 0;好 300 1 260 1 0;键 100 6 250 2 0;");
    // Each is due by its own interval.
    const Deck deck = deckOf({ "键", "好", "一" });
    const QDateTime twoDays = QDateTime::fromMSecsSinceEpoch(2 * Scheduler::dayMillis, Qt::UTC);
    // By then 一 is due at one day plus 50 ms and 好 at one day plus 300 ms. 键 has an interval of
    // six days and isn't due.
    QCOMPARE(schedule.dueCount(deck, true, twoDays), 2);
    // 一 stands last in the deck but fell due 250 ms before 好, so the due time goes before deck
    // order.
    QCOMPARE(schedule.nextCard(deck, true, twoDays), "一");
}

void tst_Practice::decks_ofEachVersion()
{
    // The bundle has to come before the model: KZORModel is given no path, and has finished
    // loading by the time its constructor returns.
    PracticeBundle bundle;
    const KZORModel model;
    QVERIFY(model.isLoaded());

    const QList<Deck> decks86 = decks(model, true, {});
    QCOMPARE(idsOf(decks86), deckIds());
    // The ids are written out in full besides the comparison with deckIds(), since both functions
    // could change together. The indexes used below rest on this order.
    QCOMPARE(idsOf(decks86),
        (QStringList { "level1", "level2", "level3", "level4", "top500", "top1500", "top3500",
            "favorites", "roots", "keyroots" }));
    QCOMPARE(decks86[0].title, "一级简码");
    QCOMPARE(decks86[0].characters, (QStringList { "一", "地", "经", "人" }));
    QCOMPARE(decks86[1].title, "二级简码");
    // The level decks overlap: 地 and 经 are in the first as well, because a character belongs to
    // each level at which it has a code.
    QCOMPARE(decks86[1].characters, (QStringList { "地", "经", "好", "汉" }));
    QCOMPARE(decks86[2].characters, (QStringList { "地", "好", "汉" }));
    QCOMPARE(decks86[3].title, "四级编码");
    QCOMPARE(decks86[3].characters, (QStringList { "一", "经", "人", "键", "𠀀" }));
    // The frequency order, phrases left out, cut at the deck's size.
    QCOMPARE(decks86[4].title, "常用500字");
    QCOMPARE(
        decks86[4].characters, (QStringList { "一", "地", "经", "好", "人", "键", "𠀀", "汉" }));
    // The test dataset has only eight characters in this version, fewer than the smallest size, so
    // the decks of 500 and 3500 come out alike.
    QCOMPARE(decks86[6].characters, decks86[4].characters);
    QCOMPARE(decks86[7].title, "收藏");
    QVERIFY(decks86[7].characters.isEmpty());

    const QList<Deck> decks98 = decks(model, false, {});
    QCOMPARE(decks98[0].characters, (QStringList { "一", "地" }));
    QCOMPARE(decks98[4].characters, (QStringList { "一", "地", "好", "键" }));

    // deck() gives the same deck as the list does, looked up by id. An unknown or empty id gives a
    // result that tests false, so a caller with an id from outside has to check before using it.
    QCOMPARE(deck(model, true, "level2", {})->characters, decks86[1].characters);
    QCOMPARE(deck(model, false, "top3500", {})->characters, decks98[6].characters);
    QVERIFY(!deck(model, true, "level5", {}));
    QVERIFY(!deck(model, true, "", {}));
}

void tst_Practice::decks_favoritesKeepSingleKnownCharacters()
{
    PracticeBundle bundle;
    const KZORModel model;
    // The phrase, the unknown 火, the second 键 and the empty text are dropped. The others keep the
    // user's order, not that of frequency.
    const QStringList favorites { "键", "中国", "汉", "火", "键", "好", "" };
    QCOMPARE(
        deck(model, true, "favorites", favorites)->characters, (QStringList { "键", "汉", "好" }));
    // The 98 version lacks 汉.
    QCOMPARE(decks(model, false, favorites)[7].characters, (QStringList { "键", "好" }));
}

void tst_Practice::decks_emptyModel()
{
    BundleFixture bundle; // no dataset at all
    KZORModel::setMessageOutput(stderr);
    const KZORModel model;
    QVERIFY(!model.isLoaded());
    // The ids still match deckIds(), so a caller can list the decks without a dataset. The
    // favorite 好 is dropped too, as the model doesn't know it.
    const QList<Deck> all = decks(model, true, { "好" });
    QCOMPARE(idsOf(all), deckIds());
    for (const Deck &deck : all)
        QVERIFY2(deck.characters.isEmpty(), qPrintable(deck.id));
}

void tst_Practice::drill_rightMovesOn()
{
    PracticeBundle bundle;
    const KZORModel model;
    Schedule schedule;
    FakeClock clock;
    // The session takes three cards from a deck of eight and records its first answers straight
    // into the schedule it was given, which the checks at the end read.
    DrillSession session(model, schedule, *deck(model, true, "top500", {}), true, 3, clock.clock());
    QCOMPARE(session.current(), "一");
    // The card on screen counts as shown before it has been answered.
    QCOMPARE(session.shownCount(), 1);

    // Any of the codes, in either case, with spaces around.
    Verdict verdict = session.answer(" GGLL ", 900);
    QVERIFY(verdict.right);
    QCOMPARE(verdict.character, "一");
    // The codes come shortest first and in upper case. Other tests rely on that order when they
    // take the last one as the full code.
    QCOMPARE(verdict.codes, (QStringList { "G", "GGLL" }));
    QCOMPARE(session.current(), "地");
    verdict = session.answer("fbn", 900);
    QVERIFY(verdict.right);
    QVERIFY(!verdict.slow);
    QCOMPARE(session.current(), "经");
    // Set before the third answer, so 经 alone gets a review time 40 seconds after start.
    clock.now = start.addSecs(40);
    QVERIFY(session.answer("x", 900).right);
    QVERIFY(session.finished());
    QCOMPARE(session.current(), QString());
    // Nothing more is judged.
    QCOMPARE(session.answer("g", 100).character, QString());

    // Still three: the answer given after the end left no trace in the schedule.
    QCOMPARE(schedule.cardCount(true), 3);
    QCOMPARE(schedule.card(true, u"经").lastReview, clock.now.toMSecsSinceEpoch());
    QCOMPARE(schedule.card(true, u"一").interval, 1);
    QCOMPARE(schedule.cardCount(false), 0);
}

void tst_Practice::drill_wrongReturnsLater()
{
    PracticeBundle bundle;
    const KZORModel model;
    Schedule schedule;
    // No clock is passed here, so the session falls back on its default; nothing in this test
    // compares a review time.
    DrillSession session(model, schedule, *deck(model, true, "top500", {}), true, 5);
    QCOMPARE(session.current(), "一");
    Verdict verdict = session.answer("gg", 1200);
    QVERIFY(!verdict.right);
    QVERIFY(!verdict.skipped);
    QCOMPARE(verdict.typed, "gg");
    QCOMPARE(verdict.fullCode, "GGLL");
    QCOMPARE(verdict.keys, (QStringList { "G", "G", "L", "L" }));
    // The miss is recorded at once, at the first answer, and not when the card comes back.
    QCOMPARE(schedule.card(true, u"一").lapses, 1);
    QCOMPARE(session.pendingReturns(), 1);

    // Three other cards, then 一 again; its return is practice only.
    QStringList order;
    // Notes the card before answering, since answer() moves the session on to the next one.
    const auto answerRight = [&] {
        order.append(session.current());
        const QString code = model.record(session.current(), true)->codes().back();
        QVERIFY(session.answer(code, 500).right);
    };
    for (int i = 0; i < 3; ++i)
        answerRight();
    QCOMPARE(order, (QStringList { "地", "经", "好" }));
    QCOMPARE(session.current(), "一");
    QVERIFY(session.isRetry());
    QVERIFY(!session.isRetryAfterSkip());
    // Counts the miss of 一 and the three right answers after it.
    QCOMPARE(session.answerCount(), 4);
    QCOMPARE(session.pendingReturns(), 0);
    // Taken just before the return is answered, to show that the right answer then leaves
    // interval, factor and lapses alone.
    const CardState before = schedule.card(true, u"一");
    verdict = session.answer("g", 500);
    QVERIFY(verdict.right);
    QVERIFY(verdict.retry);
    QCOMPARE(schedule.card(true, u"一"), before);
    QVERIFY(!session.isRetry());
    // The last new card, then the session ends.
    answerRight();
    QVERIFY(session.finished());
    // The returns aren't counted as cards, and a right return doesn't take the miss back: 一 stays
    // in the missed list and only 4 of 5 are right.
    QCOMPARE(session.summary().cards, 5);
    QCOMPARE(session.summary().right, 4);
    QCOMPARE(session.summary().missed, QStringList { "一" });
}

void tst_Practice::drill_slowAndQuickAnswers()
{
    PracticeBundle bundle;
    const KZORModel model;
    Schedule schedule;
    DrillSession session(model, schedule, *deck(model, true, "top500", {}), true, 3);
    QVERIFY(!session.answer("g", Scheduler::quickMillis).slow);
    QVERIFY(session.answer("f", Scheduler::quickMillis + 1).slow);
    QVERIFY(session.answer("x", 20000).slow);
    // Slow answers still move the card on, with a smaller factor.
    QCOMPARE(schedule.card(true, u"一").easiness, 260);
    // The slow flag and the grade have different limits. 地 was told as slow but graded 4, which
    // leaves 250 unchanged; only 经, past the hesitant limit as well, loses 14.
    QCOMPARE(schedule.card(true, u"地").easiness, 250);
    QCOMPARE(schedule.card(true, u"经").easiness, 236);
    QCOMPARE(schedule.card(true, u"经").repetitions, 1);
}

void tst_Practice::drill_skipShowsTheAnswer()
{
    PracticeBundle bundle;
    const KZORModel model;
    Schedule schedule;
    DrillSession session(model, schedule, *deck(model, true, "level4", {}), true, 1);
    QCOMPARE(session.current(), "一");
    const Verdict verdict = session.skip(4000);
    QVERIFY(verdict.skipped);
    QVERIFY(!verdict.right);
    QCOMPARE(verdict.fullCode, "GGLL");
    // The shorter code is offered after a skip too, although nothing was typed to compare it with.
    QCOMPARE(verdict.shorterCode, "G");
    QCOMPARE(schedule.card(true, u"一").lapses, 1);
    QCOMPARE(schedule.card(true, u"一").repetitions, 0);
    // The one card returns until it is typed, told as skipped.
    QCOMPARE(session.current(), "一");
    // With a count of 1 there are no other cards to place in between, so the return comes at once.
    QVERIFY(session.isRetryAfterSkip());
    // Skipping a return brings it back once more, so the session can end only after the card has
    // been typed right.
    QVERIFY(session.skip().skipped);
    QVERIFY(session.answer("ggll", 800).right);
    QVERIFY(session.finished());
    const SessionSummary summary = session.summary();
    QCOMPARE(summary.cards, 1);
    // The first answer decides: typing the code on the return doesn't turn the skip into a right
    // card.
    QCOMPARE(summary.right, 0);
    QCOMPARE(summary.medianMillis, qint64(0)); // a skip has no typing time
    QCOMPARE(summary.missed, QStringList { "一" });
}

void tst_Practice::drill_shorterCodeHint_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("shorterCode");
    QTest::addColumn<QString>("shorterLevel");
    // The hint is the shortest code, not the next shorter one: after "xcag" it is X, although XC
    // exists too.
    QTest::addRow("full code, first-level code exists") << "经"
                                                        << "xcag" << true << "X"
                                                        << "一级简码";
    QTest::addRow("second-level code, first-level code exists") << "经"
                                                                << "xc" << true << "X"
                                                                << "一级简码";
    // Without a shorter code both the code and the name of its level are empty.
    QTest::addRow("the shortest") << "经"
                                  << "x" << true << ""
                                  << "";
    QTest::addRow("third-level, second-level exists") << "好"
                                                      << "vbg" << true << "VB"
                                                      << "二级简码";
    QTest::addRow("full code only") << "键"
                                    << "qvfp" << true << ""
                                    << "";
    QTest::addRow("wrong: the shortest is offered") << "汉"
                                                    << "iy" << false << "IC"
                                                    << "二级简码";
    // The full code isn't repeated as a shorter one, so the hint is empty after a miss as well.
    QTest::addRow("wrong, full code only") << "键"
                                           << "qvf" << false << ""
                                           << "";
}

void tst_Practice::drill_shorterCodeHint()
{
    QFETCH(QString, character);
    QFETCH(QString, typed);
    QFETCH(bool, right);
    QFETCH(QString, shorterCode);
    QFETCH(QString, shorterLevel);

    PracticeBundle bundle;
    const KZORModel model;
    Schedule schedule;
    // A deck of one character puts the tested card first, with no reliance on frequency order.
    DrillSession session(model, schedule, deckOf({ character }), true, 1);
    const Verdict verdict = session.answer(typed, 500);
    QCOMPARE(verdict.right, right);
    QCOMPARE(verdict.shorterCode, shorterCode);
    QCOMPARE(verdict.shorterLevel, shorterLevel);
}

void tst_Practice::drill_summaryAndMissedAgain()
{
    PracticeBundle bundle;
    const KZORModel model;
    Schedule schedule;
    FakeClock clock;
    DrillSession session(model, schedule, *deck(model, true, "top500", {}), true, 8, clock.clock());
    // First answers: 一 right 700, 地 wrong 2000, 经 right 9000, 好 skipped, 人 right 4000,
    // 键 right 1500, 𠀀 right 3000, 汉 wrong 500; every return answered right.
    const QHash<QString, std::pair<QString, qint64>> firstAnswers { { "一", { "g", 700 } },
        { "地", { "ff", 2000 } }, { "经", { "xc", 9000 } }, { "好", { "", 0 } },
        { "人", { "w", 4000 } }, { "键", { "qvfp", 1500 } }, { "𠀀", { "gkhh", 3000 } },
        { "汉", { "zz", 500 } } };
    QStringList firsts;
    int steps = 0;
    // The cap keeps a session that never ends from hanging the test. A right run needs 11 steps:
    // eight first answers and three returns.
    while (!session.finished() && ++steps < 40) {
        const QString character = session.current();
        // Returns have to be told apart first. Looked up in the table, 地 would be answered wrong
        // again on each return and the session would never finish.
        if (session.isRetry()) {
            QVERIFY(session.answer(model.record(character, true)->codes().back(), 100).right);
            continue;
        }
        firsts.append(character);
        // An empty code in the table stands for a skip.
        const auto [code, millis] = firstAnswers.value(character);
        if (code.isEmpty())
            session.skip(millis);
        else
            session.answer(code, millis);
    }
    QVERIFY(session.finished());
    QCOMPARE(firsts, (QStringList { "一", "地", "经", "好", "人", "键", "𠀀", "汉" }));

    const SessionSummary summary = session.summary();
    QCOMPARE(summary.cards, 8);
    QCOMPARE(summary.right, 5);
    QCOMPARE(summary.accuracy, 5.0 / 8);
    // Typed times 500 700 1500 2000 3000 4000 9000: the middle one.
    QCOMPARE(summary.medianMillis, qint64(2000));
    // Right answers only, slowest first: 地 with 2000 ms and 汉 with 500 ms were typed but wrong, so
    // they are missing here although the median counts them.
    const QList<SessionSummary::Timed> slowest { { "经", 9000 }, { "人", 4000 }, { "𠀀", 3000 },
        { "键", 1500 }, { "一", 700 } };
    QCOMPARE(summary.slowest, slowest);
    QCOMPARE(summary.missed, (QStringList { "地", "好", "汉" }));
    // Eight reviews although eleven answers were given: the three returns don't enter the day's
    // count.
    QCOMPARE(schedule.dailyStats(true, start.date(), start.date()).front(),
        (DayStats { start.date(), 8, 5 }));

    // Drilling the missed ones again: all three, though none is due.
    const Deck missed = session.missedDeck();
    QCOMPARE(missed.characters, summary.missed);
    DrillSession again(model, schedule, missed, true, int(missed.characters.size()), clock.clock());
    QStringList seen;
    // The limit on seen stops the loop should cards keep coming back.
    while (!again.finished() && seen.size() < 10) {
        seen.append(again.current());
        again.answer(model.record(again.current(), true)->codes().back(), 800);
    }
    // Sorted on both sides, since the test fixes which cards come and not in which order.
    seen.sort();
    QStringList expected = summary.missed;
    expected.sort();
    QCOMPARE(seen, expected);
    QCOMPARE(again.summary().accuracy, 1.0);
}

void tst_Practice::drill_medianOfTypedFirstAnswers_data()
{
    // Each first answer as "right MS", "wrong MS" or "skip".
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<qint64>("median");
    QTest::addRow("one answer") << QStringList { "right 1200" } << qint64(1200);
    // In order the times are 1000, 2000, 3000 and 9000, so the median is (2000 + 3000) / 2 = 2500.
    // Their unsorted order shows that the times are sorted first.
    QTest::addRow("even count, the mean of the middle two")
        << QStringList { "right 9000", "right 1000", "right 3000", "right 2000" } << qint64(2500);
    QTest::addRow("two answers") << QStringList { "right 1200", "right 800" } << qint64(1000);
    // The times counted are 1000, 3000 and 5000. Without the wrong one the median would be 2000.
    QTest::addRow("a skip left out, a wrong answer counted")
        << QStringList { "right 1000", "skip", "wrong 5000", "right 3000" } << qint64(3000);
    QTest::addRow("only skips") << QStringList { "skip", "skip" } << qint64(0);
}

void tst_Practice::drill_medianOfTypedFirstAnswers()
{
    QFETCH(QStringList, answers);
    QFETCH(qint64, median);
    PracticeBundle bundle;
    const KZORModel model;
    Schedule schedule;
    DrillSession session(
        model, schedule, *deck(model, true, "top500", {}), true, int(answers.size()));
    // Moves on with first answers only, so a return doesn't use up an entry of the row.
    qsizetype next = 0;
    int steps = 0;
    while (!session.finished() && ++steps < 40) {
        const QString code = model.record(session.current(), true)->codes().back();
        // A missed card's returns are practice only: quick, and left out of the figures.
        if (session.isRetry()) {
            // If these 100 ms were counted, they would pull the median down in the rows that have
            // a miss.
            QVERIFY(session.answer(code, 100).right);
            continue;
        }
        // value() gives an empty text past the end of the list instead of failing an assertion.
        // The comparison of next with the size after the loop then catches a card too many.
        const QStringList answer = answers.value(next++).split(u' ');
        if (answer.front() == u"skip") {
            // A time well above zero, so that counting skips by mistake would show: the row with
            // only skips would give 7000 instead of 0.
            session.skip(7000);
            continue;
        }
        const bool right = answer.front() == u"right";
        QCOMPARE(session.answer(right ? code : "zzzz", answer.back().toLongLong()).right, right);
    }
    QVERIFY(session.finished());
    QCOMPARE(next, answers.size());
    QCOMPARE(session.summary().medianMillis, median);
}

void tst_Practice::drill_deckSmallerThanCount()
{
    PracticeBundle bundle;
    const KZORModel model;
    Schedule schedule;
    // A session without cards is finished from the start, and its accuracy is 0 instead of the
    // result of dividing by zero.
    DrillSession empty(model, schedule, deckOf({}), true, 20);
    QVERIFY(empty.finished());
    QCOMPARE(empty.summary().cards, 0);
    QCOMPARE(empty.summary().accuracy, 0.0);

    // The first-level deck of the 98 version holds just 一 and 地, so the session ends after two
    // cards and not after the twenty asked for.
    DrillSession small(model, schedule, *deck(model, false, "level1", {}), false, 20);
    QVERIFY(small.answer("g", 500).right);
    QVERIFY(small.answer("f", 500).right);
    // Each card once: the deck has run out.
    QVERIFY(small.finished());
    QCOMPARE(small.summary().cards, 2);
    QCOMPARE(schedule.cardCount(false), 2);
}

void tst_Practice::rootDrill_keyOfTheRoot_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    QTest::addRow("its key") << "a" << true;
    QTest::addRow("upper case") << "A" << true;
    QTest::addRow("another key") << "b" << false;
    // The whole answer has to match; the right key typed twice is wrong.
    QTest::addRow("more than its key") << "aa" << false;
    // An empty text makes the test call skip() instead of answer().
    QTest::addRow("skipped") << "" << false;
}

void tst_Practice::rootDrill_keyOfTheRoot()
{
    QFETCH(QString, typed);
    QFETCH(bool, right);
    PracticeBundle bundle;
    const KZORModel model;
    // The session gets a pointer to this table, so it has to stay alive as long as the session
    // does.
    const split::RootFile roots = split::RootFile::fromBytes(practiceRoots());
    Schedule schedule;
    const Deck rootDeck = *deck(model, true, "roots", {}, roots);
    QCOMPARE(rootDeck.kind, Deck::Kind::RootKeys);
    // The repeated 氵 is one card.
    QCOMPARE(rootDeck.characters.size(), 10);
    DrillSession session(model, schedule, rootDeck, true, 3, {}, &roots);
    QCOMPARE(session.shown(), "工");
    // The text that names the card in the schedule, which differs from the root shown on screen;
    // shown() and cardText() give the readable form.
    const QString card = session.current();
    const Verdict verdict = typed.isEmpty() ? session.skip(500) : session.answer(typed, 500);
    QCOMPARE(verdict.right, right);
    QCOMPARE(verdict.shown, "工");
    QCOMPARE(verdict.fullCode, "A");
    QCOMPARE(verdict.keys, QStringList { "A" });
    QVERIFY(verdict.splitHint.isEmpty());
    // Scheduled like every card, apart from the character 工 of the same version.
    QCOMPARE(schedule.card(true, card).lapses, right ? 0 : 1);
    QVERIFY(!schedule.card(true, card).isNew());
    // If the root were stored under its own character, drilling it would change the learning state
    // of the character 工.
    QVERIFY(schedule.card(true, u"工").isNew());
    QCOMPARE(session.summary().missed, right ? QStringList() : QStringList { card });
    QCOMPARE(session.cardText(card), "工");
}

void tst_Practice::keyDrill_numbersOfTheKeysOwnRoots_data()
{
    // How the answer is written from the numbers of the key's roots among the options.
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("right");
    QTest::addRow("all of them") << "all" << true;
    QTest::addRow("all, backwards with spaces") << "spaced" << true;
    QTest::addRow("all, with commas") << "commas" << true;
    QTest::addRow("one left out") << "subset" << false;
    QTest::addRow("one too many") << "superset" << false;
    QTest::addRow("a number beyond the options") << "beyond" << false;
    QTest::addRow("letters") << "letters" << false;
}

void tst_Practice::keyDrill_numbersOfTheKeysOwnRoots()
{
    QFETCH(QString, form);
    QFETCH(bool, right);
    PracticeBundle bundle;
    const KZORModel model;
    const split::RootFile roots = split::RootFile::fromBytes(practiceRoots());
    Schedule schedule;
    const Deck keyDeck = *deck(model, true, "keyroots", {}, roots);
    QCOMPARE(keyDeck.kind, Deck::Kind::KeyRoots);
    DrillSession session(model, schedule, keyDeck, true, 4, {}, &roots);
    QCOMPARE(session.shown(), "A");
    // Which roots are offered isn't assumed here. The test works out the right numbers from the
    // options themselves.
    const QStringList options = session.options();
    QStringList own;
    QStringList other;
    for (qsizetype i = 0; i < options.size(); ++i) {
        // The three roots that the table puts on key A.
        const bool isOwn = QStringList { "工", "戈", "艹" }.contains(options[i]);
        (isOwn ? own : other).append(QString::number(i + 1));
    }
    // The forms below need this: leaving one out must leave at least one, and "superset" needs a
    // foreign root to add.
    QVERIFY(own.size() >= 2 && !other.isEmpty());
    // The numbers can be run together because there are at most six options, so each is a single
    // digit.
    QString typed = own.join(QString());
    if (form == "spaced") {
        // Shows that the order of the numbers doesn't matter, only which ones are named.
        std::reverse(own.begin(), own.end());
        typed = own.join(u' ');
    } else if (form == "commas")
        typed = own.join(u',');
    else if (form == "subset")
        typed = own.mid(1).join(QString());
    else if (form == "superset")
        typed += other.front();
    else if (form == "beyond")
        typed += "7";
    else if (form == "letters")
        typed = "ab";
    const Verdict verdict = session.answer(typed, 500);
    // The message lists the typed text and the options, without which a failure couldn't be
    // followed up, as the options vary.
    QVERIFY2(verdict.right == right, qPrintable(typed + " of " + options.join(u' ')));
    QCOMPARE(verdict.options, options);
    // The full code has one part for each right root, separated by spaces.
    QCOMPARE(verdict.fullCode.split(u' ').size(), verdict.rightRoots.size());
    for (const QString &root : verdict.rightRoots)
        QVERIFY(QStringList({ "工", "戈", "艹" }).contains(root));
    QCOMPARE(schedule.card(true, split::RootFile::cardOfKey(u'a')).lapses, right ? 0 : 1);
}

void tst_Practice::keyDrill_optionsHoldSomeOfTheKeysRoots()
{
    PracticeBundle bundle;
    const KZORModel model;
    const split::RootFile roots = split::RootFile::fromBytes(practiceRoots());
    Schedule schedule;
    DrillSession session(
        model, schedule, *deck(model, true, "keyroots", {}, roots), true, 4, {}, &roots);
    QStringList keys;
    while (!session.finished()) {
        // The card's text stands for a key; keyOfCard() turns it back, the reverse of the
        // cardOfKey() used above.
        const QChar key = split::RootFile::keyOfCard(session.current());
        keys << QString(key);
        QStringList own;
        for (const split::KeyRoot &root : roots.rootsOfKey(key, true))
            own << root.root;
        // Read before the skip, which moves the session on to the next key and its options.
        const QStringList options = session.options();
        // Six different roots where the table has that many, two or three of them the key's.
        QCOMPARE(QSet<QString>(options.cbegin(), options.cend()).size(), options.size());
        QCOMPARE(options.size(), DrillSession::optionCount);
        const auto ownShown = std::count_if(options.cbegin(), options.cend(),
            [&](const QString &option) { return own.contains(option); });
        // At least two right ones, so that naming a single root is never enough, and an upper
        // limit that leaves room for wrong ones.
        QVERIFY2(ownShown >= 2 && ownShown <= DrillSession::mostRightOptions,
            qPrintable(options.join(u' ')));
        session.skip();
        // Every card skipped comes back; leave them.
        if (session.isRetry())
            break;
    }
    QCOMPARE(keys.mid(0, 3), (QStringList { "a", "b", "c" }));
}

void tst_Practice::drill_splitHintAfterAMiss_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("hint");
    // The hint lists each root with its key in upper case, then the identification letter where
    // the split has one.
    QTest::addRow("wrong") << "汉"
                           << "ix"
                           << "氵I 又C，识别码 Y";
    QTest::addRow("skipped") << "汉"
                             << ""
                             << "氵I 又C，识别码 Y";
    QTest::addRow("right") << "汉"
                           << "icy"
                           << "";
    // The split gives "-" for the letter, so the hint ends after the last root.
    QTest::addRow("no identification letter") << "键"
                                              << "q"
                                              << "钅Q 彐V 二F 廴P";
    // A split proven for another code than the dataset's is no hint.
    QTest::addRow("another code") << "好"
                                  << "x"
                                  << "";
    // The split file has no line for 地, and the miss is judged as usual, only without a hint.
    QTest::addRow("no split") << "地"
                              << "x"
                              << "";
}

void tst_Practice::drill_splitHintAfterAMiss()
{
    QFETCH(QString, character);
    QFETCH(QString, typed);
    QFETCH(QString, hint);
    PracticeBundle bundle;
    const KZORModel model;
    // Tabs separate the fields of a line: character, version, code, identification letter or "-",
    // and then one field per root with its key after the first colon. The line for 好 gives vbx
    // where the dataset has VBG, which is what the row "another code" needs.
    const split::SplitFile splits
        = split::SplitFile::fromBytes("# splits\n"
                                      "汉\t86\ticy\ty\t氵:i:0,1,2\t又:c:3,4\n"
                                      "键\t86\tqvfp\t-\t钅:q:0,1,2,3,4\t彐:v:5,6,7\t二:f:8,9\t"
                                      "廴:p:10,11\n"
                                      "好\t86\tvbx\tx\t女:v:0,1,2\t子:b:3,4,5\n");
    Schedule schedule;
    // No root table is needed for a deck of characters. The splits are passed by address and have
    // to outlive the session.
    DrillSession session(model, schedule, deckOf({ character }), true, 1, {}, nullptr, &splits);
    const Verdict verdict = typed.isEmpty() ? session.skip() : session.answer(typed, 500);
    QCOMPARE(verdict.splitHint, hint);
}

// Supplies main() with a QCoreApplication, so the tests run without a display. The .moc file has
// to be included below, since the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_Practice)
#include "tst_practice.moc"
