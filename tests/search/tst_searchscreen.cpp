// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/AppScreens.h"
#include "browse/KZORVersionHomeViewController.h"
#include "detail/KZORSearchDetailVC.h"
#include "detail/KZORWuBiWordViewCell.h"
#include "kit/Contrast.h"
#include "kit/NavigationBar.h"
#include "kit/NavigationController.h"
#include "kit/ShareSheet.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"
#include "model/KZORImgModel.h"
#include "model/KZORModel.h"
#include "rows/DetailRoles.h"
#include "rows/RVQuestionListView.h"
#include "rows/RVQuestionListViewCell.h"
#include "search/KZORSearchResults.h"
#include "search/KZORSearchViewController.h"
#include "search/ReverseLookup.h"
#include "search/SearchTextLimit.h"
#include "store/KZORConstants.h"

#include "detail/FavoritesFixture.h"
#include "support/InkRows.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest/QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The record of `word` in one version's search dictionary (the word must be there).
WordRecord recordOf(const QString &word, bool is86)
{
    // A word the dictionary lacks comes back as a default-built WordRecord instead of an error, so
    // the helpers below check hasCodes() or the number of codes before they accept a character.
    const WordRef record = KZORModel::shared().searchDict(is86).value(word);
    return record ? *record : WordRecord();
}

// A common character whose first code differs between the versions.
QString characterWithDifferentCodes()
{
    // Tried in order; the first character that qualifies wins, so the result is the same on each
    // run over the same dataset. An empty string means none qualified.
    for (const QString &c : { u"键"_s, u"拿"_s, u"报"_s, u"敢"_s, u"满"_s, u"练"_s, u"真"_s }) {
        const WordRecord a = recordOf(c, true);
        const WordRecord b = recordOf(c, false);
        // Both hasCodes() checks come first because front() needs a non-empty list; && stops
        // before front() is reached when either version has no code.
        if (a.hasCodes() && b.hasCodes() && a.codes().front() != b.codes().front())
            return c;
    }
    return {};
}

// A character with exactly two codes in the 86 version.
QString characterWithTwoCodes()
{
    // Several candidates, so a test does not hang on one character keeping exactly two codes in
    // the dataset.
    for (const QString &c : { u"中"_s, u"国"_s, u"是"_s, u"不"_s, u"了"_s, u"人"_s, u"我"_s,
             u"在"_s, u"有"_s, u"他"_s, u"这"_s, u"大"_s, u"来"_s, u"以"_s }) {
        // Exactly two, not at least two: the test that uses this expects badges 0 and 1 to be
        // filled and badges 2 and 3 to be hidden.
        if (recordOf(c, true).codes().size() == 2)
            return c;
    }
    return {};
}

// Reads the cell that the model hands out for a row in word mode. If the row holds another kind of
// cell, value<>() gives a default-built one, so a wrong row kind shows up as a failed text
// comparison and not as a crash.
RVQuestionListViewCell wordCell(const QAbstractItemModel *model, int row)
{
    return model->index(row, 0).data(DetailRole::Cell).value<RVQuestionListViewCell>();
}

// The counterpart of wordCell() for phrase mode, where the same role carries the other cell type.
// Callers have to know which mode the screen is in.
KZORWuBiWordViewCell phraseCell(const QAbstractItemModel *model, int row)
{
    return model->index(row, 0).data(DetailRole::Cell).value<KZORWuBiWordViewCell>();
}

// Types `text` into `widget` as an input method commits Chinese: one character at a time.
void typeText(QWidget *widget, const QString &text)
{
    // Goes by UTF-16 unit, so a character outside the basic plane would arrive as two separate
    // halves. Texts with emoji are therefore pasted from the clipboard in this suite, not typed
    // with this helper.
    for (const QChar c : text) {
        // sendEvent() delivers at once, so the caller may check the rows on its next line. The
        // event goes straight to the widget, which needs no focus for it.
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(widget, &commit);
    }
}

// Counts the visible pictures among the cell's four slots. A phrase cell shows one per letter of
// its built code, so a four-letter code gives 4 and an empty code 0.
int shownPictures(const KZORWuBiWordViewCell &cell)
{
    int shown = 0;
    for (int i = 0; i < 4; ++i)
        shown += cell.image(i).hidden ? 0 : 1;
    return shown;
}

} // namespace

/** The search screen opened from the home screens of the real window, over the real dataset. */
class TestSearchScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Has to come before anything asks for a path: from here on QStandardPaths answers with
        // its test locations, so files kept there do not mix with the user's own.
        QStandardPaths::setTestModeEnabled(true);
        // Done once for the whole class, while init() builds a new window for each test.
        AppScreens::install();
    }
    void init();
    void cleanup();
    void opening_focusesFieldAndTypingSearchesEachChange();
    void openedFrom98_searchesThe98Version();
    // Qt Test calls the slot ending in _data first, then runs the slot of the same name once per
    // row, with init() and cleanup() around each run. The two names must therefore stay in step.
    void keyCommands_switchVersionAndMode_data();
    void keyCommands_switchVersionAndMode();
    void modeSwitch_rebuildsRowsAsPhrase_data();
    void modeSwitch_rebuildsRowsAsPhrase();
    void wordRow_showsEveryCodeAndFirstCodePictures();
    void returnAndWheel_takeFocusFromField();
    void paste_longerThanLimitRefusedWholeAndSaid_data();
    void paste_longerThanLimitRefusedWholeAndSaid();
    void rowClick_opensDetailAndBackKeepsResults();
    void escapeAndCancel_dismiss();
    void anyText_givesRowsAndPaints_data();
    void anyText_givesRowsAndPaints();
    void codeBlock_comesBeforeTheResults_data();
    void codeBlock_comesBeforeTheResults();
    void codeBlock_opensWordsAndUnfolds();
    void codeBlock_readByScreenReader();
    void uncodedRow_opensNothing_data();
    void uncodedRow_opensNothing();
    void share_picturesFieldEveryRowAndFooter();
    void phraseTile_longPhraseStaysLegible_data();
    void phraseTile_longPhraseStaysLegible();

