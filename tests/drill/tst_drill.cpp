// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "browse/AppLaunchScreen.h"
#include "detail/KZORSearchDetailVC.h"
#include "drill/KZORDrillCodeViews.h"
#include "drill/KZORDrillViewController.h"
#include "drill/KZORPracticePlot.h"
#include "drill/KZORPracticeStatsViewController.h"
#include "drill/KZORPracticeStore.h"
#include "kit/Contrast.h"
#include "kit/NavigationController.h"
#include "kit/ShortcutOverview.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"
#include "learn/KZORLearnViewController.h"
#include "learn/RVLearnListParts.h"
#include "model/KZORModel.h"
#include "practice/ScheduleFile.h"
#include "split/RootFile.h"
#include "split/SplitFile.h"
#include "store/KZORConstants.h"
#include "store/KZORInterfaceStyle.h"
#include "support/BundleFixture.h"
#include "support/InkRows.h"
#include "support/StoreFixture.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest/QtTest>

#include <memory>

namespace {

QStringList codesOf(const QString &character, bool is86)
{
    WordRef record = KZORModel::shared().record(character, is86);
    return record ? record->codeList() : QStringList();
}

// Four letters that are none of the character's codes and begin none of them.
QString wrongCode(const QString &character, bool is86)
{
    const QStringList codes = codesOf(character, is86);
    for (const char16_t *letters : { u"xxxx", u"kkkk", u"yyyy", u"wwww" }) {
        QString candidate = QString::fromUtf16(letters);
        bool clashes = false;
        for (const QString &code : codes)
            clashes = clashes || candidate.startsWith(code);
        if (!clashes)
            return candidate;
    }
    return {};
}

QString shortestCode(const QString &character, bool is86)
{
    QStringList codes = codesOf(character, is86);
    std::sort(codes.begin(), codes.end(),
        [](const QString &a, const QString &b) { return a.size() < b.size(); });
    return codes.value(0);
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 16 && qAbs(a.green() - b.green()) < 16
        && qAbs(a.blue() - b.blue()) < 16;
}

} // namespace

/**
 * The program's main window over a private store, cloud folder and schedule, with the
 * learning tab one click away.
 */
struct DrillWindow
{
    QTemporaryDir dir;
    StoreFixture preferences;
    std::unique_ptr<KZORPracticeStore> practice;
    std::unique_ptr<kit::Window> window;
    kit::TabBarController *tabs = nullptr;
    QDateTime now = QDateTime(QDate(2026, 12, 21), QTime(10, 0));
    qint64 answerMillis = 800;

    explicit DrillWindow(const QStringList &favorites = {})
    {
        KZORUserDefaults &store = preferences.open();
        store.saveFavorites(favorites);
        KZORUserDefaults::setShared(&store);
        practice = std::make_unique<KZORPracticeStore>(schedulePath());
        practice->setClock([this] { return now; });
        KZORPracticeStore::setShared(practice.get());
    }
    ~DrillWindow()
    {
        window.reset();
        KZORPracticeStore::setShared(nullptr);
        KZORUserDefaults::setShared(nullptr);
    }

    QString schedulePath() const { return dir.filePath(QStringLiteral("cloud/practice.json")); }

