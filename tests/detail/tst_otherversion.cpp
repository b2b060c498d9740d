// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/KZOROtherVersionView.h"
#include "detail/KZORSearchDetailVC.h"
#include "detail/KZORWordDetailModel.h"
#include "detail/KZORWordDetailViewController.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "model/KZORModel.h"
#include "rows/DetailRoles.h"
#include "store/KZORConstants.h"

#include "detail/FavoritesFixture.h"
#include "detail/WordFixture.h"

#include "support/ShownDetail.h"

#include <QTreeView>
#include <QtTest/QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// 好 is the same in both versions; 年 differs in its full and its short code, 为 in its full
// code alone; 上 has a three-letter short code in 86 only; 乂 is in 86 only, 丌 in 98 only.
const QByteArray dataset = R"({
  "86": {"好": ["vb", "vbg"], "年": ["rh", "rhfk"], "上": ["h", "hhg", "hhgg"], "乂": ["qyi"],
         "为": ["o", "ylyi"]},
  "98": {"好": ["vb", "vbg"], "年": ["tg", "tgj"], "上": ["h", "hhgg"], "丌": ["gjk"],
         "为": ["o", "YEYI"]}
})";

// Reads the codes from the section header's model data, not from painted pixels. Hidden badges are
// left out and the rest keep their order, so the length of the list also tells how many codes the
// header shows. Trimming keeps spaces around a badge's text from counting as a difference.
QStringList headerBadges(KZORWordDetailParts *detail)
{
    const auto header = detail->tableModel()
                            ->data(detail->tableModel()->sectionIndex(), DetailRole::Cell)
                            .value<RVListTitleViewCell>();
    QStringList texts;
    // The header cell has four badge slots, numbered from 0; a word with fewer codes hides the
    // rest. 年 in 86 fills two slots, which gives RH and RHFK and no empty strings.
    for (int i = 0; i < 4; ++i) {
        if (!header.badge(i).hidden)
            texts.append(header.badge(i).text.trimmed());
    }
    return texts;
}

} // namespace

// Each test opens a detail screen over the one dataset loaded in initTestCase and asks it for its
// other-version row. row() checks what that row says and where it sits for both kinds of screen;
// the other two check what activating it does to the navigation stack.
class TestOtherVersion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void row_data();
    void row();
    void row_opensTheOtherVersion_data();
    void row_opensTheOtherVersion();
    void row_absentVersionOpensNothing();

private:
    // Made once in initTestCase and held by the test object, so the same dataset serves every test
    // function.
    std::unique_ptr<WordFixture> m_fixture;
};

void TestOtherVersion::initTestCase()
{
    // The fixture comes before the model is asked whether it is loaded. If that check fails,
    // QtTest runs none of the test functions, so a dataset that does not load shows as one failure
    // here.
    m_fixture = std::make_unique<WordFixture>(dataset);
    QVERIFY(KZORModel::shared().isLoaded());
}