private:
    /** Opens the search from the search button of home screen `tab` (0: 86, 1: 98). */
    KZORSearchViewController *openFromHome(int tab);
    // Gives null for a button that is missing, hidden or not wholly inside the bar, so callers
    // check the result before clicking.
    QAbstractButton *barButton(kit::NavigationBar *bar, QAction *action) const;

    // Declared ahead of the window: members are destroyed in reverse order, so the window goes
    // first even when cleanup() has not run.
    std::unique_ptr<FavoritesFixture> m_store;
    std::unique_ptr<kit::Window> m_window;
    // This class does not delete the controllers it points to here and below; init() hands them to
    // the window and sets the pointers anew each time. They are not to be used between cleanup()
    // and the next init().
    kit::TabBarController *m_tabs = nullptr;
    KZOR86WordViewController *m_home86 = nullptr;
    KZOR98WordViewController *m_home98 = nullptr;
};

// Runs before every test and every data row. A failed check here keeps the test body from running,
// so the tests can count on a shown window with the 86 home screen in place.
void TestSearchScreen::init()
{
    // Made before any controller, so that the store is in place when the screens are built, and
    // dropped after them in cleanup().
    m_store = std::make_unique<FavoritesFixture>();
    m_home86 = new KZOR86WordViewController;
    m_home98 = new KZOR98WordViewController;
    m_tabs = new kit::TabBarController;
    // The order sets the tab numbers: 0 is the 86 home screen and 1 the 98 one, as openFromHome()
    // expects.
    m_tabs->setViewControllers(
        { new kit::NavigationController(m_home86), new kit::NavigationController(m_home98) });
    m_window = std::make_unique<kit::Window>();
    m_window->setRootViewController(m_tabs);
    // A fixed size, because several tests depend on what fits. Seven word rows must outgrow the
    // table for the wheel test to scroll, while a single phrase row must fit wholly inside it.
    m_window->resize(1000, 800);
    m_window->show();
    // Before the window is exposed, visibility, positions and focus cannot be relied on, and the
    // tests check all three.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_COMPARE(m_home86->appearance(), kit::ViewController::Appearance::Appeared);
    // The launch picture covers the bars until it has zoomed away.
    QTRY_VERIFY_WITH_TIMEOUT(!m_home86->launchScreen(), 3000);
}

// Also runs after a failed test. The window goes before the store, the reverse of init(), so no
// screen outlives the store it was built over.
void TestSearchScreen::cleanup()
{
    m_window.reset();
    m_store.reset();
}

// Looks up the button that stands for an action and lets it through only if a user could click it.
// Without the check, a simulated click would reach a hidden or cut-off button just as well and the
// test would pass.
QAbstractButton *TestSearchScreen::barButton(kit::NavigationBar *bar, QAction *action) const
{
    QAbstractButton *button = bar->buttonForAction(action);
    if (button) {
        // What is clicked must be on screen, inside the bar.
        const QRect area(button->mapTo(bar, QPoint(0, 0)), button->size());
        // contains() wants the whole rectangle, so a button that sticks out of the bar by a single
        // pixel counts as not there.
        if (!button->isVisible() || !bar->rect().contains(area))
            return nullptr;
    }
    return button;
}

// Goes the user's way: picks the tab, clicks the search button in the bar and waits until the
// search has appeared. Returns null if the button cannot be clicked or the click presents no
// navigation controller, so each caller verifies the pointer first.
KZORSearchViewController *TestSearchScreen::openFromHome(int tab)
{
    m_tabs->setSelectedIndex(tab);
    // Both arms are cast to the base class because ?: finds no common type for pointers to two
    // sibling classes.
    KZORVersionHomeViewController *home = tab == 0
        ? static_cast<KZORVersionHomeViewController *>(m_home86)
        : static_cast<KZORVersionHomeViewController *>(m_home98);
    // On failure the QtTest macros leave by a plain return, which does not compile in a function
    // with a return value. The lambda returns void and takes that return; the failure is recorded,
    // but this function carries on after it.
    [&] { QTRY_COMPARE(home->appearance(), kit::ViewController::Appearance::Appeared); }();
    QAbstractButton *button
        = barButton(home->navigationController()->navigationBar(), home->searchItem());
    if (!button)
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    // The search is not presented directly: it is the root of its own navigation controller, onto
    // which the detail is later pushed.
    auto *navigation = qobject_cast<kit::NavigationController *>(home->presentedViewController());
    if (!navigation)
        return nullptr;
    auto *search = qobject_cast<KZORSearchViewController *>(navigation->rootViewController());
    [&] {
        // Ends the lambda when the cast gave null, before the lines below use the pointer.
        QVERIFY(search);
        QTRY_COMPARE(search->appearance(), kit::ViewController::Appearance::Appeared);
        // The search brings its own bar, so the navigation controller's bar has to be hidden or
        // there would be two. It shows again once a detail is pushed.
        QVERIFY(navigation->isNavigationBarHidden());
        QVERIFY(search->naviBar()->isVisible());
    }();
    return search;
}

void TestSearchScreen::opening_focusesFieldAndTypingSearchesEachChange()
{
    KZORSearchViewController *search = openFromHome(0);
    QVERIFY(search);
    // Polled, because the focus may arrive after the screen has appeared. The text below goes to
    // whichever widget has the focus, so typing too early would miss the field.
    QTRY_COMPARE(QApplication::focusWidget(), search->searchBar());
    QCOMPARE(search->versionItem()->text(), u"86版"_s);
    QCOMPARE(search->optionItem()->text(), u"单字"_s);

    // Fetched once and read after each edit, so the test also relies on the table keeping the same
    // model object from one search to the next.
    const QAbstractItemModel *rows = search->tableView()->model();
    typeText(QApplication::focusWidget(), u"中"_s);
    QCOMPARE(rows->rowCount(), 1);
    // Two commits and so two searches; the rows cover the whole text 中国中, not just the part added,
    // which makes 1 + 2 = 3.
    typeText(QApplication::focusWidget(), u"国中"_s);
    QCOMPARE(rows->rowCount(), 3);
    QCOMPARE(wordCell(rows, 0).wordLbl.text, u"中"_s);
    QCOMPARE(wordCell(rows, 1).wordLbl.text, u"国"_s);
    // A repeated character gives the same row again.
    QCOMPARE(wordCell(rows, 2).wordLbl.text, u"中"_s);
    QCOMPARE(wordCell(rows, 2).badge(0).text, wordCell(rows, 0).badge(0).text);
    // The first row is on screen, inside the table.
    const QRect first = search->tableView()->visualRect(rows->index(0, 0));
    QVERIFY(search->tableView()->viewport()->rect().contains(first));

    // One Backspace for each of the three characters. An empty field must give no rows at all, not
    // leave the last result standing.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QCOMPARE(rows->rowCount(), 0);
}

