// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/AppScreens.h"
#include "compare/KZORVersionDifferenceModel.h"
#include "compare/KZORVersionDifferenceViewController.h"
#include "detail/KZORSearchDetailVC.h"
#include "detail/KZORWordDetailModel.h"
#include "kit/Bundle.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "model/KZORModel.h"
#include "rows/DetailRoles.h"
#include "store/KZORUserDefaults.h"

#include "detail/FavoritesFixture.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QtTest/QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The build's dataset read on its own, with Qt's JSON reader: word -> last code, per version.
struct LastCodes
{
    // Maps a word to its last code in lower case. A word that is missing or has no codes is
    // absent, so value() gives an empty string for it.
    QHash<QString, QString> v86;
    QHash<QString, QString> v98;
};

// Reads the JSON file without going through KZORModel, so the tests have a second source to hold
// the app against. If the file can't be opened both maps stay empty, which the size check in
// initTestCase() turns into a failure.
LastCodes readLastCodes()
{
    LastCodes codes;
    QFile file(kit::Bundle::pathForResource(u"Qelvo_code"_s, u"json"_s));
    if (!file.open(QIODevice::ReadOnly))
        return codes;
    const QJsonObject top = QJsonDocument::fromJson(file.readAll()).object();
    // Pairs each version's JSON key with the map it fills, so one loop body serves both.
    for (const auto &[key, target] :
        { std::pair { u"86"_s, &codes.v86 }, { u"98"_s, &codes.v98 } }) {
        const QJsonObject words = top.value(key).toObject();
        for (auto it = words.begin(); it != words.end(); ++it) {
            const QJsonArray list = it.value().toArray();
            // last() needs a non-empty list. For a list such as ["a", "ab", "ABC"] the stored code
            // is "abc"; lower case keeps later comparisons independent of the file's spelling.
            if (!list.isEmpty())
                target->insert(it.key(), list.last().toString().toLower());
        }
    }
    return codes;
}

// The characters whose last codes differ, among `words` (all of them when empty).
QSet<QString> differing(const LastCodes &codes, const QStringList &among = {})
{
    QSet<QString> found;
    // The 86 keys are enough to walk through, because a word counts only when both versions have a
    // code for it.
    const QStringList words = among.isEmpty() ? codes.v86.keys() : among;
    for (const QString &word : words) {
        const QString code86 = codes.v86.value(word);
        const QString code98 = codes.v98.value(word);
        // A word known to one version only is not a difference. For example "abc" against "abd"
        // counts, while "abc" against an empty string does not.
        if (!code86.isEmpty() && !code98.isEmpty() && code86 != code98)
            found.insert(word);
    }
    return found;
}

// Collects the display text of each row. A set drops repeats, so a test that must rule out
// duplicate rows has to compare rowCount() as well.
QSet<QString> listedWords(QAbstractItemModel *model)
{
    QSet<QString> words;
    for (int row = 0; row < model->rowCount(); ++row)
        words.insert(model->index(row, 0).data().toString());
    return words;
}

// The screen pushed onto a navigation stack in a shown window, as the learning tab opens it.
struct Shown
{
    kit::Window window;
    kit::NavigationController *navigation;
    KZORVersionDifferenceViewController *screen;

    Shown()
    {
        // The plain controller is the bottom of the stack and the screen pushed below is the
        // second entry, which is why an opened detail makes three.
        navigation = new kit::NavigationController(new kit::ViewController);
        window.setRootViewController(navigation);
        window.resize(800, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        screen = new KZORVersionDifferenceViewController;
        navigation->pushViewController(screen, false);
        // Runs the event loop until the screen has appeared, so the tests can send clicks and
        // measure positions right after construction.
        QTRY_COMPARE(screen->appearance(), kit::ViewController::Appearance::Appeared);
    }
};

} // namespace

// Holds the version difference screen and its model against codes read straight from the JSON
// dataset. initTestCase() fills m_codes once and the tests only read it. The screen tests each
// make a FavoritesFixture and then a Shown, so that the screen lives wholly within the temporary
// preferences.
class TestVersionDifferences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void list_countsEveryDifferingCharacter();
    void list_inFrequencyOrderWithBothCodes();
    void switch_narrowsToTheMostUsed();
    void row_opensTheDetail_data();
    void row_opensTheDetail();

private:
    LastCodes m_codes;
};

void TestVersionDifferences::initTestCase()
{
    AppScreens::install();
    QStandardPaths::setTestModeEnabled(true);
    m_codes = readLastCodes();
    // Guards against a missing or cut-down dataset, with which the expected sets would be empty or
    // too small to prove anything.
    QVERIFY(m_codes.v86.size() > 20000);
    QVERIFY(KZORModel::shared().isLoaded());
}