    void open(QSize size = { 480, 800 })
    {
        window.reset(MainInterface::makeWindow());
        window->resize(size);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The launch picture zooms away before anything is looked at.
        const auto covered = [this] {
            const QList<AppLaunchScreen *> screens = window->findChildren<AppLaunchScreen *>();
            return std::any_of(screens.cbegin(), screens.cend(),
                [](const AppLaunchScreen *screen) { return screen->isVisible(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(!covered(), 5000);
        tabs = qobject_cast<kit::TabBarController *>(window->rootViewController());
        QVERIFY(tabs);
    }

    kit::NavigationController *learnNavigation() const
    {
        return qobject_cast<kit::NavigationController *>(tabs->viewControllers().at(2));
    }
    KZORLearnViewController *learn() const
    {
        return qobject_cast<KZORLearnViewController *>(learnNavigation()->rootViewController());
    }

    void showLearning()
    {
        QTest::mouseClick(tabs->tabBar()->button(2), Qt::LeftButton);
        QTRY_VERIFY(learn()->tableView() && learn()->tableView()->isVisible());
    }

    /** The practice rows as "title|detail". */
    QStringList practiceRows() const
    {
        QStringList rows;
        const QAbstractItemModel *model = learn()->tableView()->model();
        const QModelIndex section = model->index(0, 0);
        for (int r = 0; r < model->rowCount(section); ++r) {
            const QModelIndex row = model->index(r, 0, section);
            rows << row.data().toString() + u'|' + row.data(RVLearnList::DetailRole).toString();
        }
        return rows;
    }

    void tapPracticeRow(const QString &title)
    {
        QTreeView *table = learn()->tableView();
        const QAbstractItemModel *model = table->model();
        const QModelIndex section = model->index(0, 0);
        QCOMPARE(section.data().toString(), KZORLearnViewController::practiceSectionTitle());
        for (int r = 0; r < model->rowCount(section); ++r) {
            const QModelIndex row = model->index(r, 0, section);
            if (row.data().toString() != title)
                continue;
            table->scrollTo(row);
            const QRect rect = table->visualRect(row);
            QVERIFY(table->viewport()->rect().contains(rect.center()));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
            return;
        }
        QFAIL(qPrintable(QStringLiteral("no practice row ") + title));
    }

    template <class Screen> Screen *shown() const
    {
        auto *screen = qobject_cast<Screen *>(learnNavigation()->topViewController());
        return screen && screen->isVisible() && !learnNavigation()->isTransitioning() ? screen
                                                                                      : nullptr;
    }

    /** Opens the deck's row and waits for the drill, its answer timer ours. */
    KZORDrillViewController *openDeck(const QString &title)
    {
        showLearning();
        tapPracticeRow(title);
        KZORDrillViewController *drill = nullptr;
        if (!QTest::qWaitFor([&] { return (drill = shown<KZORDrillViewController>()); }))
            return nullptr;
        drill->setAnswerTimer([this] { return answerMillis; });
        return drill;
    }

    /** Opens the deck's row and starts with Return; the drill on its first card. */
    KZORDrillViewController *startDeck(const QString &title)
    {
        KZORDrillViewController *drill = openDeck(title);
        QWidget *focus = QApplication::focusWidget();
        if (!drill || !focus)
            return nullptr;
        QTest::keyClick(focus, Qt::Key_Return);
        return drill->page() == KZORDrillViewController::Page::Card ? drill : nullptr;
    }

    /** Keys as the user types them, to whatever has the keyboard. */
    void type(const QString &keys)
    {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClicks(focus, keys);
    }
    /** Types a right code, confirmed with Enter when the card waits for a longer code. */
    void answer(const KZORDrillViewController *drill, const QString &code)
    {
        const QString character = drill->characterLabel()->text();
        type(code);
        if (drill->page() == KZORDrillViewController::Page::Card
            && drill->characterLabel()->text() == character)
            press(Qt::Key_Return);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, key, modifiers);
    }

    /**
     * Whether `widget` is shown, and all of `rect` (in its coordinates) inside the window and
     * in sight: not clipped away by a scrolling area or a parent.
     */
    bool inWindow(const QWidget *widget, const QRectF &rect) const
    {
        if (!widget->isVisible())
            return false;
        QRect shown = rect.toAlignedRect();
        if (shown.isEmpty())
            return false;
        // Each parent up to the window clips what its child shows.
        for (const QWidget *w = widget; w != window.get(); w = w->parentWidget()) {
            if (!w->parentWidget())
                return false;
            shown.translate(w->pos());
            if (!w->parentWidget()->rect().contains(shown))
                return false;
        }
        return true;
    }
    bool inWindow(const QWidget *widget) const { return inWindow(widget, widget->rect()); }

    QImage picture() const { return window->grab().toImage(); }
    QColor pixel(const QWidget *widget, QPointF point) const
    {
        const QImage image = picture();
        const qreal scale = image.devicePixelRatio();
        const QPoint at = widget->mapTo(window.get(), point.toPoint());
        return image.pixelColor(QPoint(qRound(at.x() * scale), qRound(at.y() * scale)));
    }
};

class TestDrill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void practiceRows_followVersionAndSchedule();
    void drill_recordsRightWrongAndSlowAnswers();
    void drill_fullAndShortCodesBothRight();
    void drill_wrongAnswerShowsCodesAndKeys_data();
    void drill_wrongAnswerShowsCodesAndKeys();
    void answer_keyLettersWholeAndReadable_data();
    void answer_keyLettersWholeAndReadable();
    void startPage_themedControlsReadable_data();
    void startPage_themedControlsReadable();
    void drill_keyboardAloneChoosesAndStarts();
    void drill_otherKeysDoNothing_data();
    void drill_otherKeysDoNothing();
    void answer_leavingKeyBeginsTheNextCode_data();
    void answer_leavingKeyBeginsTheNextCode();
    void answer_marksWrongLetters_data();
    void answer_marksWrongLetters();
    void card_staysStillAsLinesComeAndGo();
    void drill_escapeLeavesAndKeepsProgress();
    void drill_commandsListedAndPartsNamed();
    void emptyFavorites_saysSoAndOffersOtherDecks();
    void summary_drillsExactlyTheMissedOnesAgain();
    void stats_plotsTheScheduleAndKnownCounts();
    void rootDeck_rootShownItsKeyTyped_data();
    void rootDeck_rootShownItsKeyTyped();
    void keyDeck_rootsChosenByPointerOrNumbers_data();
    void keyDeck_rootsChosenByPointerOrNumbers();
    void wrongCharacter_showsItsSplit();
    void rootFileMissingOrMalformed_emptyDeckAndOneWarning_data();
    void rootFileMissingOrMalformed_emptyDeckAndOneWarning();
};

void TestDrill::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    AppDelegate delegate;
    QVERIFY(delegate.applicationDidFinishLaunching());
    QVERIFY2(KZORModel::shared().isLoaded(), "the built dataset reads");
}

void TestDrill::practiceRows_followVersionAndSchedule()
{
    DrillWindow w;
    w.open();
    w.showLearning();
    const QStringList rows = w.practiceRows();
    QVERIFY(rows.contains(QStringLiteral("一级简码|今日待复习 0")));
    QVERIFY(rows.contains(QStringLiteral("收藏|今日待复习 0")));
    QCOMPARE(rows.last(), KZORLearnViewController::practiceStatsTitle() + QStringLiteral("|86版"));

    // Another device's reviews arrive in the file: three cards of the first level, due now.
    const QStringList first
        = practice::deck(KZORModel::shared(), true, QStringLiteral("level1"), {})
              ->characters.mid(0, 3);
    practice::Schedule other(QStringLiteral("other"));
    for (const QString &character : first)
        other.record(true, character, true, 500, w.now.addDays(-2));
    QVERIFY(practice::ScheduleFile(w.schedulePath()).save(other));
    QTRY_VERIFY(w.practiceRows().contains(QStringLiteral("一级简码|今日待复习 3")));

    // The version chosen on the me tab counts when the tab is shown again.
    KZORUserDefaults::shared().saveValue(false, KZORUserDefaults::wubiVersionKey());
    QTest::mouseClick(w.tabs->tabBar()->button(3), Qt::LeftButton);
    w.showLearning();
    QCOMPARE(w.practiceRows().last(),
        KZORLearnViewController::practiceStatsTitle() + QStringLiteral("|98版"));
    QVERIFY(w.practiceRows().contains(QStringLiteral("一级简码|今日待复习 0")));
    w.tapPracticeRow(QStringLiteral("一级简码"));
    KZORDrillViewController *drill = nullptr;
    QTRY_VERIFY((drill = w.shown<KZORDrillViewController>()));
    QVERIFY(!drill->is86());
}

void TestDrill::drill_recordsRightWrongAndSlowAnswers()
{
    DrillWindow w;
    w.open();
    KZORDrillViewController *drill = w.openDeck(QStringLiteral("一级简码"));
    QVERIFY(drill);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Start);
    // Twenty at first; the chooser takes ten.
    QCOMPARE(drill->countChooser()->checkedId(), KZORDrillViewController::defaultCardCount);
    QTest::mouseClick(drill->countChooser()->button(10), Qt::LeftButton);
    QTest::mouseClick(drill->startButton(), Qt::LeftButton);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    QCOMPARE(drill->title(), QStringLiteral("一级简码  1/10"));
    QTRY_VERIFY(w.inWindow(drill->characterLabel()));

    // Right and quick: the next card at once.
    const QString quick = drill->characterLabel()->text();
    w.answerMillis = 700;
    w.answer(drill, shortestCode(quick, true));
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    QVERIFY(drill->characterLabel()->text() != quick);
    QCOMPARE(drill->title(), QStringLiteral("一级简码  2/10"));
    // The answer reaches the practice file while the drill goes on, not only when it is left:
    // a crash keeps it, and `qelvo drill` or another device sees it.
    const practice::ScheduleFile file(w.schedulePath());
    QTRY_VERIFY2_WITH_TIMEOUT(!file.load().card(true, quick).isNew(),
        qPrintable(QStringLiteral("%1 not in the file, which holds %2 cards")
                       .arg(quick)
                       .arg(file.load().cardCount(true))),
        20000);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);

    // Wrong: four letters that are no code show the answer; any key goes on.
    const QString wrong = drill->characterLabel()->text();
    w.type(wrongCode(wrong, true));
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Answer);
    // The count stays on the card answered until the next one shows; the miss will come back,
    // which the total counts.
    QCOMPARE(drill->title(), QStringLiteral("一级简码  2/10"));
    w.press(Qt::Key_J);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    QCOMPARE(drill->title(), QStringLiteral("一级简码  3/11"));
    // The key that went on began the next code; Backspace takes it back.
    QCOMPARE(drill->typedView()->typed(), QStringLiteral("J"));
    w.press(Qt::Key_Backspace);

    // Right but slow.
    const QString slow = drill->characterLabel()->text();
    QVERIFY(slow != wrong);
    w.answerMillis = 15000;
    w.answer(drill, shortestCode(slow, true));
    QVERIFY(drill->characterLabel()->text() != slow);

    w.press(Qt::Key_Escape);
    QTRY_VERIFY(w.shown<KZORLearnViewController>());
    const practice::Schedule saved = practice::ScheduleFile(w.schedulePath()).load();
    const practice::CardState quickCard = saved.card(true, quick);
    const practice::CardState wrongCard = saved.card(true, wrong);
    const practice::CardState slowCard = saved.card(true, slow);
    QVERIFY(!quickCard.isNew() && !wrongCard.isNew() && !slowCard.isNew());
    QCOMPARE(wrongCard.lapses, 1);
    QCOMPARE(quickCard.lapses, 0);
    QCOMPARE(slowCard.lapses, 0);
    // A slow right answer leaves the card weaker than a quick one.
    QVERIFY2(slowCard.easiness < quickCard.easiness,
        qPrintable(QStringLiteral("%1 / %2").arg(slowCard.easiness).arg(quickCard.easiness)));
    QCOMPARE(saved.cardCount(true), 3);
    const QList<practice::DayStats> today = saved.dailyStats(true, w.now.date(), w.now.date());
    QCOMPARE(today.value(0).reviews, 3);
    QCOMPARE(today.value(0).correct, 2);
}

