// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/AppScreens.h"
#include "detail/KZORSearchDetailVC.h"
#include "favorites/KZORFavoritesListVC.h"
#include "favorites/KZORFavoritesTableView.h"
#include "kit/NavigationBar.h"
#include "kit/NavigationController.h"
#include "kit/SaveFailures.h"
#include "kit/Window.h"
#include "model/KZORModel.h"
#include "rows/BrowseRoles.h"
#include "rows/RVQuestionListViewCell.h"
#include "rows/RVRefreshControl.h"
#include "search/KZORSearchMatcher.h"
#include "store/KZORConstants.h"

#include "detail/FavoritesFixture.h"
#include "detail/WordFixture.h"
#include "support/PopupMenu.h"
#include "support/PrivateRuntime.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest/QtTest>

#include <memory>

namespace {

// The title an empty list carries: the bare name with no count in brackets.
const QString favoritesTitle = QStringLiteral("收藏夹");

// The helper program that plays a second device. QELVO_BIN_DIR is a string literal set by the
// build, so the path is fixed at compile time and the program must be built before the test runs.
QString cloudPeer()
{
    return QStringLiteral(QELVO_BIN_DIR "/cloudpeer");
}

// The favourites screen pushed onto a navigation stack in a shown window, as the me tab does.
struct Shown
{
    kit::Window window;
    kit::NavigationController *navigation;
    KZORFavoritesListVC *screen;

    // Shows the window before pushing the screen, and returns only once the screen has fully
    // appeared, so a test can send input at once. Whatever the stores should hold for the first
    // reading has to be written before a Shown is made.
    Shown()
    {
        navigation = new kit::NavigationController(new kit::ViewController);
        navigation->rootViewController()->setTitle(QStringLiteral("我的"));
        window.setRootViewController(navigation);
        window.resize(700, 640);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        screen = new KZORFavoritesListVC;
        // Pushed without animation; the wait below still covers any appearance step that needs the
        // event loop.
        navigation->pushViewController(screen, false);
        QTRY_COMPARE(screen->appearance(), kit::ViewController::Appearance::Appeared);
    }

    // These accessors ask the screen afresh at each call, so they work only while the screen is
    // alive, that is, until a test pops it.
    KZORFavoritesTableView *view() const { return screen->tableView(); }
    QWidget *viewport() const { return view()->viewport(); }
    QAbstractItemModel *model() const { return view()->model(); }
    // Row rectangles are in viewport coordinates, while presses sent to the window's handle need
    // window coordinates; this converts the one to the other.
    QPoint inWindow(QPoint viewportPoint) const
    {
        return viewport()->mapTo(&window, viewportPoint);
    }
    // In viewport coordinates and as scrolled at this moment, so a rectangle taken earlier goes
    // stale when rows are removed or the list scrolls.
    QRect rowRect(int row) const { return view()->visualRect(model()->index(row, 0)); }

    /** The words of the rows, as the list shows them. */
    QStringList words() const
    {
        // Read from the model rather than from the screen's pixels, so rows scrolled out of sight
        // count too, and duplicates and order show up as they are.
        QStringList shown;
        for (int row = 0; row < model()->rowCount(); ++row)
            shown.append(model()
                             ->index(row, 0)
                             .data(BrowseRole::Cell)
                             .value<RVQuestionListViewCell>()
                             .wordLbl.text);
        return shown;
    }
    RVQuestionListViewCell cell(int row) const
    {
        return model()->index(row, 0).data(BrowseRole::Cell).value<RVQuestionListViewCell>();
    }
    /** The bar's button for the version switch. */
    QAbstractButton *versionButton() const
    {
        // Found by its text, since the text is what tells the version. The search runs anew at
        // each call, so callers need not rely on the bar keeping the same button after a switch.
        for (auto *button : navigation->navigationBar()->findChildren<QAbstractButton *>()) {
            if (button->isVisible()
                && (button->text() == QStringLiteral("86版")
                    || button->text() == QStringLiteral("98版")))
                return button;
        }
        // Null when no such button is visible, which callers that wait for a change have to allow
        // for.
        return nullptr;
    }
    /** Whether the confirmation shows over `row`, inside the visible list. */
    bool confirmationShownOver(int row) const
    {
        // The whole button must lie inside the viewport, but it only has to overlap the row. The
        // button alone is not enough: revealedRow() must name the same row, or a confirmation left
        // over from another row would pass.
        QPushButton *button = view()->deleteButton();
        return button->isVisible() && view()->revealedRow() == row
            && viewport()->rect().contains(button->geometry())
            && rowRect(row).intersects(button->geometry())
            && button->text() == QStringLiteral("取消收藏");
    }
};

} // namespace