void TestSearchScreen::openedFrom98_searchesThe98Version()
{
    // With a character whose codes agree in both versions, the row would look the same either way
    // and the test could not tell which dictionary was searched.
    const QString character = characterWithDifferentCodes();
    QVERIFY(!character.isEmpty());
    KZORSearchViewController *search = openFromHome(1);
    QVERIFY(search);
    QCOMPARE(search->versionItem()->text(), u"98版"_s);
    QVERIFY(barButton(search->naviBar(), search->versionItem()));
    QCOMPARE(barButton(search->naviBar(), search->versionItem())->text(), u"98版"_s);

    QTRY_COMPARE(QApplication::focusWidget(), search->searchBar());
    typeText(search->searchBar(), character);
    const QAbstractItemModel *rows = search->tableView()->model();
    QCOMPARE(rows->rowCount(), 1);
    const QString code98 = recordOf(character, false).codes().front().toUpper();
    // Trimmed because a badge's text ends in three spaces;
    // wordRow_showsEveryCodeAndFirstCodePictures() checks it with them.
    QCOMPARE(wordCell(rows, 0).badge(0).text.trimmed(), code98);
    QVERIFY(wordCell(rows, 0).badge(0).text.trimmed()
        != recordOf(character, true).codes().front().toUpper());

    // The version switch in the bar goes to 86 and searches again at once.
    QTest::mouseClick(barButton(search->naviBar(), search->versionItem()), Qt::LeftButton);
    QCOMPARE(search->versionItem()->text(), u"86版"_s);
    QCOMPARE(wordCell(rows, 0).badge(0).text.trimmed(),
        recordOf(character, true).codes().front().toUpper());
}

void TestSearchScreen::keyCommands_switchVersionAndMode_data()
{
    QTest::addColumn<int>("openFrom");
    // Each entry packs a key and its modifiers into one int, which the test takes apart again.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("mode");

    // An int, so that | with a key gives an int for the list. Qt 6 would make a QKeyCombination of
    // the modifier and the key themselves.
    const int ctrl = int(Qt::ControlModifier);
    // Pressing twice tells choosing from toggling: Ctrl+8 chooses 86, so the second press changes
    // nothing, whereas a toggle would end on 98.
    QTest::addRow("Ctrl+8 twice from 86")
        << 0 << QList<int> { ctrl | Qt::Key_8, ctrl | Qt::Key_8 } << u"86版"_s << u"单字"_s;
    QTest::addRow("Ctrl+8 twice from 98")
        << 1 << QList<int> { ctrl | Qt::Key_8, ctrl | Qt::Key_8 } << u"86版"_s << u"单字"_s;
    QTest::addRow("Ctrl+9 twice") << 0 << QList<int> { ctrl | Qt::Key_9, ctrl | Qt::Key_9 }
                                  << u"98版"_s << u"单字"_s;
    QTest::addRow("Ctrl+9 then Ctrl+8")
        << 0 << QList<int> { ctrl | Qt::Key_9, ctrl | Qt::Key_8 } << u"86版"_s << u"单字"_s;
    // Ctrl+T does toggle: one press ends in phrase mode, two end back in word mode. Neither row
    // expects it to touch the version.
    QTest::addRow("Ctrl+T") << 0 << QList<int> { ctrl | Qt::Key_T } << u"86版"_s << u"词组"_s;
    QTest::addRow("Ctrl+T twice") << 1 << QList<int> { ctrl | Qt::Key_T, ctrl | Qt::Key_T }
                                  << u"98版"_s << u"单字"_s;
}

void TestSearchScreen::keyCommands_switchVersionAndMode()
{
    QFETCH(int, openFrom);
    QFETCH(QList<int>, keys);
    QFETCH(QString, version);
    QFETCH(QString, mode);

    const QString character = characterWithDifferentCodes();
    KZORSearchViewController *search = openFromHome(openFrom);
    QVERIFY(search);
    QTRY_COMPARE(QApplication::focusWidget(), search->searchBar());
    typeText(search->searchBar(), character);
    // Splits the packed int by Qt's modifier mask. Ctrl+8 is 0x04000038, which gives the key 0x38
    // and the modifier 0x04000000.
    for (int key : keys) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key & ~Qt::KeyboardModifierMask),
            Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    }
    QCOMPARE(search->versionItem()->text(), version);
    QCOMPARE(search->optionItem()->text(), mode);
    // The rows follow at once: the first code of the version in force, in the mode's row kind.
    const QAbstractItemModel *rows = search->tableView()->model();
    QCOMPARE(rows->rowCount(), 1);
    const QString code = recordOf(character, version == u"86版"_s).codes().front().toUpper();
    // A single character in phrase mode shows its own first code in full; only longer texts have a
    // code built from several characters.
    if (mode == u"单字"_s)
        QCOMPARE(wordCell(rows, 0).badge(0).text.trimmed(), code);
    else
        QCOMPARE(phraseCell(rows, 0).num2Lbl.text, u"编码："_s + code);
    // Each key command has its title for the shortcut overview.
    QStringList titles;
    // The titles are compared as a list, so adding, removing or reordering a key command fails
    // here too.
    for (const QAction *command : search->keyCommands())
        titles.append(command->text());
    QCOMPARE(titles, (QStringList { u"Dismiss"_s, u"v86版"_s, u"v98版"_s, u"单词或词组"_s }));
}

void TestSearchScreen::modeSwitch_rebuildsRowsAsPhrase_data()
{
    QTest::addColumn<QString>("text");
    // The number of rows in word mode, one per character; phrase mode is expected to give one row
    // whatever the length. The texts cover each way of building a code: two characters, three,
    // more than three, and one with no code.
    QTest::addColumn<int>("wordRows");

    QTest::addRow("three characters") << u"中国人"_s << 3;
    QTest::addRow("two characters") << u"中国"_s << 2;
    QTest::addRow("five characters") << u"中华人民国"_s << 5;
    QTest::addRow("a letter the dataset lacks") << u"z"_s << 1;
}

