// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/AppScreens.h"
#include "browse/KZORWordListViewController.h"
#include "browse/RVQuestionListModel.h"
#include "detail/KZORWordDetailModel.h"
#include "detail/KZORWordDetailViewController.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "model/KZORModel.h"
#include "rows/BrowseRoles.h"
#include "rows/DetailRoles.h"
#include "rows/RVQuestionListView.h"
#include "rows/RVRefreshControl.h"
#include "store/KZORConstants.h"

#include "detail/FavoritesFixture.h"
#include "detail/WordFixture.h"
#include "support/StdoutCapture.h"

#include "support/PopupMenu.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStyleHints>
#include <QTreeView>
#include <QtTest/QtTest>

namespace {

// Drives a word list in a real window and compares what its model holds, what its rows draw and
// which screen opens with a small built-in dataset. One fixture loads that dataset before the
// first test and serves them all. Most tests then build a shown window with the list at the root
// of a navigation stack, find a row by its word, send mouse, key or touch input, and wait for the
// transition before checking. Shuffling changes the order that the shared model reports, so rows
// are looked up by word and not by number.
QByteArray dataset()
{
    // Each filler begins with its own comma, so the block can follow the last named entry
    // directly. Thirty of them with the five named words make 35 in the 86 set, enough rows to
    // scroll and to make a repeated shuffle order negligible.
    QByteArray fillers;
    for (int i = 0; i < 30; ++i)
        fillers += ",\"字" + QByteArray::number(i) + "\": [\"aaaa\"]";
    // The named words are the edge cases: two codes, three codes starting with a one-letter one, a
    // code of five letters, and no code. 好 and 的 are in both versions so that the same word can be
    // checked in either.
    return R"({"86": {"好": ["vb", "vbg"], "的": ["r", "rqy", "rqyy"], "龘": ["abcde"],
                "空": [], "您": ["wqin"])"
        + fillers + R"(},
               "98": {"好": ["vb", "vbg"], "的": ["r", "rqy"]}})";
}

// A word list as the root of a navigation stack in a shown window.
struct Shown
{
    kit::Window window;
    kit::NavigationController *navigation;
    KZORWordListViewController *list;

    // Returns once the list has fully appeared, so that a test's first input does not land during
    // the appearance. The navigation controller is built around the list and handed to the window,
    // which is a member and goes away with this object.
    explicit Shown(const QString &title)
    {
        list = new KZORWordListViewController(title);
        navigation = new kit::NavigationController(list);
        window.setRootViewController(navigation);
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(list->appearance(), kit::ViewController::Appearance::Appeared);
    }

    RVQuestionListView *view() const { return list->tableView(); }
    QWidget *viewport() const { return view()->viewport(); }

    // Scans the model from the top and gives the first match, or an invalid index when the word is
    // not listed. The index holds for the current order; look it up again after a shuffle.
    QModelIndex rowOf(const QString &word) const
    {
        RVQuestionListModel *model = list->listModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->record(row)->word() == word)
                return model->index(row);
        }
        return {};
    }

    // Scrolls the row into sight and gives its centre in viewport coordinates.
    QPoint centreOf(const QModelIndex &index) const
    {
        view()->scrollTo(index);
        return view()->visualRect(index).center();
    }

    // Events sent to the window or its handle need window coordinates, while the row rectangles
    // are in viewport coordinates.
    QPoint inWindow(QPoint viewportPoint) const
    {
        return viewport()->mapTo(&window, viewportPoint);
    }

    // The words in the order the list's model has them now, for comparison with the same reading
    // of a category list.
    QStringList words() const
    {
        QStringList result;
        for (WordRef record : list->listModel()->words())
            result.append(record->word());
        return result;
    }
};

QStringList words(const WordList &list)
{
    QStringList result;
    for (WordRef record : list)
        result.append(record->word());
    return result;
}

} // namespace