// Drives the favourites screen with real input events and checks the rows, the title and both
// stored copies, local and cloud. Each test makes a FavoritesFixture, fills the stores, and only
// then makes a Shown, whose screen reads them; being declared later, the Shown is also destroyed
// first, while the stores still exist. Functions ending in _data supply the cases that the test of
// the same name fetches. The word dataset and the touch device are set up once and shared by all
// tests.
class TestFavorites : public QObject
{
    Q_OBJECT

    // Where the stores keep their lock files while the test runs.
    PrivateRuntime m_runtime;

private slots:
    void initTestCase();
    void rows_data();
    void rows();
    void versionButton_showsTheOtherVersion();
    void pullDown_readsAgainInStoredOrder_data();
    void pullDown_readsAgainInStoredOrder();
    void phrase_opensWithItsCodeInEitherVersion();
    void tapOpensDetail_andReturnReadsAgain();
    void removal_data();
    void removal();
    void removal_ofADuplicate();
    void removalThatCannotBeSaved_showsANotice_data();
    void removalThatCannotBeSaved_showsANotice();
    void saveThatFailedBeforeTheWindow_showsANotice();
    void confirmation_canBeWithdrawn_data();
    void confirmation_canBeWithdrawn();
    void secondProcessAddsAFavorite();
    void cloudChangeWhileConfirming();
    void thousandsOfFavorites();

private:
    std::unique_ptr<WordFixture> m_fixture;
    std::unique_ptr<QPointingDevice> m_touch;
};

// Runs once before the tests. The dataset is small on purpose of the checks: 好 has two codes in 86
// but one in 98, so a switch of version changes both the text and the number of badges.
void TestFavorites::initTestCase()
{
    AppScreens::install();
    m_fixture = std::make_unique<WordFixture>(
        R"({"86": {"好": ["vb", "vbg"], "国": ["l", "lgyi"], "干": ["f", "fggh"]},
            "98": {"好": ["vbt"], "国": ["lgy"], "干": ["fggh"]}})");
    m_touch.reset(QTest::createTouchDevice());
}

// Badges are the codes in capitals followed by three spaces, in the dataset's order, with "-"
// filling up to four places. So 国 with l and lgyi gives "L   ", "LGYI   ", "-", "-": the place
// follows the order of the codes, not their length.
void TestFavorites::rows_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("firstBadges");

    QTest::addRow("three, in stored order") << QStringList { "国", "好", "干" } << "收藏夹(3)"
                                            << QStringList { "L   ", "LGYI   ", "-", "-" };
    QTest::addRow("a character the dataset lacks")
        << QStringList { "a", "好" } << "收藏夹(2)" << QStringList { "-", "-", "-", "-" };
    // The phrase takes the first two letters of each character's full code: vbg gives VB and lgyi
    // gives LG, together VBLG.
    QTest::addRow("a phrase, with the code of the phrase rule")
        << QStringList { "好国", "好" } << "收藏夹(2)" << QStringList { "VBLG   ", "-", "-", "-" };
    // A duplicate keeps its own row and is counted, hence 3 in the title for two different words.
    QTest::addRow("the same word twice") << QStringList { "好", "国", "好" } << "收藏夹(3)"
                                         << QStringList { "VB   ", "VBG   ", "-", "-" };
    // With nothing stored the title loses its brackets, and there is no first row whose badges
    // could be compared.
    QTest::addRow("none") << QStringList {} << "收藏夹" << QStringList {};
}

// Checks the first reading for each stored list: title, order, and either the hint of an empty
// list or the first row's badges and colour.
void TestFavorites::rows()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, title);
    QFETCH(QStringList, firstBadges);

    FavoritesFixture favorites;
    // As an older version or another program left them: the local copy alone, as stored.
    favorites.defaults.setObject(stored, KZORUserDefaults::favoritesItemsKey());
    Shown shown;
    // Checks the model's consistency now and at each later change, and reports a breach as a
    // failure of this test.
    QAbstractItemModelTester tester(
        shown.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(shown.screen->title(), title);
    QCOMPARE(shown.words(), stored);
    // An empty list says how a word gets here, in sight; a list with rows says nothing.
    auto *empty = shown.screen->findChild<QLabel *>(QStringLiteral("emptyLbl"));
    QVERIFY(empty);
    QCOMPARE(empty->isVisible(), stored.isEmpty());
    if (stored.isEmpty()) {
        QVERIFY(empty->text().contains(QStringLiteral("星标")));
        // The label is not inside the viewport, so mapTo() cannot convert between them; going
        // through global coordinates can.
        const QRect over(
            shown.viewport()->mapFromGlobal(empty->mapToGlobal(QPoint(0, 0))), empty->size());
        QVERIFY(shown.viewport()->rect().contains(over));
        // Beside the table, not one of its rows: the table still holds none; and over it.
        QVERIFY(!shown.viewport()->isAncestorOf(empty));
        // childAt() gives the topmost visible child at that point, so a table lying over the label
        // would be found here instead.
        QCOMPARE(shown.screen->childAt(empty->geometry().center()), empty);
        // What follows needs a row 0.
        return;
    }
    const RVQuestionListViewCell first = shown.cell(0);
    QCOMPARE(badgeTexts(first), firstBadges);
    QCOMPARE(first.accessoryType, RVCellAccessory::DisclosureIndicator);
    // The first row shows in the list, its first badge blue unless it has no codes.
    QVERIFY(shown.viewport()->rect().contains(shown.rowRect(0)));
    // Compares two truths: blue is expected exactly when the first badge is a code. For the stored
    // "a" the badge is "-", so finding blue there would fail as well.
    QCOMPARE(WordFixture::drawsColor(shown.viewport(), codeColor1(), shown.rowRect(0)),
        firstBadges.first() != "-");
}