void TestSearchScreen::modeSwitch_rebuildsRowsAsPhrase()
{
    QFETCH(QString, text);
    QFETCH(int, wordRows);

    KZORSearchViewController *search = openFromHome(0);
    QVERIFY(search);
    QTRY_COMPARE(QApplication::focusWidget(), search->searchBar());
    typeText(search->searchBar(), text);
    const QAbstractItemModel *rows = search->tableView()->model();
    QCOMPARE(rows->rowCount(), wordRows);
    // Measured before the switch, since the word rows are gone afterwards and the phrase row is
    // compared with this height.
    const int wordRowHeight = search->tableView()->visualRect(rows->index(0, 0)).height();

    // The same button is clicked again to switch back, so its text has to follow the action's in
    // place.
    QAbstractButton *option = barButton(search->naviBar(), search->optionItem());
    QVERIFY(option);
    QTest::mouseClick(option, Qt::LeftButton);
    QCOMPARE(search->optionItem()->text(), u"词组"_s);
    QCOMPARE(option->text(), u"词组"_s);
    QCOMPARE(rows->rowCount(), 1);
    const KZORWuBiWordViewCell cell = phraseCell(rows, 0);
    QCOMPARE(cell.num1Lbl.text, text);

    // The built code: the last code of each counted character, as many letters as it gives.
    QString expected;
    // Each pair is a character's position and how many letters it gives, four letters in all: 2+2
    // for two characters, 1+1+2 for three, and 1+1+1+1 for more. The last form takes the first
    // three characters and the final one, so in 中华人民国 it uses positions 0, 1, 2 and 4 and passes
    // over 民.
    const QList<std::pair<int, int>> pieces = text.size() == 2
        ? QList<std::pair<int, int>> { { 0, 2 }, { 1, 2 } }
        : text.size() == 3
        ? QList<std::pair<int, int>> { { 0, 1 }, { 1, 1 }, { 2, 2 } }
        : QList<std::pair<int, int>> { { 0, 1 }, { 1, 1 }, { 2, 1 }, { int(text.size()) - 1, 1 } };
    // A lone character builds nothing, and the last list above would name positions it does not
    // have. For "z" the expected code stays empty, and with it the pictures and the spoken code.
    if (text.size() > 1) {
        // Takes the last code, where a word row puts the first one in front. left() gives what
        // there is when a code is shorter than asked, so the result can have fewer than four
        // letters.
        for (const auto &[at, letters] : pieces)
            expected += recordOf(text.mid(at, 1), true).codes().back().left(letters);
    }
    expected = expected.toUpper();
    QCOMPARE(cell.num2Lbl.text, u"编码："_s + expected);
    // Read by a screen reader as shown: the phrase and its built code.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(search->tableView());
    // With no code, the name is the phrase alone, without a trailing space.
    QCOMPARE(table->child(0)->text(QAccessible::Name),
        expected.isEmpty() ? text : text + u' ' + expected);
    // One picture per letter, filled from the first slot on; the loop below then checks that none
    // of the shown ones is blank.
    QCOMPARE(shownPictures(cell), int(expected.size()));
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY(!cell.image(i).image.isNull());
    // The phrase row is painted taller than a word row, and on screen.
    const QRect phraseRow = search->tableView()->visualRect(rows->index(0, 0));
    QVERIFY(phraseRow.height() > wordRowHeight);
    QVERIFY(search->tableView()->viewport()->rect().contains(phraseRow));

    // And back: every row rebuilt as a word row.
    QTest::mouseClick(option, Qt::LeftButton);
    QCOMPARE(search->optionItem()->text(), u"单字"_s);
    QCOMPARE(rows->rowCount(), wordRows);
    QCOMPARE(wordCell(rows, 0).wordLbl.text, text.left(1));
    // A word row is read with every code, as in the word lists.
    QStringList spoken { text.left(1) };
    for (const QString &code : recordOf(text.left(1), true).codeList())
        spoken.append(code.toUpper());
    QCOMPARE(table->child(0)->text(QAccessible::Name), spoken.join(u' '));
}

void TestSearchScreen::wordRow_showsEveryCodeAndFirstCodePictures()
{
    const QString character = characterWithTwoCodes();
    QVERIFY(!character.isEmpty());
    KZORSearchViewController *search = openFromHome(0);
    QVERIFY(search);
    // No wait for the focus here: typeText() sends its events to the field itself.
    typeText(search->searchBar(), character);
    const RVQuestionListViewCell cell = wordCell(search->tableView()->model(), 0);
    const WordRecord record = recordOf(character, true);
    // Compared with the three padding spaces included, as they are part of the badge's text.
    QCOMPARE(cell.badge(0).text, record.codes()[0].toUpper() + u"   "_s);
    QCOMPARE(cell.badge(1).text, record.codes()[1].toUpper() + u"   "_s);
    QVERIFY(!cell.badge(0).hidden && !cell.badge(1).hidden);
    QVERIFY(cell.badge(2).hidden && cell.badge(3).hidden);
    int pictures = 0;
    for (int i = 0; i < 4; ++i)
        pictures += cell.image(i).hidden ? 0 : 1;
    // The pictures belong to the first code only. If the first code had two letters and the second
    // four, two pictures would be right.
    QCOMPARE(pictures, int(record.codes()[0].size()));
    // The arrow marks a row that opens a detail. uncodedRow_opensNothing() checks the other side:
    // no code, no arrow.
    QCOMPARE(cell.accessoryType, RVCellAccessory::DisclosureIndicator);
}