// The slots run in the order declared and share one dataset, so an order left behind by shuffle()
// is what tinyWindow_stillDrawsTheWord() starts from. A new test should not count on a word's row
// number.
class TestWordList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rows_data();
    void rows();
    void unknownTitle_printsLineAndShowsNothing();
    void tap_data();
    void tap();
    void selectedRow_hiddenAndPictured();
    void copyMenu_data();
    void copyMenu();
    void shuffle_data();
    void shuffle();
    void tinyWindow_stillDrawsTheWord();

private:
    // Made once in initTestCase() and kept for the whole run, since the tests read the shared
    // model throughout.
    std::unique_ptr<WordFixture> m_fixture;
    // QTest::createTouchDevice() hands ownership to the caller; the touch cases of tap() and
    // shuffle() both send through this one device.
    std::unique_ptr<QPointingDevice> m_touch;
};

void TestWordList::initTestCase()
{
    AppScreens::install();
    m_fixture = std::make_unique<WordFixture>(dataset());
    m_touch.reset(QTest::createTouchDevice());
}

// A badge is the code in capitals plus three spaces, and "-" marks a slot without a code. The
// pictures follow the letters of the first code, four at most: "vb", "vbg" gives VB, and "abcde"
// gives ABCD although its badge shows all five letters.
void TestWordList::rows_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("badges");
    QTest::addColumn<QString>("pictures");

    QTest::addRow("two codes") << "86版"
                               << "好" << QStringList { "VB   ", "VBG   ", "-", "-" } << "VB";
    QTest::addRow("three codes, one-letter first")
        << "86一级简码"
        << "的" << QStringList { "R   ", "RQY   ", "RQYY   ", "-" } << "R";
    QTest::addRow("five-letter code shows four pictures")
        << "86版"
        << "龘" << QStringList { "ABCDE   ", "-", "-", "-" } << "ABCD";
    QTest::addRow("no codes: the word alone") << "86版"
                                              << "空" << QStringList { "-", "-", "-", "-" } << "";
    // Same word and codes as the first case, so the version is the one thing that differs and the
    // key picture's colour must tell the two apart.
    QTest::addRow("98 pictures") << "98版"
                                 << "好" << QStringList { "VB   ", "VBG   ", "-", "-" } << "VB";
}

void TestWordList::rows()
{
    QFETCH(QString, title);
    QFETCH(QString, word);
    QFETCH(QStringList, badges);
    QFETCH(QString, pictures);
    // The version is read off the title: "86一级简码" gives true, "98版" false.
    const bool is86 = title.startsWith("86");

    Shown shown(title);
    // Checks the model's consistency as it is attached and on later changes, and reports a
    // violation as a failure of this test.
    QAbstractItemModelTester tester(
        shown.list->listModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(shown.words(), words(KZORModel::shared().categoryList(title)));
    const QModelIndex index = shown.rowOf(word);
    QVERIFY(index.isValid());

    const auto cell = index.data(BrowseRole::Cell).value<RVQuestionListViewCell>();
    QCOMPARE(cell.wordLbl.text, word);
    QCOMPARE(cell.wordLbl.font->pixelSize(), 55);
    QCOMPARE(cell.wordLbl.font->weight(), QFont::Bold);
    QCOMPARE(cell.wordHeightConstraint, 90.0);
    QCOMPARE(cell.accessoryType, RVCellAccessory::DisclosureIndicator);
    QCOMPARE(cell.selectionStyle, RVCellSelectionStyle::None);
    QCOMPARE(badgeTexts(cell), badges);
    // All four slots are checked, including those with no code, so the styling must not depend on
    // a badge being in use.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(cell.badge(i).backgroundColor, codeColor(i));
        QCOMPARE(cell.badge(i).cornerRadius, 3.0);
        QVERIFY(cell.badge(i).clipsToBounds && cell.badge(i).adjustsFontSizeToFitWidth);
    }
    QCOMPARE(pictureLetters(cell, is86), pictures);
    // What the row's size is worked out from: the same row, its pictures not yet looked up.
    const auto layout = index.data(BrowseRole::CellLayout).value<RVQuestionListViewCell>();
    QCOMPARE(badgeTexts(layout), badges);
    QCOMPARE(layout.wordHeightConstraint, cell.wordHeightConstraint);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(layout.image(i).hidden, cell.image(i).hidden);
        QVERIFY(layout.image(i).image.isNull());
    }

    // The row draws what was filled: badges, and the key pictures of its own version.
    const QRect area = shown.view()->visualRect(index);
    // Called for its scrolling alone. The row may have moved, so its rectangle is read again
    // below; the size must be the same as before.
    shown.centreOf(index);
    const QRect shownArea = shown.view()->visualRect(index);
    QCOMPARE(area.size(), shownArea.size());
    // The first badge's colour must show exactly when there is a first code. For 空 the list starts
    // with "-", so the colour must be absent.
    QCOMPARE(WordFixture::drawsColor(shown.viewport(), codeColor1(), shownArea),
        !badges.startsWith("-"));
    // One letter is enough to tell the versions apart. For 好 in 86版 the 86 colour of V must be in
    // the row and the 98 colour of V must not.
    if (!pictures.isEmpty()) {
        const QChar first = pictures.at(0);
        QVERIFY(WordFixture::drawsColor(
            shown.viewport(), WordFixture::keyColor(first, is86), shownArea));
        QVERIFY(!WordFixture::drawsColor(
            shown.viewport(), WordFixture::keyColor(first, !is86), shownArea));
    }
}