// Switches to 98 and back, checking at each stop that badges and pictures follow while the stored
// default stays at 86.
void TestFavorites::versionButton_showsTheOtherVersion()
{
    FavoritesFixture favorites;
    favorites.store.saveFavorites({ "好", "国" });
    Shown shown;
    QVERIFY(shown.screen->is86Word());
    QAbstractButton *button = shown.versionButton();
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("86版"));
    // The picture spells the first code, here vb, not the longer vbg.
    QCOMPARE(pictureLetters(shown.cell(0), true), QStringLiteral("VB"));

    QTest::mouseClick(button, Qt::LeftButton);
    // While no version button is visible the lookup gives null; the empty string then simply fails
    // to match, and the comparison is tried again instead of following a null pointer.
    QTRY_COMPARE(
        shown.versionButton() ? shown.versionButton()->text() : QString(), QStringLiteral("98版"));
    QVERIFY(!shown.screen->is86Word());
    // 好 has only vbt in 98, so the second place, VBG in 86, has to fall back to "-" rather than
    // keep its old badge.
    QCOMPARE(badgeTexts(shown.cell(0)), (QStringList { "VBT   ", "-", "-", "-" }));
    QCOMPARE(pictureLetters(shown.cell(0), false), QStringLiteral("VBT"));
    QCOMPARE(badgeTexts(shown.cell(1)), (QStringList { "LGY   ", "-", "-", "-" }));
    QCOMPARE(shown.screen->title(), QStringLiteral("收藏夹(2)"));
    // The choice belongs to this visit: the default version stays.
    QVERIFY(favorites.store.isWubi86());

    // Looked up again, because the pointer from before the switch may no longer be the bar's
    // button.
    QTest::mouseClick(shown.versionButton(), Qt::LeftButton);
    QTRY_COMPARE(
        shown.versionButton() ? shown.versionButton()->text() : QString(), QStringLiteral("86版"));
    QCOMPARE(badgeTexts(shown.cell(0)), (QStringList { "VB   ", "VBG   ", "-", "-" }));
}

void TestFavorites::pullDown_readsAgainInStoredOrder_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("pull down") << "pull";
    QTest::addRow("F5") << "F5";
    QTest::addRow("Ctrl+R") << "Ctrl+R";
}

// Changes the stored list without the screen being told, then asks for a new reading by gesture or
// key and expects the new list in its stored order.
void TestFavorites::pullDown_readsAgainInStoredOrder()
{
    QFETCH(QString, how);
    FavoritesFixture favorites;
    favorites.store.saveFavorites({ "干", "好", "国" });
    Shown shown;
    // Written behind the screen's back, as a sync tool might before it says so.
    favorites.defaults.setObject(QStringList { "国", "干" }, KZORUserDefaults::favoritesItemsKey());
    // Both copies get the same list, so the expected rows do not depend on which of them the
    // reading prefers.
    favorites.cloud.setObject(QStringList { "国", "干" }, favorites.store.favoritesKey());
    // Still the old rows: this proves that the later change comes from the refresh and not from
    // the write itself.
    QCOMPARE(shown.words(), (QStringList { "干", "好", "国" }));

    QWindow *handle = shown.window.windowHandle();
    // The second round has nothing new to read. It checks that the first one left the control
    // ready for use and that reading again changes nothing.
    for (int pulls = 0; pulls < 2; ++pulls) {
        if (how == "pull") {
            // Starts near the top of the list and goes down 220 pixels in 22 moves of 10, with a
            // short delay before each, so the list sees a drag and not a jump.
            const QPoint origin = shown.inWindow(QPoint(300, 30));
            QTest::mousePress(handle, Qt::LeftButton, {}, origin);
            for (int dy = 10; dy <= 220; dy += 10)
                QTest::mouseMove(handle, origin + QPoint(0, dy), 5);
            QTest::mouseRelease(handle, Qt::LeftButton, {}, origin + QPoint(0, 220));
            // The list has to spring back fully before the next round may press at the same place.
            QTRY_COMPARE(shown.view()->pullDistance(), 0.0);
        } else {
            // The key goes to the window, so the focus is put in the list first, as it would be
            // for someone using the keyboard.
            shown.view()->setFocus();
            QTest::keyClick(&shown.window, how == "F5" ? Qt::Key_F5 : Qt::Key_R,
                how == "F5" ? Qt::NoModifier : Qt::ControlModifier);
        }
        QCOMPARE(shown.words(), (QStringList { "国", "干" }));
        QCOMPARE(shown.screen->title(), QStringLiteral("收藏夹(2)"));
        QVERIFY(!shown.screen->refreshControl()->isRefreshing());
    }
}