void TestSearchScreen::returnAndWheel_takeFocusFromField()
{
    KZORSearchViewController *search = openFromHome(0);
    QVERIFY(search);
    QTRY_COMPARE(QApplication::focusWidget(), search->searchBar());
    typeText(search->searchBar(), u"中国人民大会堂"_s);
    // Return ends the typing without changing the search: the seven rows stay and only the focus
    // moves.
    QTest::keyClick(search->searchBar(), Qt::Key_Return);
    QVERIFY(!search->searchBar()->hasFocus());
    QCOMPARE(search->tableView()->model()->rowCount(), 7);
    // The keys now move through the rows; Return opens the first.
    QCOMPARE(QApplication::focusWidget(), search->tableView());

    // Back in the field, a turn of the wheel over the rows takes the focus again.
    QTest::mouseClick(search->searchBar(), Qt::LeftButton);
    QVERIFY(search->searchBar()->hasFocus());
    QWidget *viewport = search->tableView()->viewport();
    const QPoint at = viewport->rect().center();
    // An angle of -120 is one notch of an ordinary mouse wheel, turned so that the rows scroll
    // down. The pixel distance is left empty, as such a mouse reports none.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the viewport because that is the widget under the pointer and the one that gets
    // wheel events in a scroll area.
    QApplication::sendEvent(viewport, &wheel);
    QVERIFY(!search->searchBar()->hasFocus());
    // The turn must scroll as well as take the focus. This only works while seven rows are taller
    // than the table.
    QVERIFY(search->tableView()->verticalScrollBar()->value() > 0);
    // Typing or pasting in the field never takes the focus from it, even when the rows move
    // and outgrow the table.
    QTest::mouseClick(search->searchBar(), Qt::LeftButton);
    QTest::keyClick(search->searchBar(), Qt::Key_Backspace);
    QTest::keyClick(search->searchBar(), Qt::Key_Backspace);
    QVERIFY(search->searchBar()->hasFocus());
    search->searchBar()->clear();
    // 21 characters typed one by one, then 14 pasted at once, so the rows outgrow the table both
    // gradually and in one step.
    typeText(search->searchBar(), u"中华人民共和国中华人民共和国中华人民共和国"_s);
    QApplication::clipboard()->setText(u"中华人民共和国中华人民共和国"_s);
    QTest::keyClick(search->searchBar(), Qt::Key_V, Qt::ControlModifier);
    // Polled because the scroll bar's range may follow only once the table has laid out its rows.
    // The focus is checked after that, when a late layout could have moved it.
    QTRY_VERIFY(search->tableView()->verticalScrollBar()->maximum() > 0);
    QCOMPARE(QApplication::focusWidget(), search->searchBar());
}

void TestSearchScreen::paste_longerThanLimitRefusedWholeAndSaid_data()
{
    // The length the field would have after the paste, including the one character typed
    // beforehand, and not the length of the clipboard text.
    QTest::addColumn<int>("pasted");
    QTest::addColumn<bool>("taken");
    QTest::addRow("as long as the limit") << int(SearchTextLimit::maximumLength) << true;
    QTest::addRow("one more") << int(SearchTextLimit::maximumLength) + 1 << false;
    QTest::addRow("far longer") << 100000 << false;
}

void TestSearchScreen::paste_longerThanLimitRefusedWholeAndSaid()
{
    QFETCH(int, pasted);
    QFETCH(bool, taken);
    KZORSearchViewController *search = openFromHome(0);
    QVERIFY(search);
    QTRY_COMPARE(QApplication::focusWidget(), search->searchBar());
    typeText(search->searchBar(), u"中"_s);
    QString text;
    // Repeats the phrase until it is long enough, then cuts it to one less than the target. For a
    // target of 10 it grows to 14 and is cut to 9, which makes 10 with the 中 already in the field.
    while (text.size() < pasted)
        text += u"中华人民共和国"_s;
    text.truncate(pasted - 1);
    QApplication::clipboard()->setText(text);
    QTest::keyClick(search->searchBar(), Qt::Key_V, Qt::ControlModifier);

    // The label has to exist even when nothing was refused, as the accepted case checks that it is
    // not visible.
    QLabel *notice = search->refusalLabel();
    QVERIFY(notice);
    if (taken) {
        // Taken whole, nothing said.
        QCOMPARE(search->searchBar()->text().size(), pasted);
        QVERIFY(!notice->isVisible());
        return;
    }
    // Nothing of it is taken, and the field says why, in sight under it.
    QCOMPARE(search->searchBar()->text(), u"中"_s);
    QTRY_VERIFY(notice->isVisible());
    // The number named is the length the whole text would have had, one more than was on the
    // clipboard. It must be written without group separators, as 100000, to be found here.
    QVERIFY(notice->text().contains(QString::number(pasted)));
    QVERIFY(notice->text().contains(QString::number(SearchTextLimit::maximumLength)));
    // Mapped to window coordinates to check that the notice is not cut off at the window's edge;
    // isVisible() alone would not show that.
    const QRect inWindow(notice->mapTo(notice->window(), QPoint()), notice->size());
    QVERIFY(notice->window()->rect().contains(inWindow));
    // The next edit takes the notice away.
    typeText(search->searchBar(), u"国"_s);
    QVERIFY(!notice->isVisible());
    QCOMPARE(search->searchBar()->text(), u"中国"_s);
}

void TestSearchScreen::rowClick_opensDetailAndBackKeepsResults()
{
    KZORSearchViewController *search = openFromHome(1);
    QVERIFY(search);
    typeText(search->searchBar(), u"中国人"_s);
    QTest::keyClick(search->searchBar(), Qt::Key_T, Qt::ControlModifier);
    // A copy, to be compared by value once the detail has been opened and closed again.
    const QList<WordRecord> before = search->searchArray();
    QCOMPARE(before.size(), 1);

    kit::NavigationController *navigation = search->navigationController();
    RVQuestionListView *table = search->tableView();
    // visualRect() gives viewport coordinates, so the click goes to the viewport and not to the
    // table around it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
        table->visualRect(table->model()->index(0, 0)).center());
    KZORSearchDetailVC *detail = nullptr;
    // The assignment is part of the polled condition, so `detail` holds the controller found on
    // the last try and can be used right after. The extra parentheses keep it one expression
    // inside the macro.
    QTRY_VERIFY((detail = qobject_cast<KZORSearchDetailVC *>(navigation->topViewController())));
    QTRY_COMPARE(detail->appearance(), kit::ViewController::Appearance::Appeared);
    QCOMPARE(detail->title(), u"中国人"_s);
    // Opened from the 98 tab, so the detail must take over the version searched and not fall back
    // to 86.
    QVERIFY(!detail->is86Word());
    QVERIFY(detail->questionModle().has_value());
    QCOMPARE(*detail->questionModle(), before.first());
    // The detail needs the shared bar for its back button, although the search keeps that bar
    // hidden.
    QVERIFY(!navigation->isNavigationBarHidden());
    QVERIFY(navigation->navigationBar()->isVisible());

    QTest::mouseClick(navigation->navigationBar()->backButton(), Qt::LeftButton);
    QTRY_COMPARE(search->appearance(), kit::ViewController::Appearance::Appeared);
    // Hidden again for the search, which has its own bar. Polled, since the bar may go only as the
    // transition ends.
    QTRY_VERIFY(navigation->isNavigationBarHidden());
    QTRY_VERIFY(!navigation->navigationBar()->isVisible());
    QCOMPARE(search->searchArray(), before);
    QCOMPARE(search->optionItem()->text(), u"词组"_s);
    QCOMPARE(search->versionItem()->text(), u"98版"_s);
    QCOMPARE(search->searchBar()->text(), u"中国人"_s);
}