// A short code ends a card at once only when no longer code of the character begins with it:
// the full code can be typed to its end, its letters never spilling into the next card, and
// the shorter code is told on the next card; a short code that begins a longer one waits for
// Space or Enter, as an input method's candidate does.
void TestDrill::drill_fullAndShortCodesBothRight()
{
    DrillWindow w;
    w.open();
    KZORDrillViewController *drill = w.startDeck(QStringLiteral("一级简码"));
    QVERIFY(drill);

    const QString full = drill->characterLabel()->text();
    QStringList codes = codesOf(full, true);
    std::sort(codes.begin(), codes.end(),
        [](const QString &a, const QString &b) { return a.size() < b.size(); });
    w.type(codes.last());
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    QVERIFY(drill->characterLabel()->text() != full);
    QCOMPARE(drill->typedView()->typed(), QString());
    QTRY_VERIFY(w.inWindow(drill->shorterNote()));
    QCOMPARE(drill->shorterNote()->text(),
        QStringLiteral("刚才的「%1」也可以用一级简码 %2").arg(full, codes.first().toUpper()));

    const QString waiting = drill->characterLabel()->text();
    const QString shortest = shortestCode(waiting, true);
    const QStringList waitingCodes = codesOf(waiting, true);
    QVERIFY2(std::any_of(waitingCodes.cbegin(), waitingCodes.cend(),
                 [&](const QString &c) { return c.size() > 1 && c.startsWith(shortest); }),
        qPrintable(waiting
            + QStringLiteral(": the deck's second character has a longer code "
                             "that begins with its short one")));
    w.type(shortest);
    QCOMPARE(drill->characterLabel()->text(), waiting);
    QCOMPARE(drill->typedView()->typed().toLower(), shortest.toLower());
    QVERIFY(!drill->verdictLabel()->isVisible());
    w.press(Qt::Key_Space);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    QVERIFY(drill->characterLabel()->text() != waiting);
    // Its own code was the shortest: nothing to tell.
    QVERIFY(!drill->shorterNote()->isVisible());

    w.press(Qt::Key_Escape);
    QTRY_VERIFY(w.shown<KZORLearnViewController>());
    const practice::Schedule saved = practice::ScheduleFile(w.schedulePath()).load();
    for (const QString &character : { full, waiting }) {
        QVERIFY(!saved.card(true, character).isNew());
        QCOMPARE(saved.card(true, character).lapses, 0);
    }
}

void TestDrill::drill_wrongAnswerShowsCodesAndKeys_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addRow("tall window") << QSize(480, 800);
    // The window's least size: the page scrolls rather than laying the keys over each other.
    QTest::addRow("smallest window") << QSize(480, 600);
}

void TestDrill::drill_wrongAnswerShowsCodesAndKeys()
{
    QFETCH(QSize, windowSize);
    DrillWindow w;
    w.open(windowSize);
    KZORDrillViewController *drill = w.startDeck(QStringLiteral("一级简码"));
    QVERIFY(drill);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    const QString character = drill->characterLabel()->text();
    const QString typed = wrongCode(character, true);
    w.type(typed.left(3));
    QCOMPARE(drill->typedView()->typed(), typed.left(3).toUpper());
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    // Return gives up on the three letters: they are judged as they stand.
    w.press(Qt::Key_Return);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Answer);
    QCOMPARE(drill->characterLabel()->text(), character);

    QStringList expected;
    for (const QString &code : codesOf(character, true))
        expected << code.toUpper();
    KZORDrillAnswerView *answer = drill->answerView();
    QCOMPARE(answer->codes(), expected);
    QTRY_VERIFY(w.inWindow(drill->verdictLabel()));
    QVERIFY(drill->verdictLabel()->text().contains(typed.left(3).toUpper()));
    QVERIFY(w.inWindow(answer));
    for (int c = 0; c < expected.size(); ++c) {
        const QRectF badge = answer->badgeRect(c);
        QVERIFY(w.inWindow(answer, badge));
        // The badge's own colour, at its left edge where no letter is.
        QVERIFY(near(w.pixel(answer, QPointF(badge.left() + 4, badge.center().y())), codeColor(c)));
        for (int i = 0; i < expected.at(c).size(); ++i) {
            const QRectF key = answer->pictureRect(c, i);
            QVERIFY(w.inWindow(answer, key));
            // A key picture, not the empty background.
            const QColor middle = w.pixel(answer, key.center());
            const QColor background = answer->palette().color(QPalette::Base);
            const QColor corner = w.pixel(answer, key.topLeft() + QPointF(key.width() / 4, 8));
            QVERIFY(!near(middle, background) || !near(corner, background));
        }
    }
    // The keys to press, and the shorter code a first-level character has.
    QVERIFY(drill->hintLabel()->isVisible());
    QCOMPARE(drill->hintLabel()->text(),
        QStringLiteral("也可以用一级简码 ") + shortestCode(character, true).toUpper());
    QVERIFY(w.inWindow(drill->hintLabel()));
    // The character stays in sight above the answer, and nothing lies over anything else.
    QVERIFY(w.inWindow(drill->characterLabel()));
    QVERIFY(w.inWindow(drill->keysLabel()));
    const auto top = [&](const QWidget *x) { return x->mapTo(w.window.get(), QPoint()).y(); };
    const auto bottom = [&](const QWidget *x) { return top(x) + x->height(); };
    QVERIFY(bottom(drill->characterLabel()) <= top(drill->verdictLabel()));
    QVERIFY(bottom(drill->verdictLabel()) <= top(answer));
    QVERIFY(bottom(answer) <= top(drill->keysLabel()));
    QVERIFY(bottom(drill->keysLabel()) <= top(drill->hintLabel()));

    // Any key goes on, and the typed letters are gone.
    w.press(Qt::Key_Space);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    QVERIFY(!drill->verdictLabel()->isVisible());
    QCOMPARE(drill->typedView()->typed(), QString());
}

void TestDrill::answer_keyLettersWholeAndReadable_data()
{
    QTest::addColumn<KZORAppearance>("appearance");
    QTest::addRow("light") << KZORAppearance::lightStyle;
    QTest::addRow("dark") << KZORAppearance::darkStyle;
}