// Opens the same phrase under 86 and then under 98, coming back in between, and compares the
// detail's codes with what the search itself finds.
void TestFavorites::phrase_opensWithItsCodeInEitherVersion()
{
    FavoritesFixture favorites;
    favorites.store.saveFavorites({ "好国" });
    Shown shown;
    for (const bool is86 : { true, false }) {
        if (!is86) {
            QTest::mouseClick(shown.versionButton(), Qt::LeftButton);
            QTRY_VERIFY(!shown.screen->is86Word());
        }
        QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, shown.rowRect(0).center());
        KZORSearchDetailVC *detail = nullptr;
        // The top controller may still be the list just after the click; the cast then gives null
        // and the condition is tried again. The assignment leaves the pointer ready for the checks
        // below.
        QTRY_VERIFY(
            (detail = qobject_cast<KZORSearchDetailVC *>(shown.navigation->topViewController())));
        // The codes alone could not tell the versions apart: vbt and lgy begin with the same pairs
        // as vbg and lgyi, so the phrase gives vblg in both.
        QCOMPARE(detail->is86Word(), is86);
        QVERIFY(detail->questionModle().has_value());
        // The one code the phrase rule builds, as the detail of the search shows it.
        KZORSearchMatcher matcher;
        // Both settings come before refreshSearch(), which fills the array for the settings in
        // force.
        matcher.setSingleWord(false);
        matcher.setIs86Word(is86);
        matcher.refreshSearch(QStringLiteral("好国"));
        QCOMPARE(detail->questionModle()->codeList(), matcher.searchArray().first().codeList());
        QCOMPARE(detail->questionModle()->codeList().size(), 1);
        QCOMPARE(detail->questionModle()->codeList().first().size(), 4);
        // Wubi gives no root to the letter z, so a z here would mean the code was not built from
        // real ones.
        QVERIFY(!detail->questionModle()->codeList().first().contains(u'z'));
        // The detail must have finished appearing before it is popped, or the pop would fall into
        // a transition still running.
        QTRY_COMPARE(detail->appearance(), kit::ViewController::Appearance::Appeared);
        shown.navigation->popViewController(false);
        QTRY_COMPARE(shown.screen->appearance(), kit::ViewController::Appearance::Appeared);
    }
}

// Opens the second row, takes the star away on the detail, and expects the list to read the stores
// again when it reappears.
void TestFavorites::tapOpensDetail_andReturnReadsAgain()
{
    FavoritesFixture favorites;
    favorites.store.saveFavorites({ "国", "好" });
    Shown shown;
    QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, shown.rowRect(1).center());
    KZORSearchDetailVC *detail = nullptr;
    QTRY_VERIFY(
        (detail = qobject_cast<KZORSearchDetailVC *>(shown.navigation->topViewController())));
    QCOMPARE(detail->title(), QStringLiteral("好"));
    QVERIFY(detail->is86Word());
    QCOMPARE(detail->questionModle()->codeList(), (QStringList { "vb", "vbg" }));
    QVERIFY(detail->hidesBottomBarWhenPushed());
    QTRY_COMPARE(detail->appearance(), kit::ViewController::Appearance::Appeared);

    // Unstarred there, gone here on return.
    QAbstractButton *star = detail->favoritesButton();
    // The star shows the word as a favourite, so the click below removes it rather than adding it.
    QVERIFY(star->isChecked());
    QTest::mouseClick(star, Qt::LeftButton);
    shown.navigation->popViewController(false);
    QTRY_COMPARE(shown.screen->appearance(), kit::ViewController::Appearance::Appeared);
    QCOMPARE(shown.words(), QStringList { "国" });
    QCOMPARE(shown.screen->title(), QStringLiteral("收藏夹(1)"));
}

// Six ways to ask for a removal. They must all end at the same confirmation, so the test shares
// its checks from there on.
void TestFavorites::removal_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("context menu") << "menu";
    QTest::addRow("Delete key") << "key";
    QTest::addRow("mouse swipe") << "mouse";
    QTest::addRow("touch swipe") << "touch";
    QTest::addRow("trackpad swipe") << "trackpad";
    QTest::addRow("screen reader's actions") << "accessible";
}