void TestWordList::unknownTitle_printsLineAndShowsNothing()
{
    // The capture has to exist before the list is made and loaded, or the line would go out
    // unseen. The comparison is byte for byte, so the spelling and the newline count, and so would
    // other output.
    StdoutCapture out;
    KZORWordListViewController list(QStringLiteral("87版"));
    list.loadViewIfNeeded();
    QCOMPARE(out.text(), QByteArray("no featch title\n"));
    QCOMPARE(list.listModel()->rowCount(), 0);

    // The home screens name their lists after making them.
    list.setTitle(QStringLiteral("98版"));
    // Giving a loaded list a known title must fill it, without a new list or a second load.
    QCOMPARE(list.listModel()->rowCount(), KZORModel::shared().categoryList("98版").size());
}

// The version is the detail header's text with its surrounding spaces. The one-letter category
// expects " 86版 " too: the header names the version, not the list the word was opened from.
void TestWordList::tap_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("is86");
    QTest::addColumn<QString>("version");

    QTest::addRow("click, 86") << "86版"
                               << "click" << true << " 86版 ";
    QTest::addRow("Enter, 86 one-letter category") << "86一级简码"
                                                   << "enter" << true << " 86版 ";
    QTest::addRow("touch, 98") << "98版"
                               << "touch" << false << " 98版 ";
}