// The letters under the key pictures: a Q keeps its tail (it is not an O), and each letter,
// in the colour of its place in the code, reads on the page.
void TestDrill::answer_keyLettersWholeAndReadable()
{
    QFETCH(KZORAppearance, appearance);
    KZORInterfaceStyle::apply(appearance);
    QWidget window;
    window.resize(480, 200);
    auto *answer = new KZORDrillAnswerView(&window);
    answer->setGeometry(0, 0, 480, 200);
    // 您 is WQIN: Q beside letters that end on the line.
    answer->setCodes({ QStringLiteral("WQIN") }, true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shot = answer->grab().toImage();
    const qreal scale = shot.devicePixelRatio();
    const QColor surface = answer->palette().color(answer->backgroundRole());

    // The lowest row holding ink of the letter in `box`, and the ink most unlike the surface.
    struct Ink
    {
        int bottom = -1;
        double contrast = 1;
    };
    const auto inkOf = [&](const QRectF &box) {
        // A little below the box as well: ink cut off at its edge ends exactly there.
        const QRect pixels
            = QRectF(box.topLeft() * scale, (box.size() + QSizeF(0, 6)) * scale).toAlignedRect();
        Ink ink;
        ink.bottom = inkRows(shot, pixels, [&](const QColor &pixel) {
            return kit::contrastRatio(pixel, surface) > 1.3;
        }).bottom;
        const QRect inside = pixels.intersected(shot.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                ink.contrast
                    = std::max(ink.contrast, kit::contrastRatio(shot.pixelColor(x, y), surface));
        return ink;
    };
    const QRectF qBox = answer->letterRect(0, 1);
    const Ink q = inkOf(qBox);
    for (int letter : { 0, 2, 3 }) {
        const Ink other = inkOf(answer->letterRect(0, letter));
        QVERIFY2(other.bottom >= 0, "every letter is painted");
        QVERIFY2(q.bottom > other.bottom,
            qPrintable(QStringLiteral("the tail of Q ends at %1, letter %2 at %3")
                           .arg(q.bottom)
                           .arg(letter)
                           .arg(other.bottom)));
        QVERIFY2(other.contrast >= 4.5, qPrintable(QString::number(other.contrast)));
    }
    // The whole tail is inside the letter's box, with room under it.
    QVERIFY2(q.bottom < qRound(qBox.bottom() * scale),
        qPrintable(QStringLiteral("Q ends at %1, its box at %2").arg(q.bottom).arg(qBox.bottom())));
    QVERIFY(q.contrast >= 4.5);
    KZORInterfaceStyle::apply(KZORAppearance::lightStyle);
}

void TestDrill::startPage_themedControlsReadable_data()
{
    answer_keyLettersWholeAndReadable_data();
}

// The counts and the start button in the theme colour: their words reach 4.5:1 on what is
// under them, the chosen count and the start button white on the deepened theme colour.
void TestDrill::startPage_themedControlsReadable()
{
    QFETCH(KZORAppearance, appearance);
    DrillWindow w;
    w.open();
    KZORInterfaceStyle::apply(appearance);
    KZORDrillViewController *drill = w.openDeck(QStringLiteral("一级简码"));
    QVERIFY(drill);
    QTRY_VERIFY(w.inWindow(drill->startButton()));
    const QImage shot = w.picture();
    const qreal scale = shot.devicePixelRatio();
    // The most contrasting pixel inside `widget` against the colour at its own corner.
    const auto contrastIn = [&](const QWidget *widget, const QColor &ground) {
        const QRect area = QRectF(QPointF(widget->mapTo(w.window.get(), QPoint())) * scale,
            QSizeF(widget->size()) * scale)
                               .toAlignedRect()
                               .adjusted(4, 4, -4, -4);
        double best = 1;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                best = std::max(best, kit::contrastRatio(shot.pixelColor(x, y), ground));
        return best;
    };
    const auto middleLeft = [&](const QWidget *widget) {
        return w.pixel(widget, QPointF(4, widget->height() / 2.0));
    };
    QVERIFY(drill->countChooser()->buttons().size() > 1);
    for (QAbstractButton *count : drill->countChooser()->buttons()) {
        QVERIFY(w.inWindow(count));
        const QColor ground = count->isChecked() ? middleLeft(count)
                                                 : w.pixel(count->parentWidget(), QPointF(2, 2));
        const double contrast = contrastIn(count, ground);
        QVERIFY2(contrast >= 4.5,
            qPrintable(QStringLiteral("%1: %2:1 on %3")
                           .arg(count->text())
                           .arg(contrast, 0, 'f', 2)
                           .arg(ground.name())));
    }
    const double start = contrastIn(drill->startButton(), middleLeft(drill->startButton()));
    QVERIFY2(start >= 4.5, qPrintable(QString::number(start)));
    KZORInterfaceStyle::apply(KZORAppearance::lightStyle);
}

// The count chooser and the start button are reached with Tab and pressed with Space or
// Return; once a card is up, the letters go to the drill and Tab no longer leaves it.
void TestDrill::drill_keyboardAloneChoosesAndStarts()
{
    DrillWindow w;
    w.open();
    KZORDrillViewController *drill = w.openDeck(QStringLiteral("一级简码"));
    QVERIFY(drill);
    // Opened with a click, the drill has the keyboard: Return starts at once.
    QTRY_COMPARE(QApplication::focusWidget(), drill);
    const auto tabTo = [&](QWidget *target) {
        for (int i = 0; i < 8 && QApplication::focusWidget() != target; ++i)
            w.press(Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    };
    QVERIFY(tabTo(drill->countChooser()->button(10)));
    w.press(Qt::Key_Space);
    QCOMPARE(drill->countChooser()->checkedId(), 10);
    QVERIFY(tabTo(drill->startButton()));
    w.press(Qt::Key_Return);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    QCOMPARE(drill->title(), QStringLiteral("一级简码  1/10"));
    QCOMPARE(QApplication::focusWidget(), drill);
    w.press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), drill);
    w.type(QStringLiteral("x"));
    QCOMPARE(drill->typedView()->typed(), QStringLiteral("X"));
}

void TestDrill::drill_otherKeysDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addRow("z, the learning key") << int(Qt::Key_Z) << 0;
    QTest::addRow("digit") << int(Qt::Key_5) << 0;
    QTest::addRow("function key") << int(Qt::Key_F2) << 0;
    QTest::addRow("tab") << int(Qt::Key_Tab) << 0;
    QTest::addRow("arrow") << int(Qt::Key_Left) << 0;
    QTest::addRow("ctrl with a letter") << int(Qt::Key_G) << int(Qt::ControlModifier);
    QTest::addRow("punctuation") << int(Qt::Key_Semicolon) << 0;
}

void TestDrill::drill_otherKeysDoNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    DrillWindow w;
    w.open();
    KZORDrillViewController *drill = w.startDeck(QStringLiteral("一级简码"));
    QVERIFY(drill);
    const QString character = drill->characterLabel()->text();
    // A letter typed, then the key: neither the letters nor the card change.
    const QString first = wrongCode(character, true).left(1);
    w.type(first);
    const QImage before = w.picture();
    w.press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    QCOMPARE(drill->characterLabel()->text(), character);
    QCOMPARE(drill->typedView()->typed(), first.toUpper());
    QCOMPARE(w.learnNavigation()->topViewController(), drill);
    QCOMPARE(w.picture(), before);
    // Backspace takes the letter back.
    w.press(Qt::Key_Backspace);
    QCOMPARE(drill->typedView()->typed(), QString());
    QCOMPARE(drill->characterLabel()->text(), character);
}

void TestDrill::answer_leavingKeyBeginsTheNextCode_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addRow("letter") << int(Qt::Key_J) << QStringLiteral("J");
    QTest::addRow("space") << int(Qt::Key_Space) << QString();
    QTest::addRow("return") << int(Qt::Key_Return) << QString();
    QTest::addRow("digit") << int(Qt::Key_7) << QString();
}