// Asks in one of six ways, checks that nothing has changed yet, confirms, and then checks rows,
// both stored copies, the fading picture, the current row and the title.
void TestFavorites::removal()
{
    QFETCH(QString, how);
    FavoritesFixture favorites;
    favorites.store.saveFavorites({ "国", "好", "干" });
    Shown shown;
    QWindow *handle = shown.window.windowHandle();
    // The middle row, so a neighbour on each side shows that the right one went.
    const int row = 1;
    // Taken before the removal, because it is later compared with the place of the fading picture.
    const QRect rect = shown.rowRect(row);

    if (how == "menu") {
        QTest::mouseClick(handle, Qt::RightButton, {}, shown.inWindow(rect.center()));
        QMenu *menu = openMenu();
        QVERIFY(menu);
        QAction *remove = nullptr;
        // Chosen by its text, so the order of the menu's entries does not matter.
        for (QAction *action : menu->actions()) {
            if (action->text() == QStringLiteral("取消收藏"))
                remove = action;
        }
        QVERIFY(remove);
        // Activated and confirmed by keyboard, which needs no position inside the menu.
        menu->setActiveAction(remove);
        QTest::keyClick(menu, Qt::Key_Return);
    } else if (how == "key") {
        shown.view()->setFocus();
        // Home and then Down reach row 1 whichever row was current before.
        QTest::keyClick(shown.view(), Qt::Key_Home);
        QTest::keyClick(shown.view(), Qt::Key_Down);
        QCOMPARE(shown.view()->currentIndex().row(), row);
        QTest::keyClick(shown.view(), Qt::Key_Delete);
    } else if (how == "accessible") {
        // The row's own action, as a screen reader lists it beside Press.
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(shown.view());
        // The list's accessible children start with its rows, so the row number serves as the
        // child index.
        QAccessibleInterface *cell = list->child(row);
        // The name starts with the word and a space; more may follow.
        QVERIFY(cell && cell->text(QAccessible::Name).startsWith(QStringLiteral("好 ")));
        QAccessibleActionInterface *actions = cell->actionInterface();
        QVERIFY(actions && actions->actionNames().contains(QStringLiteral("取消收藏")));
        actions->doAction(QStringLiteral("取消收藏"));
    } else if (how == "trackpad") {
        const QPointF at = shown.viewport()->mapToGlobal(rect.center());
        // Six updates of 12 pixels to the left, 72 in all. No begin or end phase is sent, so the
        // updates alone must bring up the confirmation.
        for (int step = 0; step < 6; ++step) {
            QWheelEvent wheel(rect.center(), at, QPoint(-12, 0), QPoint(-24, 0), Qt::NoButton,
                Qt::NoModifier, Qt::ScrollUpdate, false);
            QApplication::sendEvent(shown.viewport(), &wheel);
        }
    } else {
        // Across the row from right to left, in small steps, as a finger or a hand does.
        const QPoint start = shown.inWindow(QPoint(rect.right() - 40, rect.center().y()));
        // Window coordinates suit both kinds of input: the mouse goes to the window's handle and
        // the touch to the window widget. Each touchEvent() is a temporary that sends its event
        // when the statement ends, so press, moves and release arrive one by one.
        if (how == "mouse")
            QTest::mousePress(handle, Qt::LeftButton, {}, start);
        else
            QTest::touchEvent(&shown.window, m_touch.get()).press(0, start);
        // Ends 160 pixels to the left of the start, far beyond the 30 that
        // confirmation_canBeWithdrawn uses for a swipe that does not count.
        for (int dx = 10; dx <= 160; dx += 10) {
            if (how == "mouse")
                QTest::mouseMove(handle, start - QPoint(dx, 0), 5);
            else
                QTest::touchEvent(&shown.window, m_touch.get()).move(0, start - QPoint(dx, 0));
        }
        if (how == "mouse")
            QTest::mouseRelease(handle, Qt::LeftButton, {}, start - QPoint(160, 0));
        else
            QTest::touchEvent(&shown.window, m_touch.get()).release(0, start - QPoint(160, 0));
    }
    QTRY_VERIFY(shown.confirmationShownOver(row));
    // Waits for the button to open to its full width, so the confirming click lands on its final
    // shape.
    QTRY_COMPARE(shown.view()->deleteButton()->width(), KZORFavoritesTableView::deleteButtonWidth);
    // Nothing is removed before the confirmation.
    QCOMPARE(favorites.local(), (QStringList { "国", "好", "干" }));
    QCOMPARE(shown.words(), (QStringList { "国", "好", "干" }));
    // The swipe opened nothing.
    QCOMPARE(shown.navigation->topViewController(), shown.screen);

    if (how == "accessible") {
        // The confirmation has the keyboard, so the screen reader says it at once, and its
        // press confirms.
        QTRY_COMPARE(QApplication::focusWidget(), shown.view()->deleteButton());
        // The confirmation is itself a child of the list, placed after the rows: with rows 0 to 2
        // its index is 3.
        QAccessibleInterface *button
            = QAccessible::queryAccessibleInterface(shown.view()->deleteButton());
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("取消收藏"));
        QCOMPARE(QAccessible::queryAccessibleInterface(shown.view())->indexOfChild(button),
            shown.model()->rowCount());
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // An accessible press may be carried out only after doAction() has returned, so this
        // waits; the checks below compare at once.
        QTRY_COMPARE(shown.words(), (QStringList { "国", "干" }));
    } else if (how == "key")
        QTest::keyClick(shown.view()->deleteButton(), Qt::Key_Return);
    else
        QTest::mouseClick(shown.view()->deleteButton(), Qt::LeftButton);
    QCOMPARE(shown.words(), (QStringList { "国", "干" }));
    // The confirmed removal has to reach the local copy and the cloud copy alike.
    QCOMPARE(favorites.local(), (QStringList { "国", "干" }));
    QCOMPARE(favorites.inCloud(), (QStringList { "国", "干" }));
    QVERIFY(!shown.view()->deleteButton()->isVisible());
    // The removed row fades out where it stood, and is gone.
    auto *fading = shown.viewport()->findChild<QLabel *>(QStringLiteral("removedRowPicture"));
    QVERIFY(fading && fading->isVisible());
    // The picture covers the place the row had before the rows below moved up.
    QCOMPARE(fading->geometry(), rect);
    // Looked up by name until nothing is found, so the picture must be destroyed and not merely
    // hidden.
    QTRY_VERIFY(!shown.viewport()->findChild<QLabel *>(QStringLiteral("removedRowPicture")));
    // The keyboard goes on from the row that took its place.
    QCOMPARE(shown.view()->currentIndex().row(), row);
    // The count follows the rows shown.
    QCOMPARE(shown.screen->title(), QStringLiteral("收藏夹(2)"));
    QCOMPARE(shown.navigation->topViewController(), shown.screen);
}

