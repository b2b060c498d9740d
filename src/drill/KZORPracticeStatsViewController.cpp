// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "drill/KZORPracticeStatsViewController.h"

#include "drill/KZORPracticePlot.h"
#include "drill/KZORPracticeStore.h"
#include "drill/SizedFont.h"

#include <QLabel>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

// Shows one version's practice figures on a scrolling page: totals, the plot and a line per level
// deck. viewDidLoad() builds the fixed widgets and leaves the totals, the plot and the level lines
// to be filled by refresh(). That method reads everything anew from the shared store, both before
// the page appears and whenever the store reports a change. It uses the widgets without checking
// them, so it must not run before viewDidLoad().
KZORPracticeStatsViewController::KZORPracticeStatsViewController(bool is86, QWidget *parent)
    : kit::ViewController(parent), m_is86(is86)
{
    setObjectName(QStringLiteral("practiceStats"));
    setTitle(is86 ? tr("练习统计 · 86版") : tr("练习统计 · 98版"));
    setHidesBottomBarWhenPushed(true);
}

void KZORPracticeStatsViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Nothing here is a control: the keyboard stays with the bar's back button.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Dragged as the lists are; nothing on it takes a click.
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    scroll->setBackgroundRole(QPalette::Base);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    content->setBackgroundRole(QPalette::Base);
    scroll->setWidget(content);

    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 16, 20, 24);
    auto *heading = new QLabel(tr("近 %1 天").arg(KZORPracticePlot::dayCount), content);
    heading->setFont(sizedFont(heading->font(), 17, QFont::DemiBold));
    layout->addWidget(heading);
    m_totals = new QLabel(content);
    m_totals->setObjectName(QStringLiteral("practiceTotals"));
    m_totals->setForegroundRole(QPalette::PlaceholderText);
    m_totals->setFont(sizedFont(m_totals->font(), 13));
    layout->addWidget(m_totals);
    m_plot = new KZORPracticePlot(content);
    m_plot->setMinimumHeight(240);
    layout->addWidget(m_plot);
    layout->addSpacing(16);
    auto *knownHeading = new QLabel(tr("各级掌握情况"), content);
    knownHeading->setFont(sizedFont(knownHeading->font(), 17, QFont::DemiBold));
    layout->addWidget(knownHeading);
    auto *knownNote = new QLabel(
        tr("复习间隔达到 %1 天的字算作已掌握").arg(practice::Scheduler::knownInterval), content);
    knownNote->setForegroundRole(QPalette::PlaceholderText);
    knownNote->setFont(sizedFont(knownNote->font(), 13));
    layout->addWidget(knownNote);
    // Stays empty until refresh() adds the level lines. As a layout of its own, placed before the
    // stretch, it keeps lines added later above the free space at the bottom.
    m_knownLayout = new QVBoxLayout;
    m_knownLayout->setSpacing(6);
    layout->addLayout(m_knownLayout);
    layout->addStretch(1);

    // Connected last, when every widget that refresh() touches exists. The connection belongs to
    // the store that is shared at this moment, and Qt drops it when either side is destroyed.
    connect(&KZORPracticeStore::shared(), &KZORPracticeStore::changed, this,
        &KZORPracticeStatsViewController::refresh);
}

void KZORPracticeStatsViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    refresh();
}

void KZORPracticeStatsViewController::refresh()
{
    KZORPracticeStore &store = KZORPracticeStore::shared();
    const practice::Schedule &schedule = store.schedule();
    // Today comes from the store's clock, not the system's, so a clock set on the store moves the
    // queried range and the plot's last day together.
    const QDate today = store.now().date();
    const QList<practice::DayStats> stats
        = schedule.dailyStats(m_is86, today.addDays(-(KZORPracticePlot::dayCount - 1)), today);
    QList<KZORPracticeDay> days;
    int reviews = 0;
    int correct = 0;
    for (const practice::DayStats &day : stats) {
        // The values follow the field order of KZORPracticeDay: date, reviews, right answers.
        days.append({ day.day, day.reviews, day.correct });
        reviews += day.reviews;
        correct += day.correct;
    }
    m_plot->setDays(days, today);
    // The check for zero reviews also guards the division: 45 right of 60 gives 75 %, while none
    // at all gives a hint on how to begin.
    m_totals->setText(reviews == 0
            ? tr("还没有练习。在学习页的“练习”里选一组字开始。")
            : tr("复习 %1 次，正确率 %2%").arg(reviews).arg(qRound(100.0 * correct / reviews)));

    // The level lines are rebuilt on each refresh. A deleted QLabel leaves its layout by itself,
    // but the list must be cleared or it would hold dangling pointers; for the same reason,
    // pointers taken from knownLabels() do not outlive a refresh.
    qDeleteAll(m_known);
    m_known.clear();
    for (const practice::Deck &deck : KZORPracticeStore::decks(m_is86)) {
        // Decks are told apart by their id alone, so a deck whose id starts with "level" gets a
        // line here.
        if (!deck.id.startsWith(QLatin1String("level")))
            continue;
        auto *label = new QLabel(tr("%1　已掌握 %2 / %3")
                                     .arg(deck.title)
                                     .arg(schedule.knownCount(deck, m_is86))
                                     .arg(deck.characters.size()),
            m_plot->parentWidget());
        label->setObjectName(QStringLiteral("known-") + deck.id);
        label->setFont(sizedFont(label->font(), 16));
        m_knownLayout->addWidget(label);
        m_known << label;
    }
}