// Any key leaves the answer; a letter is not lost on the way but begins the next card's code.
void TestDrill::answer_leavingKeyBeginsTheNextCode()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    DrillWindow w;
    w.open();
    KZORDrillViewController *drill = w.startDeck(QStringLiteral("一级简码"));
    QVERIFY(drill);
    const QString missed = drill->characterLabel()->text();
    w.type(wrongCode(missed, true));
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Answer);
    w.press(Qt::Key(key));
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    QVERIFY(drill->characterLabel()->text() != missed);
    QCOMPARE(drill->typedView()->typed(), typed);
    QTRY_VERIFY(w.inWindow(drill->typedView()));
    // The letter stands in its box as if typed on the card.
    for (int i = 0; i < typed.size(); ++i) {
        const QRectF badge = drill->typedView()->badgeRect(i);
        QVERIFY(near(w.pixel(drill->typedView(), QPointF(badge.left() + 4, badge.center().y())),
            codeColor(i)));
    }
}

void TestDrill::answer_marksWrongLetters_data()
{
    QTest::addColumn<KZORAppearance>("appearance");
    // Which letters of the character's full code are replaced by wrong ones, and how many
    // letters are typed (Return confirms fewer than four).
    QTest::addColumn<QList<int>>("wrong");
    QTest::addColumn<int>("length");
    QTest::addRow("second of two, light") << KZORAppearance::lightStyle << QList<int> { 1 } << 2;
    QTest::addRow("second of two, dark") << KZORAppearance::darkStyle << QList<int> { 1 } << 2;
    QTest::addRow("first of four") << KZORAppearance::lightStyle << QList<int> { 0 } << 4;
    QTest::addRow("third of four") << KZORAppearance::darkStyle << QList<int> { 2 } << 4;
    QTest::addRow("every one") << KZORAppearance::lightStyle << QList<int> { 0, 1, 2, 3 } << 4;
}

// On the answer, a wrong letter is drawn hollow in the error colour, never in the colour of a
// right letter at its place; the right ones keep theirs.
void TestDrill::answer_marksWrongLetters()
{
    QFETCH(KZORAppearance, appearance);
    QFETCH(QList<int>, wrong);
    QFETCH(int, length);
    KZORInterfaceStyle::apply(appearance);
    DrillWindow w;
    w.open();
    KZORDrillViewController *drill = w.startDeck(QStringLiteral("四级编码"));
    QVERIFY(drill);
    const QString character = drill->characterLabel()->text();
    const QStringList codes = codesOf(character, true);
    QString full;
    for (const QString &code : codes)
        full = code.size() >= full.size() ? code.toLower() : full;
    QCOMPARE(full.size(), 4);
    // A wrong letter is one no code of the character has at that place.
    QString typed = full.left(length);
    for (int place : wrong) {
        for (QChar letter : QStringLiteral("xwvkjhb")) {
            const bool taken = std::any_of(codes.cbegin(), codes.cend(), [&](const QString &c) {
                return c.size() > place && c.at(place).toLower() == letter;
            });
            if (!taken) {
                typed[place] = letter;
                break;
            }
        }
    }
    w.type(typed);
    if (drill->page() == KZORDrillViewController::Page::Card)
        w.press(Qt::Key_Return);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Answer);
    KZORDrillTypedView *letters = drill->typedView();
    QCOMPARE(letters->typed(), typed.toUpper());
    QCOMPARE(letters->wrongPlaces(), wrong);
    QVERIFY2(letters->accessibleName().contains(QStringLiteral("不对")),
        qPrintable(letters->accessibleName()));
    QTRY_VERIFY(w.inWindow(letters));
    const QColor surface = drill->palette().color(QPalette::Base);
    for (int i = 0; i < length; ++i) {
        const QRectF badge = letters->badgeRect(i);
        QVERIFY(w.inWindow(letters, badge));
        // Inside the badge's edge, beside its letter: the fill of a right letter, the page's
        // own surface inside a hollow wrong one.
        const QColor inside = w.pixel(letters, QPointF(badge.left() + 6, badge.top() + 6));
        const QString seen = QStringLiteral("%1 at %2: %3").arg(typed).arg(i).arg(inside.name());
        if (wrong.contains(i)) {
            QVERIFY2(!near(inside, codeColor(i)) && near(inside, surface), qPrintable(seen));
        } else {
            QVERIFY2(near(inside, codeColor(i)), qPrintable(seen));
        }
    }
    KZORInterfaceStyle::apply(KZORAppearance::lightStyle);
}

// The character and the letter boxes keep their places whether a card comes back after a miss
// or tells the last card's shorter code; on the answer, whether a shorter code is told or not.
void TestDrill::card_staysStillAsLinesComeAndGo()
{
    // 工 has a first-level code; the first character of the fourth level with one code only
    // has no shorter code to tell.
    const QStringList level4
        = practice::deck(KZORModel::shared(), true, QStringLiteral("level4"), {})->characters;
    const auto single = std::find_if(level4.cbegin(), level4.cend(),
        [](const QString &c) { return codesOf(c, true).size() == 1; });
    QVERIFY(single != level4.cend());
    DrillWindow w({ QStringLiteral("工"), *single, QStringLiteral("了"), QStringLiteral("在") });
    w.open();
    KZORDrillViewController *drill = w.startDeck(QStringLiteral("收藏"));
    QVERIFY(drill);
    // Where a widget is once the layouts have taken in the page's last change.
    const auto place = [&](const QWidget *widget) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return QRect(widget->mapTo(w.window.get(), QPoint()), widget->size());
    };
    QTRY_VERIFY(w.inWindow(drill->typedView()));
    const QRect character = place(drill->characterLabel());
    const QRect boxes = place(drill->typedView());

    bool sawNote = false, sawRetry = false;
    QList<QList<QRect>> answers;
    QList<bool> hinted;
    for (int step = 0; step < 20 && drill->page() != KZORDrillViewController::Page::Summary;
         ++step) {
        if (drill->page() == KZORDrillViewController::Page::Answer) {
            QTRY_VERIFY(w.inWindow(drill->typedView()));
            // Measured once laid out: the verdict under the letters, the codes under it.
            QTRY_VERIFY_WITH_TIMEOUT(
                place(drill->typedView()).bottom() < place(drill->verdictLabel()).top()
                    && place(drill->verdictLabel()).bottom() < place(drill->answerView()).top(),
                5000);
            answers << QList<QRect> { place(drill->characterLabel()), place(drill->typedView()),
                place(drill->verdictLabel()),
                QRect(place(drill->answerView()).topLeft(), QSize()) };
            hinted << drill->hintLabel()->isVisible();
            w.press(Qt::Key_Space);
            continue;
        }
        sawNote = sawNote || drill->shorterNote()->isVisible();
        sawRetry = sawRetry || drill->retryLabel()->isVisible();
        QTRY_COMPARE_WITH_TIMEOUT(place(drill->characterLabel()), character, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(place(drill->typedView()), boxes, 5000);
        const QString shown = drill->characterLabel()->text();
        // 工 by its full code, which tells its shorter one on the next card; the rest missed
        // once, so they come back.
        if (shown == QStringLiteral("工"))
            w.type(QStringLiteral("aaaa"));
        else if (!drill->retryLabel()->isVisible())
            w.type(wrongCode(shown, true));
        else
            w.answer(drill, shortestCode(shown, true));
    }
    QVERIFY(sawNote && sawRetry);
    QVERIFY(hinted.contains(true) && hinted.contains(false));
    QList<QRect> withHint = answers.at(hinted.indexOf(true));
    QList<QRect> withoutHint = answers.at(hinted.indexOf(false));
    QCOMPARE(withoutHint, withHint);
}