// Each store fails alone once and then both together, which also settles which file the notice has
// to name.
void TestFavorites::removalThatCannotBeSaved_showsANotice_data()
{
    QTest::addColumn<bool>("cloudReplaced");
    QTest::addColumn<bool>("localReplaced");
    QTest::addRow("a folder at the cloud file's path") << true << false;
    QTest::addRow("a folder at the preferences' path") << false << true;
    QTest::addRow("folders at both paths") << true << true;
}

// Puts a folder where a store keeps its file, so the next save fails, then removes a favourite and
// expects the window to tell of it without covering the list.
void TestFavorites::removalThatCannotBeSaved_showsANotice()
{
    QFETCH(bool, cloudReplaced);
    QFETCH(bool, localReplaced);
    // What the stores of an earlier case told of when they ended, with no window open, is not
    // this case's to show.
    kit::SaveFailures::instance().takeUnheard();
    FavoritesFixture favorites;
    // Saved before the paths are replaced: the files must exist, or QFile::remove() below would
    // fail.
    favorites.store.saveFavorites({ "国", "好", "干" });
    // The cloud store sees its file replaced, and reads again before the screen shows.
    QSignalSpy reread(&favorites.cloud, &kit::CloudKeyValueStore::didChangeExternally);
    for (const auto &[replace, path] : { std::pair(cloudReplaced, favorites.cloud.filePath()),
             std::pair(localReplaced, favorites.defaults.fileName()) }) {
        // A file cannot be written where a folder of the same name stands, so this makes the save
        // fail without relying on permissions.
        if (replace)
            QVERIFY(QFile::remove(path) && QDir().mkpath(path));
    }
    // Waited for only when the cloud file was replaced, as nothing else here would raise the
    // signal.
    if (cloudReplaced)
        QVERIFY(reread.wait(10000));
    Shown shown;
    // Replacing the files loses no rows: the list still shows what was saved before.
    QCOMPARE(shown.words(), (QStringList { "国", "好", "干" }));
    // Looked up at each use, since the notice may not exist until a failure has to be shown.
    const auto notice
        = [&] { return shown.window.findChild<QStatusBar *>(QStringLiteral("saveFailureNotice")); };
    // Either no notice yet or a hidden one; a visible one would make the later check pass without
    // any removal.
    QVERIFY(!notice() || !notice()->isVisible());

    shown.view()->setFocus();
    QTest::keyClick(shown.view(), Qt::Key_Home);
    QTest::keyClick(shown.view(), Qt::Key_Down);
    QTest::keyClick(shown.view(), Qt::Key_Delete);
    QTRY_VERIFY(shown.confirmationShownOver(1));
    QTest::keyClick(shown.view()->deleteButton(), Qt::Key_Return);

    // The window says which file could not be saved, in sight below the screens.
    QTRY_VERIFY(notice() && notice()->isVisible());
    const QRect area(notice()->mapTo(&shown.window, QPoint()), notice()->size());
    QVERIFY2(shown.window.rect().contains(area) && !area.isEmpty(),
        qPrintable(QStringLiteral("the notice lies at %1,%2 %3x%4")
                       .arg(area.x())
                       .arg(area.y())
                       .arg(area.width())
                       .arg(area.height())));
    // When both saves fail, the name expected is that of the preferences file; the cloud file is
    // named only when it fails alone.
    const QString named
        = QFileInfo(localReplaced ? favorites.defaults.fileName() : favorites.cloud.filePath())
              .fileName();
    QVERIFY2(notice()->currentMessage().contains(named)
            && notice()->currentMessage().contains(QStringLiteral("没能保存")),
        qPrintable(notice()->currentMessage()));
    // Not over the list: its rows stay in sight.
    const QRect list(shown.viewport()->mapTo(&shown.window, QPoint()), shown.viewport()->size());
    // Both rectangles are in window coordinates, so they can be compared directly.
    QVERIFY(!list.intersects(area));
}