void TestSearchScreen::escapeAndCancel_dismiss()
{
    KZORSearchViewController *search = openFromHome(0);
    QVERIFY(search);
    QTRY_COMPARE(QApplication::focusWidget(), search->searchBar());
    typeText(search->searchBar(), u"中"_s);
    // QPointer turns null when the object is destroyed, so the wait below asks for the search to
    // be deleted, not merely put out of sight.
    QPointer<KZORSearchViewController> first = search;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!first);
    QVERIFY(!m_home86->presentedViewController());

    // A new search starts afresh, and its cancel button closes it too.
    search = openFromHome(0);
    QVERIFY(search);
    // Neither the typed 中 nor its result may carry over into a search opened later.
    QCOMPARE(search->searchArray().size(), 0);
    QCOMPARE(search->optionItem()->text(), u"单字"_s);
    QPointer<KZORSearchViewController> second = search;
    QAbstractButton *cancel = barButton(search->naviBar(), search->cancelItem());
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY(!second);
}

void TestSearchScreen::anyText_givesRowsAndPaints_data()
{
    QTest::addColumn<QString>("text");
    // The rows expected in word mode: one for each character as a reader sees it, however many
    // UTF-16 units it takes.
    QTest::addColumn<int>("rows");

    // Together these halves encode one emoji, U+1F44D. The second row puts 中 between them, so each
    // half stands alone and has to count as a character of its own: 3 rows.
    const QChar high(0xD83D);
    const QChar low(0xDC4D);
    QTest::addRow("control characters") << u"\u0001\u0007\u001b\u007f"_s << 4;
    QTest::addRow("lone surrogates") << (QString(high) + u"中"_s + QString(low)) << 3;
    // Four people and three joiners, 4 × 2 + 3 = 11 units, make a single row.
    QTest::addRow("family joined by ZWJ") << u"👨\u200D👩\u200D👧\u200D👦"_s << 1;
    // The flag is two regional letters and the thumb an emoji with a skin tone: eight units, but
    // two characters.
    QTest::addRow("flag and skin tone") << u"🇨🇳👍🏽"_s << 2;
    // Marks belong to the letter before them: e with two marks, then 中 with one, so five units
    // give two rows.
    QTest::addRow("combining marks") << u"e\u0301\u0302中\u0301"_s << 2;
    // The space and the two invisible direction marks each get a row of their own beside the
    // Hebrew letter.
    QTest::addRow("right-to-left and spaces") << u"\u05D0 \u200F\u202E"_s << 4;
    QTest::addRow("the longest text the field takes")
        << QString(SearchTextLimit::maximumLength, u'字') << int(SearchTextLimit::maximumLength);
}

void TestSearchScreen::anyText_givesRowsAndPaints()
{
    QFETCH(QString, text);
    QFETCH(int, rows);

    KZORSearchViewController *search = openFromHome(0);
    QVERIFY(search);
    // Word mode first, then phrase mode on the same screen. The field is cleared each time, so the
    // second paste does not add to what the first left.
    for (bool single : { true, false }) {
        if (!single)
            QTest::keyClick(search->searchBar(), Qt::Key_T, Qt::ControlModifier);
        search->searchBar()->clear();
        // Pasted rather than typed, since typing unit by unit would break the emoji apart.
        QApplication::clipboard()->setText(text);
        search->searchBar()->setFocus();
        QTest::keyClick(search->searchBar(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!search->searchBar()->text().isEmpty());
        QCOMPARE(search->tableView()->model()->rowCount(), single ? rows : 1);
        // The rows paint, and the window goes on answering.
        const QImage picture = search->tableView()->viewport()->grab().toImage();
        QVERIFY(!picture.isNull());
        // Deleting from the end takes a whole character at a time, never half a pair.
        QTest::keyClick(search->searchBar(), Qt::Key_End);
        QTest::keyClick(search->searchBar(), Qt::Key_Backspace);
        // An upper bound only: in phrase mode the one row stays as long as some text is left, and
        // goes when the deletion empties the field.
        QVERIFY(search->tableView()->model()->rowCount() <= (single ? rows : 1));
    }
}

void TestSearchScreen::phraseTile_longPhraseStaysLegible_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines"); // the least number of lines the tile takes
    QTest::addRow("two characters") << u"中华"_s << 1;
    QTest::addRow("seven characters") << u"中华人民共和国"_s << 2;
    QTest::addRow("fourteen characters") << u"中华人民共和国万岁万岁万万岁"_s << 3;
}