void TestWordList::tap()
{
    QFETCH(QString, title);
    QFETCH(QString, how);
    QFETCH(bool, is86);
    QFETCH(QString, version);

    // Declared before the window, so it is destroyed after it and outlasts the screens opened
    // here.
    FavoritesFixture favorites;
    Shown shown(title);
    // 的 is in each of the three lists used, with codes that differ between versions.
    const QModelIndex index = shown.rowOf(QStringLiteral("的"));
    const QPoint centre = shown.centreOf(index);
    if (how == "click") {
        QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, centre);
    } else if (how == "enter") {
        shown.view()->setFocus();
        // Return acts on the current row, so the row must be made current, and the view focused,
        // before the key is sent.
        shown.view()->setCurrentIndex(index);
        QTest::keyClick(shown.view(), Qt::Key_Return);
    } else {
        // A touch sequence is sent when its temporary object dies at the end of the statement, so
        // the press arrives before the release.
        QTest::touchEvent(&shown.window, m_touch.get()).press(0, shown.inWindow(centre));
        QTest::touchEvent(&shown.window, m_touch.get()).release(0, shown.inWindow(centre));
    }

    // Wait for the detail first, then for the transition to end. The other way round, the second
    // wait could pass before the push had begun.
    QTRY_VERIFY(
        qobject_cast<KZORWordDetailViewController *>(shown.navigation->topViewController()));
    QTRY_VERIFY(!shown.navigation->isTransitioning());
    auto *detail
        = qobject_cast<KZORWordDetailViewController *>(shown.navigation->topViewController());
    QCOMPARE(shown.navigation->viewControllers().size(), 2);

    // What the transition reads from the list: the tapped row and where it shows.
    QCOMPARE(shown.list->selectedRow(), index.row());
    QVERIFY(shown.list->selectedCell());
    QCOMPARE(shown.list->selectedCell()->wordLbl.text, QStringLiteral("的"));
    // visualRect() is relative to the viewport, so it is shifted by the viewport's position in the
    // table before comparing.
    QCOMPARE(shown.list->selectedCellRect(),
        shown.view()->visualRect(index).translated(shown.viewport()->pos()));

    const WordRef record = KZORModel::shared().record(u"的", is86);
    QCOMPARE(detail->title(), QStringLiteral("的"));
    QCOMPARE(detail->is86Word(), is86);
    QVERIFY(detail->questionModle());
    // Compares the contents, so the detail may hold a different object from the one looked up
    // here.
    QCOMPARE(*detail->questionModle(), *record);
    QVERIFY(detail->hidesBottomBarWhenPushed());

    const QModelIndex section = detail->tableModel()->sectionIndex();
    const auto header = section.data(DetailRole::Cell).value<RVListTitleViewCell>();
    QCOMPARE(header.wordLbl.text, QStringLiteral("的"));
    QCOMPARE(header.versionLbl.text, version);
    // One row per code under the header: three for 的 in the 86 set, two in the 98 set.
    QCOMPARE(detail->tableModel()->rowCount(section), qsizetype(record->codes().size()));
    for (int i = 0; i < 4; ++i) {
        // With two codes, badges 0 and 1 show and 2 and 3 are hidden. The colours are checked for
        // hidden badges as well.
        const bool shownBadge = size_t(i) < record->codes().size();
        QCOMPARE(header.badge(i).hidden, !shownBadge);
        if (shownBadge)
            QCOMPARE(header.badge(i).text, record->codes()[size_t(i)].toUpper() + "   ");
        QCOMPARE(header.badge(i).backgroundColor, codeColor(i));
    }
    QVERIFY(detail->tableView()->isVisible());
}