// A failure that happens while no window is open has to be kept and shown by the next window.
void TestFavorites::saveThatFailedBeforeTheWindow_showsANotice()
{
    // The preferences cannot be written from the start, as with a folder at their path.
    kit::SaveFailures::instance().takeUnheard();
    FavoritesFixture favorites;
    // The folder is made before anything is saved, so there is no file to remove first.
    QVERIFY(QDir().mkpath(favorites.defaults.fileName()));
    favorites.store.saveFavorites({ "国" });
    Shown shown;
    // Looked up once and without waiting: the notice must be there by the time the screen has
    // appeared.
    auto *notice = shown.window.findChild<QStatusBar *>(QStringLiteral("saveFailureNotice"));
    QVERIFY(notice && notice->isVisible());
    QVERIFY2(notice->currentMessage().contains(QFileInfo(favorites.defaults.fileName()).fileName()),
        qPrintable(notice->currentMessage()));
}

// Removing one of two equal words takes every copy out of the stores but only the chosen row out
// of the list. With 好, 国, 好 and row 0 removed, the stores hold 国 while the rows are 国, 好.
void TestFavorites::removal_ofADuplicate()
{
    FavoritesFixture favorites;
    favorites.defaults.setObject(
        QStringList { "好", "国", "好" }, KZORUserDefaults::favoritesItemsKey());
    Shown shown;
    shown.screen->askToRemove(0);
    QTRY_VERIFY(shown.confirmationShownOver(0));
    QTest::mouseClick(shown.view()->deleteButton(), Qt::LeftButton);
    QCOMPARE(favorites.local(), QStringList { "国" });
    QCOMPARE(favorites.inCloud(), QStringList { "国" });
    QCOMPARE(shown.words(), (QStringList { "国", "好" }));

    // Removing the last row leaves an empty list under 收藏夹 with no count, saying how to add
    // one; reading again and the next visit say the same.
    shown.screen->askToRemove(1);
    // This row's word is already gone from the stores; removing it must still work and take the
    // row away.
    QTRY_VERIFY(shown.confirmationShownOver(1));
    QTest::mouseClick(shown.view()->deleteButton(), Qt::LeftButton);
    // Only 国 is left now, at row 0.
    shown.screen->askToRemove(0);
    QTRY_VERIFY(shown.confirmationShownOver(0));
    QTest::mouseClick(shown.view()->deleteButton(), Qt::LeftButton);
    QCOMPARE(shown.words(), QStringList {});
    QCOMPARE(favorites.local(), QStringList {});
    QCOMPARE(shown.screen->title(), favoritesTitle);
    QTRY_VERIFY(shown.screen->findChild<QLabel *>(QStringLiteral("emptyLbl"))->isVisible());
    // Reads the stores again, which must not bring back a count or a row.
    shown.screen->randomRefreshWithSender();
    QCOMPARE(shown.screen->title(), favoritesTitle);
    shown.navigation->popViewController(false);
    // A new screen stands for the next visit; shown.screen is not used after the pop.
    auto *again = new KZORFavoritesListVC;
    shown.navigation->pushViewController(again, false);
    QTRY_COMPARE(again->appearance(), kit::ViewController::Appearance::Appeared);
    QCOMPARE(again->title(), favoritesTitle);
}

void TestFavorites::confirmation_canBeWithdrawn_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("Escape") << "escape";
    QTest::addRow("tap elsewhere") << "tap";
    QTest::addRow("short swipe") << "short";
}