// A phrase's tile writes it at a size a reader can take in: a long phrase takes more lines
// rather than a smaller type, down to no less than about 16 pixels.
void TestSearchScreen::phraseTile_longPhraseStaysLegible()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    KZORSearchViewController *search = openFromHome(0);
    QVERIFY(search);
    QTest::keyClick(search->searchBar(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(search->optionItem()->text(), u"词组"_s);
    typeText(search->searchBar(), text);
    QCOMPARE(search->tableView()->model()->rowCount(), 1);
    const QRect row = search->tableView()->visualRect(search->tableView()->model()->index(0, 0));
    // Only the row is grabbed, so the image's coordinates start at the row's top left corner.
    QImage shot = search->tableView()->viewport()->grab(row).toImage();
    shot.setDevicePixelRatio(1);
    // The image is measured in device pixels, while the limits below are meant in logical ones. At
    // a ratio of 2, the 40 becomes 80.
    const qreal scale = search->devicePixelRatioF();
    // The tile: the pixels of the first code's colour, and the white text inside them.
    QRect tile;
    // Grows a rectangle around every pixel within 3 steps of the tile's colour in each channel,
    // which leaves room for small rounding in the painting. Only the left third of the row is
    // scanned, so the same colour further right cannot widen the tile.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width() / 3; ++x)
            if (const QColor c = shot.pixelColor(x, y); qAbs(c.red() - codeColor1().red()) < 4
                && qAbs(c.green() - codeColor1().green()) < 4
                && qAbs(c.blue() - codeColor1().blue()) < 4)
                tile |= QRect(x, y, 1, 1);
    // Also catches the case where no pixel matched: the rectangle is then still empty, with width
    // 0.
    QVERIFY(tile.width() > 40 * scale);
    // Inside its rounded edge.
    tile.adjust(4, 4, -4, -4);
    // The height of each line of white ink, top to bottom.
    const QList<int> bands = inkBands(shot, tile, [](const QColor &pixel) {
        // The contrast ratio is the same whichever colour is the lighter, so the lightness check
        // is needed to keep darker pixels from counting as white ink.
        return kit::contrastRatio(pixel, codeColor1()) > 1.5
            && pixel.lightness() > codeColor1().lightness();
    });
    // At least this many lines, so a wider font that wraps once more still passes.
    QVERIFY2(bands.size() >= lines, qPrintable(QString::number(bands.size()) + u" lines"_s));
    // Each line has to pass, not their average. The limit is 12 and not 16 because the ink of a
    // line is lower than its type size.
    for (int height : std::as_const(bands))
        QVERIFY2(
            height >= 12 * scale, qPrintable(u"a line of ink %1 px high"_s.arg(height / scale)));
}

void TestSearchScreen::share_picturesFieldEveryRowAndFooter()
{
    KZORSearchViewController *search = openFromHome(0);
    QVERIFY(search);
    // More rows than the table shows at once.
    typeText(search->searchBar(), u"中国人民大会堂前的广场上有很多人在走"_s);
    const int rows = search->tableView()->model()->rowCount();
    const int rowHeight
        = search->tableView()->visualRect(search->tableView()->model()->index(0, 0)).height();
    // A condition for the test to mean anything: if all 18 rows fitted, a picture of just the
    // visible part would pass as well.
    QVERIFY(rows * rowHeight > search->tableView()->viewport()->height());

    QAbstractButton *share = barButton(search->naviBar(), search->shareItem());
    QVERIFY(share);
    QTest::mouseClick(share, Qt::LeftButton);
    kit::ShareSheet *sheet = nullptr;
    // The sheet is searched for among the window's children, and may be there before it is
    // visible; hence both are polled together.
    QTRY_VERIFY((sheet = m_window->findChild<kit::ShareSheet *>()) && sheet->isVisible());
    QVERIFY(!search->searchBar()->hasFocus());
    const QImage picture = sheet->picture();
    // Widget sizes are logical, so the picture's are divided by its ratio: 2000 pixels at a ratio
    // of 2 are compared as 1000.
    const qreal ratio = picture.devicePixelRatio();
    // The field on top, then every row, then the footer.
    QVERIFY(picture.height() / ratio > search->searchBar()->height() + rows * rowHeight);
    // Rounded, because the division can leave a fraction where the ratio is not whole.
    QCOMPARE(qRound(picture.width() / ratio), search->tableView()->viewport()->width());
    QVERIFY(sheet->suggestedName().endsWith(u".png"_s));
}

void TestSearchScreen::codeBlock_comesBeforeTheResults_data()
{
    QTest::addColumn<QString>("text");
    // Picks the home screen and so the version the code is looked up in: 0 for 86, 1 for 98.
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("block");
    QTest::addRow("wq, 86") << u"wq"_s << 0 << true;
    QTest::addRow("WQ in capitals, 98") << u"WQ"_s << 1 << true;
    QTest::addRow("vbg") << u"vbg"_s << 0 << true;
    QTest::addRow("z, the learning key") << u"z"_s << 0 << false;
    QTest::addRow("five letters") << u"wqiyz"_s << 0 << false;
    QTest::addRow("a digit") << u"w1"_s << 0 << false;
    QTest::addRow("a character") << u"好"_s << 0 << false;
}

void TestSearchScreen::codeBlock_comesBeforeTheResults()
{
    QFETCH(QString, text);
    QFETCH(int, tab);
    QFETCH(bool, block);
    KZORSearchViewController *search = openFromHome(tab);
    QVERIFY(search);
    typeText(search->searchBar(), text);
    // The rows for the typed characters alone. Whatever the model holds beyond this number belongs
    // to the code block.
    const int results = int(search->searchArray().size());
    const QAbstractItemModel *model = search->tableView()->model();
    if (!block) {
        QCOMPARE(model->rowCount(), results);
        return;
    }
    // First of all, since such a text is most likely a code: the title, then the words of the
    // code in the version shown, the answer in sight without scrolling.
    const bool is86 = tab == 0;
    // The expected words come from the same lookup and cap, so the test does not need a copied
    // word list. It passes the text as typed, capitals included.
    const CodeIndex::Matches matches
        = search::reverseLookup(KZORModel::shared(), text, is86, KZORReverseRowsModel::defaultCap);
    // Needed before first() is used below, which must not be called on an empty list.
    QVERIFY(!matches.rows.isEmpty());
    QCOMPARE(model->index(0, 0).data().toString(), u"编码 "_s + text.toUpper());
    QCOMPARE(model->index(1, 0).data().toString(), matches.rows.first()->word());
    const RVQuestionListViewCell first = wordCell(model, 1);
    QCOMPARE(first.wordLbl.text, matches.rows.first()->word());
    // A fixed answer for one code. The checks above compare the screen with the lookup itself and
    // would not notice a lookup that is wrong in both places.
    if (text == u"vbg"_s)
        QCOMPARE(first.wordLbl.text, u"好"_s);
    RVQuestionListView *table = search->tableView();
    QTRY_VERIFY(table->viewport()->rect().contains(table->visualRect(model->index(1, 0))));
    // The short title on top leaves the word its whole height.
    QVERIFY(table->visualRect(model->index(1, 0)).height() >= first.wordHeightConstraint);
    // The letters typed follow the block, one row each, as without it.
    const int blockRows = model->rowCount() - results;
    for (int i = 0; i < results; ++i) {
        QCOMPARE(
            model->index(blockRows + i, 0).data().toString(), search->searchArray().at(i).word());
    }
}

void TestSearchScreen::codeBlock_opensWordsAndUnfolds()
{
    KZORSearchViewController *search = openFromHome(0);
    QVERIFY(search);
    typeText(search->searchBar(), u"wq"_s);
    const QAbstractItemModel *model = search->tableView()->model();
    const int results = int(search->searchArray().size());
    const CodeIndex::Matches all = search::reverseLookup(KZORModel::shared(), u"wq"_s, true, -1);
    // Without more matches than the cap there would be no "更多…" row and nothing to unfold.
    QVERIFY(all.total > KZORReverseRowsModel::defaultCap);
    // Folded: the capped rows and "更多…" last of the block.
    const int folded = model->rowCount();
    // Row 0 is the title and the words follow from row 1. With a cap of 5, say, the words are rows
    // 1 to 5, "更多…" is row 6, and the block has 7 rows before the typed letters.
    const int moreRow = 1 + int(KZORReverseRowsModel::defaultCap);
    QCOMPARE(folded, results + moreRow + 1);
    QCOMPARE(model->index(moreRow, 0).data().toString(), u"更多…"_s);

    RVQuestionListView *table = search->tableView();
    const QModelIndex more = model->index(moreRow, 0);
    // Scrolled into view first: the rectangle of a row out of sight lies outside the viewport, and
    // a click there would miss.
    table->scrollTo(more);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(more).center());
    // Unfolded, the block is the title and every match; the "更多…" row is gone, so it is not
    // counted.
    QTRY_COMPARE(model->rowCount(), results + 1 + int(all.total));

    // A word of the block opens its own detail over the search.
    const QModelIndex word = model->index(1, 0);
    table->scrollTo(word);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(word).center());
    KZORSearchDetailVC *detail = nullptr;
    QTRY_VERIFY((detail
        = qobject_cast<KZORSearchDetailVC *>(search->navigationController()->topViewController())));
    QCOMPARE(detail->title(), all.rows.first()->word());
    QVERIFY(detail->is86Word());
}