void TestWordList::selectedRow_hiddenAndPictured()
{
    // What the scale transition does with the tapped row: picture it whole, blank it, redraw it.
    FavoritesFixture favorites;
    Shown shown(QStringLiteral("86版"));
    const QModelIndex index = shown.rowOf(QStringLiteral("好"));
    QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, shown.centreOf(index));
    QTRY_COMPARE(shown.navigation->viewControllers().size(), 2);
    QTRY_VERIFY(!shown.navigation->isTransitioning());
    // Going back leaves the tapped row as the selected one, which the calls below work on. No
    // animation is used, so the transition's own hiding of the row does not mix with the checks.
    shown.navigation->popViewController(false);
    QTRY_COMPARE(shown.list->appearance(), kit::ViewController::Appearance::Appeared);

    // Half the row scrolled out of sight at the top.
    const QRect full = shown.view()->visualRect(index);
    // Scrolls by the row's top plus half its height: a row at 200 that is 100 high moves by 250
    // and ends with its top at -50. This takes pixel scrolling and enough rows below, which the
    // fillers give.
    shown.view()->verticalScrollBar()->setValue(
        shown.view()->verticalScrollBar()->value() + full.top() + full.height() / 2);
    const QRect visible = shown.list->selectedCellRect();
    // The rectangle must keep the row's full size and reach above the viewport, not be clipped to
    // the visible half.
    QCOMPARE(visible.size(), full.size());
    QCOMPARE(visible.top(), shown.viewport()->y() - full.height() / 2);
    const QPixmap picture = shown.list->grabSelectedCell();
    // On a high-density screen the picture has more pixels than the row has units, so the size is
    // compared in device-independent units.
    QCOMPARE(picture.deviceIndependentSize().toSize(), full.size());
    // The colour check takes a widget, so the picture is put in a label of the same size.
    QLabel shownPicture;
    shownPicture.setPixmap(picture);
    shownPicture.resize(full.size());
    QVERIFY(WordFixture::drawsColor(&shownPicture, codeColor2()));

    const QRect onScreen = shown.view()->visualRect(index).intersected(shown.viewport()->rect());
    // Establishes that the second badge's colour is visible in the part on screen; without this,
    // its absence after hiding would prove nothing.
    QVERIFY(WordFixture::drawsColor(shown.viewport(), codeColor2(), onScreen));
    shown.list->setSelectedCellHidden(true);
    QVERIFY(!WordFixture::drawsColor(shown.viewport(), codeColor2(), onScreen));
    shown.list->setSelectedCellHidden(false);
    QVERIFY(WordFixture::drawsColor(shown.viewport(), codeColor2(), onScreen));
}

void TestWordList::copyMenu_data()
{
    QTest::addColumn<bool>("longPress");
    QTest::addRow("right click") << false;
    QTest::addRow("long press") << true;
}

void TestWordList::copyMenu()
{
    QFETCH(bool, longPress);
    Shown shown(QStringLiteral("86版"));
    // A known text first, so that 好 left over from the previous case cannot pass for a successful
    // copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const QPoint centre = shown.centreOf(shown.rowOf(QStringLiteral("好")));
    // Counts the screens under the navigation controller before the press, since an opened word
    // would add one even before the stack is checked.
    const qsizetype screens = shown.navigation->findChildren<kit::ViewController *>().size();
    if (longPress) {
        // The button stays down: holding it is what brings up the menu, and the release follows
        // after the choice.
        QTest::mousePress(shown.viewport(), Qt::LeftButton, {}, centre);
    } else {
        QTest::mouseClick(shown.window.windowHandle(), Qt::RightButton, {}, shown.inWindow(centre));
    }
    chooseTheOnlyCopyItem();
    // A failed check inside the helper returns from the helper alone, so the test has to stop here
    // itself.
    if (QTest::currentTestFailed())
        return;
    if (longPress)
        QTest::mouseRelease(shown.viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("好"));
    // Holding a row to copy it does not also open it: an open would have taken its screen in
    // on the release.
    QCOMPARE(shown.navigation->findChildren<kit::ViewController *>().size(), screens);
    QCOMPARE(shown.navigation->viewControllers().size(), 1);
}

// The pull is in pixels of pointer travel and is ignored for keys and the button. The two key
// cases have equal data; shuffle() tells them apart by the row's name.
void TestWordList::shuffle_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("pull");
    QTest::addColumn<bool>("shuffles");
    QTest::addRow("F5") << "key" << 0 << true;
    QTest::addRow("Ctrl+R") << "key" << 0 << true;
    QTest::addRow("shuffle button") << "button" << 0 << true;
    QTest::addRow("mouse pull past the top") << "mouse" << 220 << true;
    QTest::addRow("touch pull past the top") << "touch" << 220 << true;
    QTest::addRow("short pull") << "mouse" << 90 << false;
}