// Each way must close the confirmation and leave rows, stores and the navigation as they were.
void TestFavorites::confirmation_canBeWithdrawn()
{
    QFETCH(QString, how);
    FavoritesFixture favorites;
    favorites.store.saveFavorites({ "国", "好" });
    Shown shown;
    QWindow *handle = shown.window.windowHandle();
    if (how == "short") {
        const QRect rect = shown.rowRect(0);
        const QPoint start = shown.inWindow(QPoint(rect.right() - 40, rect.center().y()));
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        // Only 30 pixels in all, too short to count as a request, so the row has to slide back
        // after the release.
        for (int dx = 10; dx <= 30; dx += 10)
            QTest::mouseMove(handle, start - QPoint(dx, 0), 5);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, start - QPoint(30, 0));
    } else {
        shown.screen->askToRemove(0);
        QTRY_VERIFY(shown.confirmationShownOver(0));
        if (how == "escape")
            QTest::keyClick(shown.view()->deleteButton(), Qt::Key_Escape);
        else
            QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, shown.rowRect(1).center());
    }
    // The row may still be sliding back, so both checks wait; -1 means that no row is revealed.
    QTRY_VERIFY(!shown.view()->deleteButton()->isVisible());
    QTRY_COMPARE(shown.view()->revealedRow(), -1);
    QCOMPARE(favorites.local(), (QStringList { "国", "好" }));
    QCOMPARE(shown.words(), (QStringList { "国", "好" }));
    // The tap that covered the button opened nothing, nor did Escape leave the screen.
    QCOMPARE(shown.navigation->topViewController(), shown.screen);
}

// Another process adds a favourite to the shared cloud folder, and the open screen has to take it
// up by itself.
void TestFavorites::secondProcessAddsAFavorite()
{
    FavoritesFixture favorites;
    favorites.store.saveFavorites({ "国" });
    Shown shown;
    QTemporaryDir otherDevice;
    QProcess peer;
    // The helper gets the same cloud folder but a preferences file of its own, as a second device
    // would have.
    peer.start(
        cloudPeer(), { "add", favorites.cloud.folder(), otherDevice.filePath("Qelvo.json"), "好" });
    // False as well when the program could not be started. This wait does not run the test's event
    // loop, so the screen takes up the change only during the comparison below.
    QVERIFY(peer.waitForFinished(20000));
    QCOMPARE(peer.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(shown.words(), (QStringList { "国", "好" }), 10000);
    QCOMPARE(shown.screen->title(), QStringLiteral("收藏夹(2)"));
}

// The rows change while a confirmation is open. The confirmation must go, because it would
// otherwise stand over a different row or none.
void TestFavorites::cloudChangeWhileConfirming()
{
    FavoritesFixture favorites;
    favorites.store.saveFavorites({ "国", "好", "干" });
    Shown shown;
    // The last row, 干, which moves from 2 to 1 once 国 is removed above it.
    shown.screen->askToRemove(2);
    QTRY_VERIFY(shown.confirmationShownOver(2));
    // Kept now, because the button is gone by the time this spot is clicked.
    const QPoint buttonCentre = shown.view()->deleteButton()->geometry().center();

    // Meanwhile another device removes the first favourite.
    QTemporaryDir otherConfig;
    // Own preferences but the same cloud folder: only the cloud carries the removal to the screen
    // under test.
    kit::UserDefaults otherDefaults(otherConfig.filePath(QStringLiteral("Qelvo.json")));
    kit::CloudKeyValueStore otherCloud(favorites.cloud.folder());
    KZORUserDefaults(otherDefaults, otherCloud).removeFavorite(QStringLiteral("国"));
    QTRY_COMPARE_WITH_TIMEOUT(shown.words(), (QStringList { "好", "干" }), 10000);

    // The confirmation stood for a row that moved: it is gone, and a click where it was only
    // covers nothing.
    QVERIFY(!shown.view()->deleteButton()->isVisible());
    // Only two rows are left, so nothing stands at this place any more.
    QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, buttonCentre);
    QCOMPARE(favorites.store.favoritesItems(), (QStringList { "好", "干" }));
    // One pop must reach the root. Had the click opened a detail, the pop would only have led back
    // to the list.
    shown.navigation->popViewController(false);
    QTRY_COMPARE(shown.navigation->topViewController(), shown.navigation->rootViewController());
}

// A long list has to load, count and scroll to its end. The known word comes last, at row 5000, so
// its badges show that codes are found for rows far down too.
void TestFavorites::thousandsOfFavorites()
{
    FavoritesFixture favorites;
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many.append(QStringLiteral("词%1").arg(i));
    many.append(QStringLiteral("好"));
    favorites.store.saveFavorites(many);
    Shown shown;
    QCOMPARE(shown.screen->title(), QStringLiteral("收藏夹(5001)"));
    QCOMPARE(shown.model()->rowCount(), 5001);
    shown.view()->scrollToBottom();
    // Taken after scrolling, since the rectangle depends on the scroll position.
    const QRect last = shown.rowRect(5000);
    QTRY_VERIFY(shown.viewport()->rect().intersects(shown.rowRect(5000)));
    QVERIFY(last.isValid());
    QCOMPARE(shown.cell(5000).wordLbl.text, QStringLiteral("好"));
    QCOMPARE(badgeTexts(shown.cell(5000)), (QStringList { "VB   ", "VBG   ", "-", "-" }));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestFavorites)
#include "tst_favorites.moc"