// A screen reader reads the block's words with their codes as in the word lists, its title as
// a heading it cannot press, and "更多…" as a button saying how many more there are, whose
// press unfolds them.
void TestSearchScreen::codeBlock_readByScreenReader()
{
    KZORSearchViewController *search = openFromHome(0);
    QVERIFY(search);
    typeText(search->searchBar(), u"wq"_s);
    const QAbstractItemModel *model = search->tableView()->model();
    const int results = int(search->searchArray().size());
    const CodeIndex::Matches all = search::reverseLookup(KZORModel::shared(), u"wq"_s, true, -1);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(search->tableView());
    // One accessible child per row, so child(n) below stands for model row n.
    QCOMPARE(table->childCount(), model->rowCount());

    QAccessibleInterface *title = table->child(0);
    QCOMPARE(title->role(), QAccessible::Heading);
    QCOMPARE(title->text(QAccessible::Name), u"编码 WQ"_s);
    // Without an action, a screen reader has no press to offer on the title.
    QVERIFY(title->actionInterface()->actionNames().isEmpty());

    for (int i = 0; i < 3; ++i) {
        const WordRef record = all.rows.at(i);
        QStringList spoken { record->word() };
        for (const QString &code : record->codeList())
            spoken.append(code.toUpper());
        // 1 + i skips the title. Three words are enough to show that name and description follow
        // the row and are not those of the first word repeated.
        QAccessibleInterface *word = table->child(1 + i);
        QCOMPARE(word->role(), QAccessible::Cell);
        QCOMPARE(word->text(QAccessible::Name), spoken.join(u' '));
        // The name carries every code, the description only the keys of the first one, as the
        // pictures do.
        QCOMPARE(word->text(QAccessible::Description),
            KZORImgModel::describeKeys(record->codeList().constFirst()));
    }

    QAccessibleInterface *more = table->child(1 + int(KZORReverseRowsModel::defaultCap));
    QCOMPARE(more->role(), QAccessible::Button);
    // The number of words still folded away, not the total: of 12 matches with 5 shown, it says 7.
    QCOMPARE(more->text(QAccessible::Name),
        u"更多…，还有 %1 个"_s.arg(all.total - KZORReverseRowsModel::defaultCap));
    // Pressed through the accessibility interface, as a screen reader does it, so it must work
    // without a mouse click on the row.
    more->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(model->rowCount(), results + 1 + int(all.total));
    QCOMPARE(table->childCount(), model->rowCount());
    // After unfolding, every row below the title is a plain cell, which also shows that the button
    // has gone.
    for (int row = 1; row < model->rowCount(); ++row)
        QCOMPARE(table->child(row)->role(), QAccessible::Cell);
}

void TestSearchScreen::uncodedRow_opensNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("uncoded");
    QTest::addColumn<QString>("coded");
    // In the first row the coded word comes from the block above and the bare letter from the
    // typed text below it, so both parts of the table are covered.
    QTest::addRow("a letter after its code's block") << u"rhfk"_s << u"h"_s << u"年"_s;
    QTest::addRow("a symbol beside a character") << u"好！"_s << u"！"_s << u"好"_s;
}

// A row that Wubi gives no code (a letter, a symbol) still shows what was typed, but promises
// and opens no detail: an empty one would only show a star and a share.
void TestSearchScreen::uncodedRow_opensNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, uncoded);
    QFETCH(QString, coded);
    KZORSearchViewController *search = openFromHome(0);
    QVERIFY(search);
    typeText(search->searchBar(), text);
    const QAbstractItemModel *model = search->tableView()->model();
    // Finds the topmost row with this text, or an invalid index if there is none; the check below
    // stops the test in that case.
    const auto rowOf = [model](const QString &word) {
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == word)
                return model->index(row, 0);
        }
        return QModelIndex();
    };
    const QModelIndex plain = rowOf(uncoded);
    const QModelIndex word = rowOf(coded);
    QVERIFY(plain.isValid() && word.isValid());
    QCOMPARE(wordCell(model, plain.row()).accessoryType, RVCellAccessory::None);
    QCOMPARE(wordCell(model, word.row()).accessoryType, RVCellAccessory::DisclosureIndicator);

    // Both clicked in turn: only the coded word opens, once.
    RVQuestionListView *table = search->tableView();
    kit::NavigationController *stack = search->navigationController();
    // The row without a code is clicked first. Had it opened anything, the stack would hold that
    // detail instead of, or besides, the coded word's.
    for (const QModelIndex &row : { plain, word }) {
        table->scrollTo(row);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(row).center());
    }
    // Two controllers are the search and one detail. Waiting for the transition to end keeps the
    // window from being torn down in the middle of it.
    QTRY_VERIFY(stack->viewControllers().size() == 2 && !stack->isTransitioning());
    QCOMPARE(stack->topViewController()->title(), coded);
}

// Supplies main() with an application object for the widgets. The include after it is needed
// because a class with Q_OBJECT declared in a .cpp file has its generated code compiled in the
// same file.
QTEST_MAIN(TestSearchScreen)
#include "tst_searchscreen.moc"