void TestWordList::shuffle()
{
    QFETCH(QString, how);
    QFETCH(int, pull);
    QFETCH(bool, shuffles);

    Shown shown(QStringLiteral("86版"));
    // Stays attached while the rows are reordered, so inconsistent change signals from the shuffle
    // fail the test.
    QAbstractItemModelTester tester(
        shown.list->listModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QStringList before = shown.words();
    // Five named words and thirty fillers.
    QCOMPARE(before.size(), 35);

    if (how == "key") {
        const bool f5 = QByteArray(QTest::currentDataTag()) == "F5";
        QTest::keyClick(
            &shown.window, f5 ? Qt::Key_F5 : Qt::Key_R, f5 ? Qt::NoModifier : Qt::ControlModifier);
    } else if (how == "button") {
        QAbstractButton *button = shown.list->shuffleButton();
        QVERIFY(button->isVisible());
        QVERIFY(shown.list->rect().contains(button->geometry()));
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        // Drag down from near the top in small steps, as a hand does, through the window: the
        // pointer stays where it is in the window while the rows move under it.
        const QPoint start(300, 30);
        const QPoint origin = shown.inWindow(start);
        const auto at = [&](int dy) { return origin + QPoint(0, dy); };
        QWindow *handle = shown.window.windowHandle();
        if (how == "mouse")
            QTest::mousePress(handle, Qt::LeftButton, {}, at(0));
        else
            QTest::touchEvent(&shown.window, m_touch.get()).press(0, at(0));
        // A pull of 220 makes 22 moves and the short one of 90 makes 9.
        for (int dy = 10; dy <= pull; dy += 10) {
            if (how == "mouse")
                QTest::mouseMove(handle, at(dy), 5);
            else
                QTest::touchEvent(&shown.window, m_touch.get()).move(0, at(dy));
        }
        // These checks belong before the release, while the pull is still held open. The short
        // pull must show the control as well, though it does not shuffle.
        QCOMPARE(shown.view()->pullDistance() > 0, true);
        QVERIFY(shown.list->refreshControl()->isVisible());
        QCOMPARE(shown.list->refreshControl()->height(), qRound(shown.view()->pullDistance()));
        if (how == "mouse")
            QTest::mouseRelease(handle, Qt::LeftButton, {}, at(pull));
        else
            QTest::touchEvent(&shown.window, m_touch.get()).release(0, at(pull));
        // The rows spring back after the release; the words are read once the gap has closed.
        QTRY_COMPARE(shown.view()->pullDistance(), 0.0);
    }

    const QStringList after = shown.words();
    // The shared model must report the same order as the list, so a shuffle is not confined to
    // this one screen.
    QCOMPARE(after, words(KZORModel::shared().categoryList(QStringLiteral("86版"))));
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after != before, shuffles); // 35! orders: the same one again is not a real outcome
    QStringList sortedBefore = before, sortedAfter = after;
    sortedBefore.sort();
    sortedAfter.sort();
    // Equal once sorted means the same words in another order, with none lost or doubled.
    QCOMPARE(sortedAfter, sortedBefore);
    // The pull starts on a row, which must not open when the pointer is let go.
    QCOMPARE(shown.navigation->viewControllers().size(), 1);
}

void TestWordList::tinyWindow_stillDrawsTheWord()
{
    // Narrower than the word's own square: the row shrinks everything else, not the word.
    Shown shown(QStringLiteral("86版"));
    shown.window.resize(160, 400);
    QTRY_COMPARE(shown.window.width(), 160);
    const QModelIndex row = shown.rowOf(QStringLiteral("好"));
    QVERIFY(row.isValid());
    // The shuffled order may have put the word anywhere, so it is scrolled into sight before its
    // row is pictured.
    shown.view()->scrollTo(row);
    const QImage picture = shown.viewport()->grab(shown.view()->visualRect(row)).toImage();
    int ink = 0;
    // Counts dark pixels in the leftmost 90 columns, the width of the word's square, or in the
    // whole row if that is narrower. More than 50 means that the word itself was drawn.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < qMin(picture.width(), 90); ++x)
            ink += qGray(picture.pixel(x, y)) < 100;
    QVERIFY(ink > 50);
}

QTEST_MAIN(TestWordList)
#include "tst_wordlist.moc"