void TestOtherVersion::row_data()
{
    // is86 is the version the screen is opened in, while codes and marks are what the row says of
    // the opposite one. For 年 opened in 86, codes therefore holds the 98 codes TG and TGJ.
    QTest::addColumn<DetailScreen>("screen");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("is86");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<bool>("opens");

    for (DetailScreen screen : { DetailScreen::wordDetail, DetailScreen::searchDetail }) {
        const char *from = screen == DetailScreen::wordDetail ? "word detail" : "search detail";
        QTest::addRow("%s, the same in both", from)
            << screen << u"好"_s << true << QStringList { "VB", "VBG" }
            << QStringList { "与86版相同" } << true;
        // The full codes RHFK and TGJ differ, and each version has a short code that the other
        // lacks, so all three marks appear. The short code of the version on screen is named
        // first: RH here, TG in the next case, where the same character is seen from 98.
        QTest::addRow("%s, full and short codes differ", from)
            << screen << u"年"_s << true << QStringList { "TG", "TGJ" }
            << QStringList { "全码不同", "简码 RH 仅86版", "简码 TG 仅98版" } << true;
        QTest::addRow("%s, seen from 98", from)
            << screen << u"年"_s << false << QStringList { "RH", "RHFK" }
            << QStringList { "全码不同", "简码 TG 仅98版", "简码 RH 仅86版" } << true;
        // Both versions have the short code O, so no short-code mark is expected. The dataset
        // writes one full code in capitals and the other in small letters; the row is expected to
        // show capitals either way.
        QTest::addRow("%s, the full code alone differs", from)
            << screen << u"为"_s << true << QStringList { "O", "YEYI" }
            << QStringList { "全码不同" } << true;
        // H and the full code HHGG are in both versions, which leaves HHG as the single
        // difference. No mark about the full code may appear.
        QTest::addRow("%s, a short code of 86 alone", from)
            << screen << u"上"_s << false << QStringList { "H", "HHG", "HHGG" }
            << QStringList { "简码 HHG 仅86版" } << true;
        // Without codes in 98 the row still exists and says so, but it is disabled because there
        // is nothing to open.
        QTest::addRow("%s, not in 98", from)
            << screen << u"乂"_s << true << QStringList {} << QStringList { "98版无此字" } << false;
        // The reverse case: the version searched lacks the character, and the other one has it.
        // The mark then speaks of the version on screen, not of the row's own, and the row stays
        // enabled.
        QTest::addRow("%s, not in 86, searched there", from)
            << screen << u"丌"_s << true << QStringList { "GJK" } << QStringList { "86版无此字" }
            << true;
    }
}

void TestOtherVersion::row()
{
    QFETCH(DetailScreen, screen);
    QFETCH(QString, word);
    QFETCH(bool, is86);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, marks);
    QFETCH(bool, opens);

    FavoritesFixture favorites;
    // The record and the screen must be given the same version; otherwise the codes looked up
    // would not belong to the version on screen.
    ShownDetail shown(screen, modelRecord(word, is86), is86);
    KZOROtherVersionView *row = shown.detail->otherVersionView();
    QVERIFY(row);
    QCOMPARE(row->otherIs86(), !is86);
    QCOMPARE(row->codeTexts(), codes);
    QCOMPARE(row->marks(), marks);
    QCOMPARE(row->isEnabled(), opens);
    QVERIFY(row->accessibleName().startsWith(is86 ? u"98版"_s : u"86版"_s));
    // A screen reader has to hear the version and at least the first difference. Taking the first
    // mark needs a list that is not empty, which holds since every data row expects one or more
    // marks.
    QVERIFY(row->accessibleName().contains(marks.first()));

    // Seen right under the header's word and badges, above the code rows, inside the table.
    QTreeView *table = shown.detail->tableView();
    QTRY_VERIFY(row->isVisible());
    const QRect header = table->visualRect(shown.detail->tableModel()->sectionIndex());
    // visualRect answers in viewport coordinates, so the row's rectangle is mapped there too
    // before the two are compared.
    const QRect area(row->mapTo(table->viewport(), QPoint(0, 0)), row->size());
    QVERIFY(table->viewport()->rect().contains(area));
    QVERIFY(header.contains(area));
    QVERIFY(area.top() >= header.top() + 120);
    const QModelIndex firstRow
        = shown.detail->tableModel()->index(0, 0, shown.detail->tableModel()->sectionIndex());
    // The header may have no rows below it. An invalid index gives an empty rectangle with its top
    // at 0, which would fail the comparison though nothing overlaps.
    if (firstRow.isValid())
        QVERIFY(table->visualRect(firstRow).top() >= area.bottom());
    // The other version's first code is painted on its badge.
    QCOMPARE(WordFixture::drawsColor(row, codeColor1()), !codes.isEmpty());
}