void TestDrill::drill_escapeLeavesAndKeepsProgress()
{
    DrillWindow w;
    w.open();
    KZORDrillViewController *drill = w.startDeck(QStringLiteral("一级简码"));
    QVERIFY(drill);
    const QString answered = drill->characterLabel()->text();
    w.answer(drill, shortestCode(answered, true));
    const QString left = drill->characterLabel()->text();
    // Leaving halfway through a code.
    w.type(wrongCode(left, true).left(2));
    w.press(Qt::Key_Escape);
    QTRY_VERIFY(w.shown<KZORLearnViewController>());
    // Only the learning tab's bar: the tab bar is back.
    QVERIFY(w.tabs->tabBar()->isVisible());
    const practice::Schedule saved = practice::ScheduleFile(w.schedulePath()).load();
    QVERIFY(!saved.card(true, answered).isNew());
    QVERIFY(saved.card(true, left).isNew());
    QCOMPARE(saved.cardCount(true), 1);

    // Drilling again goes on with the cards not yet seen.
    drill = w.startDeck(QStringLiteral("一级简码"));
    QVERIFY(drill);
    QCOMPARE(drill->characterLabel()->text(), left);
}

void TestDrill::drill_commandsListedAndPartsNamed()
{
    DrillWindow w;
    w.open();
    KZORDrillViewController *drill = w.startDeck(QStringLiteral("一级简码"));
    QVERIFY(drill);
    const QString character = drill->characterLabel()->text();

    // The overview lists the drill's keys where the keyboard is.
    QMap<QString, QAction *> commands;
    for (const kit::ShortcutOverview::Group &group :
        kit::ShortcutOverview::commandsFor(QApplication::focusWidget())) {
        for (const kit::ShortcutOverview::Command &command : group.commands)
            commands.insert(command.title + u'|' + command.keys, command.action);
    }
    QVERIFY(commands.contains(QStringLiteral("离开练习|Esc")));
    QVERIFY(commands.contains(QStringLiteral("确认或显示答案|Space")));
    QVERIFY(commands.contains(QStringLiteral("删去一个字母|Backspace")));

    // What a screen reader reads of the card, the letters and the verdict.
    QCOMPARE(drill->characterLabel()->accessibleName(), QStringLiteral("要输入的字：") + character);
    QCOMPARE(drill->typedView()->accessibleName(), QStringLiteral("已输入：无"));
    const QString typed = wrongCode(character, true).left(2);
    w.type(typed);
    QCOMPARE(drill->typedView()->accessibleName(),
        QStringLiteral("已输入：%1 %2").arg(typed.at(0).toUpper()).arg(typed.at(1).toUpper()));
    // A command chosen from the overview does what its key does.
    commands.value(QStringLiteral("删去一个字母|Backspace"))->trigger();
    QCOMPARE(drill->typedView()->typed(), typed.left(1).toUpper());
    commands.value(QStringLiteral("确认或显示答案|Space"))->trigger();
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Answer);
    QCOMPARE(drill->verdictLabel()->accessibleName(),
        QStringLiteral("不对，你输入的是 ") + typed.left(1).toUpper());
    QVERIFY(drill->answerView()->accessibleName().startsWith(QStringLiteral("正确编码：")));
    commands.value(QStringLiteral("离开练习|Esc"))->trigger();
    QTRY_VERIFY(w.shown<KZORLearnViewController>());
}

void TestDrill::emptyFavorites_saysSoAndOffersOtherDecks()
{
    DrillWindow w;
    w.open();
    KZORDrillViewController *drill = w.openDeck(QStringLiteral("收藏"));
    QVERIFY(drill);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Empty);
    QVERIFY(drill->emptyLabel()->text().startsWith(QStringLiteral("还没有收藏的字")));
    QVERIFY(w.inWindow(drill->emptyLabel()));
    QStringList offered;
    for (QPushButton *button : drill->otherDeckButtons()) {
        QVERIFY(w.inWindow(button));
        offered << button->text();
    }
    QVERIFY(offered.contains(QStringLiteral("一级简码")));
    QVERIFY(!offered.contains(QStringLiteral("收藏")));
    // Letters do nothing here; a deck's button leads on to its drill.
    w.type(QStringLiteral("abc"));
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Empty);
    QPushButton *other = drill->otherDeckButtons().at(offered.indexOf(QStringLiteral("一级简码")));
    QTest::mouseClick(other, Qt::LeftButton);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Start);
    QCOMPARE(drill->deckId(), QStringLiteral("level1"));
    QCOMPARE(drill->title(), QStringLiteral("一级简码"));
}

void TestDrill::summary_drillsExactlyTheMissedOnesAgain()
{
    const QStringList favorites { QStringLiteral("工"), QStringLiteral("了"), QStringLiteral("在"),
        QStringLiteral("以") };
    DrillWindow w(favorites);
    w.open();
    KZORDrillViewController *drill = w.openDeck(QStringLiteral("收藏"));
    QVERIFY(drill);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Start);
    w.press(Qt::Key_Return);
    // 了 answered wrong, 在 skipped, the others right; a missed card comes back until right.
    QSet<QString> missedOnce;
    QStringList shownCounts;
    for (int step = 0; step < 30 && drill->page() != KZORDrillViewController::Page::Summary;
         ++step) {
        if (drill->page() == KZORDrillViewController::Page::Answer) {
            w.press(Qt::Key_Space);
            continue;
        }
        const QString character = drill->characterLabel()->text();
        // A card back after its miss says so, and whether it was missed or skipped.
        QCOMPARE(drill->retryLabel()->isVisible(), missedOnce.contains(character));
        if (missedOnce.contains(character))
            QCOMPARE(drill->retryLabel()->text(),
                character == QStringLiteral("在") ? QStringLiteral("刚才跳过了，再来一次")
                                                  : QStringLiteral("刚才错了，再来一次"));
        // The count goes up with every card shown, returns too; each miss adds its return.
        const QString title = drill->title();
        shownCounts << title.mid(title.lastIndexOf(u' ') + 1);
        w.answerMillis = character == QStringLiteral("以") ? 9000 : 1200;
        if (!missedOnce.contains(character) && character == QStringLiteral("了")) {
            missedOnce << character;
            w.type(wrongCode(character, true));
        } else if (!missedOnce.contains(character) && character == QStringLiteral("在")) {
            missedOnce << character;
            w.press(Qt::Key_Space);
        } else {
            w.answer(drill, shortestCode(character, true));
        }
    }
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Summary);
    const QStringList expectedCounts { QStringLiteral("1/4"), QStringLiteral("2/4"),
        QStringLiteral("3/5"), QStringLiteral("4/6"), QStringLiteral("5/6"),
        QStringLiteral("6/6") };
    QCOMPARE(shownCounts, expectedCounts);
    QVERIFY(w.inWindow(drill->summaryLabel()));
    QVERIFY(drill->summaryLabel()->text().contains(QStringLiteral("正确率 50%（2/4）")));
    // The six cards the count went through: four characters, two of them twice.
    QVERIFY2(drill->summaryLabel()->text().contains(QStringLiteral("4 个字，作答 6 次")),
        qPrintable(drill->summaryLabel()->text()));
    QVERIFY(drill->summaryLabel()->text().contains(QStringLiteral("了、在")));
    QVERIFY(w.inWindow(drill->againButton()));
    QVERIFY(drill->againButton()->isEnabled());
    QVERIFY(w.inWindow(drill->doneButton()));
    // The slowest first, each opening its word.
    QVERIFY(!drill->slowestButtons().isEmpty());
    QVERIFY(drill->slowestButtons().first()->text().startsWith(QStringLiteral("以")));

    // From the keyboard alone: the summary's way on has it, and Shift+Tab reaches 再练错字.
    QTRY_COMPARE(QApplication::focusWidget(), drill->doneButton());
    w.press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), drill->againButton());
    w.press(Qt::Key_Return);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    QStringList drilled;
    for (int step = 0; step < 10 && drill->page() == KZORDrillViewController::Page::Card; ++step) {
        const QString character = drill->characterLabel()->text();
        drilled << character;
        w.answer(drill, shortestCode(character, true));
    }
    std::sort(drilled.begin(), drilled.end());
    QStringList missed { QStringLiteral("了"), QStringLiteral("在") };
    std::sort(missed.begin(), missed.end());
    QCOMPARE(drilled, missed);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Summary);
    // Nothing missed this time: nothing to drill again.
    QVERIFY(!drill->againButton()->isEnabled());

    // A slow character opens its detail; 完成 leaves the drill.
    QTest::mouseClick(drill->slowestButtons().first(), Qt::LeftButton);
    KZORSearchDetailVC *detail = nullptr;
    QTRY_VERIFY((detail = w.shown<KZORSearchDetailVC>()));
    QVERIFY(favorites.contains(detail->title()));
    w.learnNavigation()->popViewController(false);
    QTRY_VERIFY(w.shown<KZORDrillViewController>());
    QTest::mouseClick(drill->doneButton(), Qt::LeftButton);
    QTRY_VERIFY(w.shown<KZORLearnViewController>());
}