void TestVersionDifferences::list_countsEveryDifferingCharacter()
{
    // Declared before `shown`, so it is destroyed after it: the window goes first, and only then
    // is the shared store taken back.
    FavoritesFixture favorites;
    Shown shown;
    QAbstractItemModelTester tester(
        shown.screen->listModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QSet<QString> expected = differing(m_codes);
    QVERIFY(!expected.isEmpty());
    // Equal row count and equal sets together mean that each expected word is listed exactly once.
    QCOMPARE(shown.screen->listModel()->rowCount(), expected.size());
    QCOMPARE(listedWords(shown.screen->listModel()), expected);
    QCOMPARE(shown.screen->countLbl()->text(), u"共 %1 字"_s.arg(expected.size()));
    QCOMPARE(shown.screen->title(), u"86版与98版的差异"_s);

    // The first rows are on screen, under the switch.
    QListView *list = shown.screen->tableView();
    QTRY_VERIFY(list->isVisible());
    const QRect first = list->visualRect(list->model()->index(0, 0));
    QVERIFY(list->viewport()->rect().contains(first));
    QVERIFY(shown.screen->commonSwitch()->isVisible());
    // Both positions are converted to the screen's coordinates, since each widget counts from its
    // own corner.
    QVERIFY(shown.screen->commonSwitch()->mapTo(shown.screen, QPoint(0, 0)).y()
        < list->mapTo(shown.screen, first.topLeft()).y());
}

void TestVersionDifferences::list_inFrequencyOrderWithBothCodes()
{
    KZORVersionDifferenceModel model;
    // The frequency order is the order of the whole-version list, not shuffled here.
    const WordList all = KZORModel::shared().categoryList(u"86版"_s);
    QHash<QString, qsizetype> place;
    for (qsizetype i = 0; i < all.size(); ++i)
        place.insert(all.at(i)->word(), i);
    // Starts below the first place, 0, so the most frequent character may itself be the first row.
    qsizetype before = -1;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        const QString word = index.data().toString();
        // Places must rise strictly: 0, 4, 9 passes, while 0, 9, 4 fails at the third row. A
        // repeated word fails too, and so does one missing from the list, whose place is -1.
        QVERIFY2(place.value(word, -1) > before, qPrintable(word));
        before = place.value(word);
        // m_codes holds lower case and the model gives upper case, hence the conversion.
        QCOMPARE(index.data(DifferenceRole::Code86).toString(), m_codes.v86.value(word).toUpper());
        QCOMPARE(index.data(DifferenceRole::Code98).toString(), m_codes.v98.value(word).toUpper());
    }
}

void TestVersionDifferences::switch_narrowsToTheMostUsed()
{
    FavoritesFixture favorites;
    Shown shown;
    const WordList all = KZORModel::shared().categoryList(u"86版"_s);
    QStringList common;
    // Takes the first 3500 words of the frequency order, or all of them if the list is shorter.
    for (qsizetype i = 0; i < qMin(all.size(), qsizetype(3500)); ++i)
        common.append(all.at(i)->word());
    const QSet<QString> expected = differing(m_codes, common);

    QAbstractButton *toggle = shown.screen->commonSwitch();
    QVERIFY(toggle->text().contains(u"3500"_s));
    QVERIFY(!toggle->isChecked());
    // Clicks 8 pixels from the left edge at half height, instead of the centre that mouseClick()
    // would use by default.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(8, toggle->height() / 2));
    QVERIFY(toggle->isChecked());
    QCOMPARE(listedWords(shown.screen->listModel()), expected);
    QCOMPARE(shown.screen->countLbl()->text(), u"共 %1 字"_s.arg(expected.size()));
    // Without this, a switch that filtered nothing could pass if every differing character were
    // among the common ones.
    QVERIFY(expected.size() < differing(m_codes).size());

    // Space turns it off again, from the keyboard.
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    QVERIFY(!toggle->isChecked());
    QCOMPARE(shown.screen->listModel()->rowCount(), differing(m_codes).size());
    QCOMPARE(shown.screen->countLbl()->text(), u"共 %1 字"_s.arg(differing(m_codes).size()));
}

void TestVersionDifferences::row_opensTheDetail_data()
{
    QTest::addColumn<bool>("default86");
    QTest::addColumn<bool>("byKey");
    QTest::addRow("click, 86 default") << true << false;
    QTest::addRow("click, 98 default") << false << false;
    QTest::addRow("Return") << true << true;
}

void TestVersionDifferences::row_opensTheDetail()
{
    QFETCH(bool, default86);
    QFETCH(bool, byKey);
    FavoritesFixture favorites;
    // Goes to the fixture's store, so it must come after the fixture, and before the screen is
    // built so that the setting is in place when the row is opened.
    KZORUserDefaults::shared().saveValue(default86, KZORUserDefaults::wubiVersionKey());
    Shown shown;
    QListView *list = shown.screen->tableView();
    // The second row, so that a handler which always opened the first one would be caught.
    const QModelIndex second = list->model()->index(1, 0);
    const QString word = second.data().toString();
    if (byKey) {
        list->setFocus();
        list->setCurrentIndex(second);
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        // visualRect() is in viewport coordinates, so the click is sent to the viewport and not to
        // the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
    }
    // The bottom controller, the difference screen and the detail.
    QTRY_COMPARE(shown.navigation->viewControllers().size(), 3);
    auto *detail = qobject_cast<KZORSearchDetailVC *>(shown.navigation->topViewController());
    QVERIFY(detail);
    QTRY_COMPARE(detail->appearance(), kit::ViewController::Appearance::Appeared);
    QCOMPARE(detail->title(), word);
    QCOMPARE(detail->is86Word(), default86);
    QVERIFY(detail->questionModle());
    // The expected code follows the preference: with 98 as default it comes from v98, so showing
    // the 86 code would fail, as listed words differ between the two.
    const QString code = (default86 ? m_codes.v86 : m_codes.v98).value(word);
    QCOMPARE(detail->questionModle()->codeList().constLast().toLower(), code);
}

QTEST_MAIN(TestVersionDifferences)
#include "tst_versiondifferences.moc"