void TestOtherVersion::row_opensTheOtherVersion_data()
{
    QTest::addColumn<DetailScreen>("screen");
    QTest::addColumn<bool>("byKey");
    QTest::addRow("word detail, click") << DetailScreen::wordDetail << false;
    QTest::addRow("search detail, click") << DetailScreen::searchDetail << false;
    QTest::addRow("word detail, Tab and Return") << DetailScreen::wordDetail << true;
}

void TestOtherVersion::row_opensTheOtherVersion()
{
    QFETCH(DetailScreen, screen);
    QFETCH(bool, byKey);
    FavoritesFixture favorites;
    ShownDetail shown(screen, modelRecord(u"年"_s, true), true);
    QCOMPARE(headerBadges(shown.detail), QStringList({ "RH", "RHFK" }));
    KZOROtherVersionView *row = shown.detail->otherVersionView();
    QVERIFY(row);
    QTRY_VERIFY(row->isVisible());
    if (byKey) {
        // Focus starts on the table so that the row has to be reached by the Tab order itself.
        // Setting focus on the row directly would pass even if Tab skipped it.
        shown.detail->tableView()->setFocus(Qt::TabFocusReason);
        // Other widgets may take focus on the way, so Tab is pressed until the row has it. The
        // limit of eight turns a broken Tab order into a failure instead of an endless loop.
        for (int i = 0; i < 8 && !row->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(row->hasFocus());
        QTest::keyClick(row, Qt::Key_Return);
    } else {
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    }

    // The stack holds two controllers while the detail is on screen, so the pushed one makes
    // three.
    QTRY_COMPARE(shown.navigation->viewControllers().size(), 3);
    kit::ViewController *opened = shown.navigation->topViewController();
    // The pushed screen is read only once its transition is over and it counts as appeared.
    QTRY_COMPARE(opened->appearance(), kit::ViewController::Appearance::Appeared);
    QCOMPARE(opened->title(), u"年"_s);
    // The cast gives null if the screen on top is not a detail with these parts, and the next
    // check catches that before any use.
    auto *detail = dynamic_cast<KZORWordDetailParts *>(opened);
    QVERIFY(detail);
    QVERIFY(!detail->is86Word());
    QCOMPARE(headerBadges(detail), QStringList({ "TG", "TGJ" }));
    // Its own row leads back to 86, with the same marks seen from the other side.
    QVERIFY(detail->otherVersionView());
    QVERIFY(detail->otherVersionView()->otherIs86());
    QCOMPARE(detail->otherVersionView()->codeTexts(), QStringList({ "RH", "RHFK" }));
    QCOMPARE(detail->otherVersionView()->marks().first(), u"全码不同"_s);
}

void TestOtherVersion::row_absentVersionOpensNothing()
{
    FavoritesFixture favorites;
    ShownDetail shown(DetailScreen::searchDetail, modelRecord(u"乂"_s, true), true);
    KZOROtherVersionView *row = shown.detail->otherVersionView();
    QVERIFY(row);
    QTRY_VERIFY(row->isVisible());
    // Counts controllers anywhere below the navigation controller, not just those on its stack, so
    // a screen that was taken in but has not yet reached the stack would be noticed too.
    const qsizetype screens = shown.navigation->findChildren<kit::ViewController *>().size();
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    // A push takes its screen in at once, before any transition runs: none was asked for.
    QCOMPARE(shown.navigation->findChildren<kit::ViewController *>().size(), screens);
    QCOMPARE(shown.navigation->viewControllers().size(), 2);

    // Text that neither version has (a letter, a phrase) gets no row at all.
    ShownDetail letter(DetailScreen::searchDetail, WordRecord(u"a"_s), true);
    // The view is null in this case, not hidden, so callers have to check the pointer before using
    // it.
    QVERIFY(!letter.detail->otherVersionView());
    // The phrase's record carries a code of its own and still gets no row: having codes in the
    // record is not enough.
    ShownDetail phrase(DetailScreen::searchDetail, WordRecord(u"好年"_s, { u"vbrh"_s }), true);
    QVERIFY(!phrase.detail->otherVersionView());
}

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestOtherVersion)
#include "tst_otherversion.moc"