void TestDrill::stats_plotsTheScheduleAndKnownCounts()
{
    DrillWindow w;
    // A history: one character reviewed right until known, reviews on a few days with misses.
    practice::Schedule history(QStringLiteral("fixture"));
    const QStringList level1
        = practice::deck(KZORModel::shared(), true, QStringLiteral("level1"), {})->characters;
    for (int day : { -80, -79, -73, -57 })
        history.record(true, level1.at(0), true, 600, w.now.addDays(day));
    for (int i = 0; i < 8; ++i)
        history.record(true, level1.at(1 + i), i % 2 == 0, 900, w.now.addDays(-1));
    for (int i = 0; i < 4; ++i)
        history.record(true, level1.at(10 + i), true, 900, w.now);
    QVERIFY(practice::ScheduleFile(w.schedulePath()).save(history));

    w.open();
    w.showLearning();
    w.tapPracticeRow(KZORLearnViewController::practiceStatsTitle());
    KZORPracticeStatsViewController *stats = nullptr;
    QTRY_VERIFY((stats = w.shown<KZORPracticeStatsViewController>()));
    KZORPracticePlot *plot = stats->plot();
    QVERIFY(w.inWindow(plot));
    const QRectF area = plot->plotArea();
    QVERIFY(area.width() > 200 && area.height() > 120);
    QVERIFY(w.inWindow(plot, area));

    const QList<int> &reviews = plot->reviewsPerDay();
    QCOMPARE(reviews.size(), KZORPracticePlot::dayCount);
    QCOMPARE(reviews.at(KZORPracticePlot::dayCount - 1), 4);
    QCOMPARE(reviews.at(KZORPracticePlot::dayCount - 2), 8);
    QCOMPARE(reviews.at(KZORPracticePlot::dayCount - 1 - 80), 1);
    QCOMPARE(std::accumulate(reviews.cbegin(), reviews.cend(), 0), 16);
    const QStringList labels = plot->axisLabels();
    for (const char16_t *label : { u"复习次数", u"正确率", u"0%", u"100%", u"今天" })
        QVERIFY2(labels.contains(QString::fromUtf16(label)), qPrintable(QString::fromUtf16(label)));
    QVERIFY(labels.contains(w.now.date().addDays(-89).toString(QStringLiteral("M/d"))));

    // Yesterday's bar, in the reviews' colour, up to its height on the left axis.
    const qreal slot = area.width() / KZORPracticePlot::dayCount;
    const QPointF bar(area.left() + (KZORPracticePlot::dayCount - 1.5) * slot, area.bottom() - 3);
    QVERIFY(near(w.pixel(plot, bar), codeColor1()));
    const qreal top = area.bottom() - area.height() * 8 / plot->reviewsScale();
    QVERIFY(!near(w.pixel(plot, QPointF(bar.x(), top - 4)), codeColor1()));

    QStringList known;
    for (QLabel *label : stats->knownLabels()) {
        QVERIFY(w.inWindow(label));
        known << label->text();
    }
    QCOMPARE(known.size(), 4);
    QCOMPARE(known.at(0), QStringLiteral("一级简码　已掌握 1 / %1").arg(level1.size()));
    QVERIFY(known.at(1).startsWith(QStringLiteral("二级简码　已掌握 0 / ")));
}

void TestDrill::rootDeck_rootShownItsKeyTyped_data()
{
    QTest::addColumn<bool>("is86");
    QTest::addRow("86") << true;
    QTest::addRow("98") << false;
}

void TestDrill::rootDeck_rootShownItsKeyTyped()
{
    QFETCH(bool, is86);
    DrillWindow w;
    KZORUserDefaults::shared().saveValue(is86, KZORUserDefaults::wubiVersionKey());
    w.open();
    KZORDrillViewController *drill = w.startDeck(QStringLiteral("字根练习"));
    QVERIFY(drill);
    QCOMPARE(drill->is86(), is86);
    const split::RootFile &roots = split::RootFile::shared();
    QVERIFY2(!roots.roots(is86).isEmpty(), "the built root file reads");

    // The first card is the version's first root, its key the one letter to type.
    const split::KeyRoot first = roots.roots(is86).constFirst();
    QCOMPARE(drill->session()->current(), first.card);
    QCOMPARE(drill->characterLabel()->text(), first.root);
    QTRY_VERIFY(w.inWindow(drill->characterLabel()));
    QCOMPARE(drill->typedView()->places(), 1);
    w.type(QString(first.key));
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    QVERIFY(drill->lastVerdict().right);
    QVERIFY(!w.practice->schedule().card(is86, first.card).isNew());
    // The character card of the same glyph is not touched.
    QVERIFY(w.practice->schedule().card(is86, first.root).isNew());

    // One wrong letter is the answer at once: the key, its picture and letter.
    const split::KeyRoot *second = roots.rootOfCard(drill->session()->current(), is86);
    QVERIFY(second);
    const QChar wrong = second->key == u'x' ? u'y' : u'x';
    w.type(QString(wrong));
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Answer);
    QCOMPARE(drill->answerView()->codes(), QStringList { QString(second->key.toUpper()) });
    QTRY_VERIFY(w.inWindow(drill->answerView()));
    QVERIFY(drill->verdictLabel()->text().contains(QString(wrong.toUpper())));
    QCOMPARE(drill->keysLabel()->text(), QStringLiteral("按 ") + second->key.toUpper());
    QVERIFY(drill->splitLabel()->isHidden());
    QCOMPARE(w.practice->schedule().card(is86, second->card).lapses, 1);

    // Any key goes on to the next root, one place for its letter again.
    w.press(Qt::Key_Space);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    QCOMPARE(drill->typedView()->typed(), QString());

    // The rest typed right, the missed root among them again: the summary counts cards and
    // names the missed root by its glyph.
    for (int step = 0; step < 40 && drill->page() == KZORDrillViewController::Page::Card; ++step)
        w.type(QString(roots.rootOfCard(drill->session()->current(), is86)->key));
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Summary);
    const QString figures = drill->summaryLabel()->text();
    QVERIFY2(figures.contains(QStringLiteral("错了 1 张：") + second->root), qPrintable(figures));
    const int cards = KZORDrillViewController::defaultCardCount;
    QVERIFY2(figures.contains(QStringLiteral("（%1/%2）").arg(cards - 1).arg(cards)),
        qPrintable(figures));
    QVERIFY(drill->slowestButtons().isEmpty());
    QVERIFY(w.inWindow(drill->doneButton()));
}

void TestDrill::keyDeck_rootsChosenByPointerOrNumbers_data()
{
    QTest::addColumn<bool>("byPointer");
    QTest::addRow("pointer") << true;
    QTest::addRow("number keys") << false;
}

void TestDrill::keyDeck_rootsChosenByPointerOrNumbers()
{
    QFETCH(bool, byPointer);
    DrillWindow w;
    w.open();
    KZORDrillViewController *drill = w.startDeck(QStringLiteral("键位选字根"));
    QVERIFY(drill);
    const split::RootFile &roots = split::RootFile::shared();

    // Chooses the options that are (or, when `right` is false, the first one that is not)
    // roots of the shown key, as the user would.
    const auto choose = [&](bool right) {
        const QChar key = split::RootFile::keyOfCard(drill->session()->current());
        QSet<QString> own;
        for (const split::KeyRoot &root : roots.rootsOfKey(key, true))
            own.insert(root.root);
        const QStringList options = drill->session()->options();
        QStringList chosen;
        for (qsizetype i = 0; i < options.size(); ++i) {
            if (own.contains(options[i]) != right)
                continue;
            chosen << QString::number(i + 1);
            if (!right)
                break;
        }
        for (const QString &number : std::as_const(chosen)) {
            QPushButton *option = drill->optionButtons().at(number.toInt() - 1);
            if (byPointer) {
                QTRY_VERIFY(w.inWindow(option));
                QTest::mouseClick(option, Qt::LeftButton);
            } else {
                w.type(number);
            }
            QVERIFY(option->isChecked());
        }
        if (byPointer) {
            QTRY_VERIFY(w.inWindow(drill->confirmButton()));
            QTest::mouseClick(drill->confirmButton(), Qt::LeftButton);
        } else {
            w.press(Qt::Key_Return);
        }
    };

    QCOMPARE(drill->characterLabel()->text(), QStringLiteral("A"));
    QCOMPARE(drill->session()->options().size(), practice::DrillSession::optionCount);
    for (QPushButton *option : drill->optionButtons())
        QTRY_VERIFY2(w.inWindow(option), qPrintable(option->text()));
    QVERIFY(drill->typedView()->isHidden());
    const QString firstCard = drill->session()->current();
    choose(true);
    QVERIFY2(drill->lastVerdict().right, qPrintable(drill->lastVerdict().typed));
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    QCOMPARE(w.practice->schedule().card(true, firstCard).repetitions, 1);

    // A root of another key is wrong: the answer names the key's own among the options.
    QCOMPARE(drill->characterLabel()->text(), QStringLiteral("B"));
    choose(false);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Answer);
    const practice::Verdict verdict = drill->lastVerdict();
    QVERIFY(!verdict.right);
    QVERIFY(!verdict.rightRoots.isEmpty());
    QVERIFY2(w.inWindow(drill->keysLabel()), qPrintable(drill->keysLabel()->text()));
    for (const QString &root : verdict.rightRoots)
        QVERIFY2(drill->keysLabel()->text().contains(root), qPrintable(drill->keysLabel()->text()));
    QVERIFY(!drill->optionButtons().constFirst()->isVisible());
    // Letters choose nothing on a key's card; Space with nothing chosen shows the answer.
    w.press(Qt::Key_Space);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    w.type(QStringLiteral("abc"));
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Card);
    w.press(Qt::Key_Space);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Answer);
    QVERIFY(drill->lastVerdict().skipped);
}

void TestDrill::wrongCharacter_showsItsSplit()
{
    DrillWindow w;
    w.open();
    KZORDrillViewController *drill = w.startDeck(QStringLiteral("常用3500字"));
    QVERIFY(drill);
    const QString character = drill->characterLabel()->text();
    const std::optional<split::CharacterSplit> found
        = split::SplitFile::shared().find(character, true);
    if (!found)
        QSKIP("built without the decomposition package: no splits");
    w.type(wrongCode(character, true));
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Answer);
    QTRY_VERIFY(w.inWindow(drill->splitLabel()));
    QString expected = QStringLiteral("拆分：") + split::rootsWithKeys(*found);
    if (!found->tail.isNull())
        expected += QStringLiteral("，识别码 ") + found->tail.toUpper();
    QCOMPARE(drill->splitLabel()->text(), expected);

    // A right answer has nothing to explain.
    w.press(Qt::Key_Space);
    w.answer(drill, shortestCode(drill->characterLabel()->text(), true));
    QVERIFY(drill->lastVerdict().right);
    QVERIFY(drill->lastVerdict().splitHint.isEmpty());
}

void TestDrill::rootFileMissingOrMalformed_emptyDeckAndOneWarning_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    QTest::addRow("missing") << QByteArray() << false;
    QTest::addRow("no root line") << QByteArray("# roots\n86\tg\n\x01\x02garbage\n") << true;
    QTest::addRow("not text") << QByteArray("\xff\xfe\x00\x01\x02", 5) << true;
}

void TestDrill::rootFileMissingOrMalformed_emptyDeckAndOneWarning()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    DrillWindow w;
    w.open();
    // The dataset is in memory already; only the root file is looked for in this folder.
    BundleFixture bundle;
    if (present)
        bundle.write(QStringLiteral("Qelvo_roots.txt"), content);
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^The root drill has no roots")));
    w.showLearning();
    QVERIFY(w.practiceRows().contains(QStringLiteral("字根练习|今日待复习 0")));
    KZORDrillViewController *drill = w.openDeck(QStringLiteral("字根练习"));
    QVERIFY(drill);
    QCOMPARE(drill->page(), KZORDrillViewController::Page::Empty);
    QVERIFY2(drill->emptyLabel()->text().startsWith(QStringLiteral("字根表没能载入")),
        qPrintable(drill->emptyLabel()->text()));
    QVERIFY(w.inWindow(drill->emptyLabel()));
    QStringList offered;
    for (QPushButton *button : drill->otherDeckButtons())
        offered << button->text();
    QVERIFY(offered.contains(QStringLiteral("一级简码")));
    QVERIFY(!offered.contains(QStringLiteral("键位选字根")));
}

QTEST_MAIN(TestDrill)
#include "tst_drill.moc"
