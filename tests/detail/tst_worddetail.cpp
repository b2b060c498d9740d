// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/KZORSearchDetailVC.h"
#include "detail/KZORShareFooterView.h"
#include "detail/KZORWordDetailModel.h"
#include "detail/KZORWordDetailViewController.h"
#include "detail/KZORWordFactsView.h"
#include "kit/Contrast.h"
#include "kit/Device.h"
#include "kit/NavigationBar.h"
#include "kit/NavigationController.h"
#include "kit/ShareSheet.h"
#include "kit/Window.h"
#include "model/KZORModel.h"
#include "rows/DetailRoles.h"
#include "rows/RVCopyLabel.h"
#include "store/KZORConstants.h"
#include "store/KZORLinks.h"

#include "detail/FavoritesFixture.h"
#include "detail/WordFixture.h"

#include "support/InkRows.h"
#include "support/PopupMenu.h"
#include "support/ShownDetail.h"
#include "support/StdoutCapture.h"
#include "support/UrlCatcher.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStyleHints>
#include <QTreeView>
#include <QWidgetAction>
#include <QtTest/QtTest>

#include <sys/stat.h>

namespace {

// The facts file as the generator writes it, for the words of the fixture dataset.
const QByteArray factsFixture = "# character, level, strokes, readings, simplified, traditional\n"
                                "乂\t2\t2\tyì\t\t\n"
                                "丌\t3\t3\tjī qí\t\t\n"
                                "国\t1\t8\tguó\t\t國\n"
                                "好\t1\t6\thǎo\t\t\n"
                                "干\t1\t3\tgàn\t\t乾幹\n"
                                "國\t0\t11\tguó\t国\t\n";

} // namespace

// QtTest runs the private slots in the order declared here, with initTestCase once before the
// rest. A slot ending in _data fills the table for the slot of the same name, which then runs once
// per row and reads its columns with QFETCH. Each test apart from factsTable_badFile makes a
// FavoritesFixture first and a ShownDetail after it, so the screen is destroyed before the
// favourites it was opened with.
class TestWordDetail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void content_data();
    void content();
    void barItems_rightToLeft_data();
    void barItems_rightToLeft();
    void star_data();
    void star();
    void star_followsChangesElsewhere_data();
    void star_followsChangesElsewhere();
    void copyMenu_data();
    void copyMenu();
    void searchDetail_showsBar();
    void header_hiddenAndPictured();
    void facts_lineUnderHeader_data();
    void facts_lineUnderHeader();
    void facts_variantOpensItsDetail_data();
    void facts_variantOpensItsDetail();
    void factsTable_badFile_data();
    void factsTable_badFile();
    void info_opensDictionaryPage_data();
    void info_opensDictionaryPage();
    void share_pictureOfWholeDetail_data();
    void share_pictureOfWholeDetail();

private:
    // Made in initTestCase and never read by the tests directly. It is a member so that it lives
    // for the whole run.
    std::unique_ptr<WordFixture> m_fixture;
};

void TestWordDetail::initTestCase()
{
    // No web view plugin: the dictionary pages go to the user's browser, where the test
    // catches them.
    qputenv("QELVO_PLUGIN_DIR", QFile::encodeName(QDir::tempPath() + "/qelvo-no-plugins"));
    // Several tests lean on this choice of words. 国 has the same two codes in both versions, so
    // the variant test expects one code list for 86 and 98. 乂 and 丌 have facts but no codes here,
    // which gives the facts line a case without code rows. 干 has two traditional forms and so
    // needs two buttons.
    m_fixture = std::make_unique<WordFixture>(
        R"({"86": {"好": ["vb", "vbg"], "国": ["l", "lgyi"], "國": ["lakg"], "干": ["f", "fggh"]},
            "98": {"国": ["l", "lgyi"], "國": ["lakg"]}})",
        factsFixture);
}

// The expected values are written out as the cells hold them. There are always four badges: a code
// fills one in capitals followed by three spaces, and an unused one is a dash. The row lists hold
// one entry per code, so they are shorter than the badge list whenever there are fewer than four
// codes.
void TestWordDetail::content_data()
{
    QTest::addColumn<DetailScreen>("screen");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<bool>("is86");
    QTest::addColumn<QStringList>("badges");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("rowCodes");
    QTest::addColumn<QStringList>("rowPictures");

    for (DetailScreen screen : { DetailScreen::wordDetail, DetailScreen::searchDetail }) {
        const char *name = screen == DetailScreen::wordDetail ? "word detail" : "search detail";
        QTest::addRow("%s, two codes, 86", name)
            << screen << QStringList { "abc", "ab" } << true
            << QStringList { "ABC   ", "AB   ", "-", "-" } << " 86版 "
            << QStringList { "编码：ABC", "编码：AB" } << QStringList { "ABC", "AB" };
        QTest::addRow("%s, no codes", name)
            << screen << QStringList {} << true << QStringList { "-", "-", "-", "-" } << " 86版 "
            << QStringList {} << QStringList {};
        // Badge and row text keep a long code whole, while the key pictures stop at four letters:
        // vbgmk reads VBGMK but is pictured as V, B, G, M. In x1 the digit is no key letter, so a
        // question mark is expected in its place.
        QTest::addRow("%s, 98 pictures, long code", name)
            << screen << QStringList { "q", "vbgmk", "x1" } << false
            << QStringList { "Q   ", "VBGMK   ", "X1   ", "-" } << " 98版 "
            << QStringList { "编码：Q", "编码：VBGMK", "编码：X1" }
            << QStringList { "Q", "VBGM", "X?" };
    }
}

// Checks the cells first as the model hands them out, without painting, and then the pixels the
// table draws from them. A failure in the first part points at how the cells are filled, one in
// the last part at the painting.
void TestWordDetail::content()
{
    QFETCH(DetailScreen, screen);
    QFETCH(QStringList, codes);
    QFETCH(bool, is86);
    QFETCH(QStringList, badges);
    QFETCH(QString, version);
    QFETCH(QStringList, rowCodes);
    QFETCH(QStringList, rowPictures);

    FavoritesFixture favorites;
    ShownDetail shown(screen, WordRecord(QStringLiteral("好"), codes), is86);
    KZORWordDetailModel *model = shown.detail->tableModel();
    // In this mode the tester turns a breach of the item model rules, such as a wrong parent or
    // row count, into a test failure. It checks the model when constructed and again on the
    // model's signals while it is in scope.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The header the table paints is the one the transitions read.
    const auto header = model->data(shown.header(), DetailRole::Cell).value<RVListTitleViewCell>();
    // QVERIFY and QCOMPARE return from the function when they fail, so this check keeps the next
    // line from dereferencing a null cell.
    QVERIFY(shown.detail->selectedCell());
    QCOMPARE(shown.detail->selectedCell()->wordLbl.text, header.wordLbl.text);
    QCOMPARE(header.wordLbl.text, QStringLiteral("好"));
    QCOMPARE(badgeTexts(header), badges);
    QCOMPARE(header.versionLbl.text, version);
    // The styling holds for all four badges, including those that show only a dash.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(header.badge(i).backgroundColor, codeColor(i));
        QCOMPARE(header.badge(i).cornerRadius, 3.0);
        QVERIFY(header.badge(i).clipsToBounds && header.badge(i).adjustsFontSizeToFitWidth);
    }

    // The code rows are children of the header, so the count and each index take the header as
    // parent. The count is compared first because the loop runs over the expected rows and would
    // not notice an extra one in the model.
    QCOMPARE(model->rowCount(shown.header()), rowCodes.size());
    for (int row = 0; row < rowCodes.size(); ++row) {
        const auto cell = model->index(row, 0, shown.header())
                              .data(DetailRole::Cell)
                              .value<KZORWuBiWordViewCell>();
        QCOMPARE(cell.num1Lbl.text, QStringLiteral("好"));
        QCOMPARE(cell.num1Lbl.backgroundColor, codeColor1());
        QCOMPARE(cell.num2Lbl.text, rowCodes.at(row));
        QCOMPARE(cell.wordHeightConstraint, 115.0);
        QCOMPARE(pictureLetters(cell, is86), rowPictures.at(row));
    }

    // What was filled is what shows: the first badge's colour and the first row's key picture.
    QTreeView *table = shown.detail->tableView();
    // The expectation follows the codes: with none, the colour must be absent from the header's
    // rectangle, although the loop above found a background colour set on every badge.
    QCOMPARE(
        WordFixture::drawsColor(table->viewport(), codeColor1(), table->visualRect(shown.header())),
        !codes.isEmpty());
    // Without codes rowPictures is empty and first() must not be called on it. Otherwise the first
    // letter decides the colour: for the code abc it is A, and the key colour of A in the row's
    // version has to appear inside the first row's rectangle.
    if (!codes.isEmpty()) {
        const QChar first = rowPictures.first().at(0);
        QVERIFY(WordFixture::drawsColor(table->viewport(), WordFixture::keyColor(first, is86),
            table->visualRect(model->index(0, 0, shown.header()))));
    }
}

void TestWordDetail::barItems_rightToLeft_data()
{
    QTest::addColumn<DetailScreen>("screen");
    QTest::addRow("word detail") << DetailScreen::wordDetail;
    QTest::addRow("search detail") << DetailScreen::searchDetail;
}

void TestWordDetail::barItems_rightToLeft()
{
    QFETCH(DetailScreen, screen);
    FavoritesFixture favorites;
    ShownDetail shown(screen, WordRecord(QStringLiteral("好"), { QStringLiteral("vb") }), true);
    kit::NavigationBar *bar = shown.navigation->navigationBar();
    QAbstractButton *share = bar->buttonForAction(shown.detail->shareItem());
    QAbstractButton *info = bar->buttonForAction(shown.detail->infoItem());
    QAbstractButton *star = shown.detail->favoritesButton();
    // Any of the three may come back null, and a failure here ends the test before one is used.
    QVERIFY(share && info && star);
    QVERIFY(share->isVisible() && info->isVisible() && star->isVisible());
    // A widget's geometry is relative to its parent. With the star directly in the bar, its
    // position can be compared with those of the other buttons.
    QCOMPARE(star->parentWidget(), bar);
    // The share button is outermost; a fixed space of 15 sits between information and star.
    QVERIFY(share->geometry().left() > info->geometry().right());
    // QRect::right() is the last column inside the rectangle, so a gap of n pixels gives a
    // difference of n + 1. A gap of exactly 15 gives 16 and passes, a gap of 14 gives 15 and
    // fails.
    QVERIFY(info->geometry().left() - star->geometry().right() > 15);
    // Three buttons but four actions, because the fixed space is an action too.
    QCOMPARE(shown.screen->rightBarActions().size(), 4);
}

// A word that is added goes to the end of the list. Two taps therefore bring back the star's state
// but not always the order: 一, 好, 的 loses 好 at the first tap and becomes 一, 的, 好 at the second.
void TestWordDetail::star_data()
{
    QTest::addColumn<DetailScreen>("screen");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("startsSelected");
    QTest::addColumn<QStringList>("afterOneTap");
    QTest::addColumn<QStringList>("afterTwoTaps");

    for (DetailScreen screen : { DetailScreen::wordDetail, DetailScreen::searchDetail }) {
        const char *name = screen == DetailScreen::wordDetail ? "word detail" : "search detail";
        QTest::addRow("%s, not a favourite", name)
            << screen << QStringList { "一" } << false << QStringList { "一", "好" }
            << QStringList { "一" };
        QTest::addRow("%s, already a favourite", name)
            << screen << QStringList { "一", "好", "的" } << true << QStringList { "一", "的" }
            << QStringList { "一", "的", "好" };
    }
}

void TestWordDetail::star()
{
    QFETCH(DetailScreen, screen);
    QFETCH(QStringList, before);
    QFETCH(bool, startsSelected);
    QFETCH(QStringList, afterOneTap);
    QFETCH(QStringList, afterTwoTaps);

    FavoritesFixture favorites;
    // Saved before the detail opens, because the star's first state is compared right after, with
    // no change signalled in between.
    favorites.store.saveFavorites(before);
    ShownDetail shown(screen, WordRecord(QStringLiteral("好"), { QStringLiteral("vb") }), true);
    QAbstractButton *star = shown.detail->favoritesButton();
    QCOMPARE(star->isChecked(), startsSelected);

    QTest::mouseClick(star, Qt::LeftButton);
    QCOMPARE(star->isChecked(), !startsSelected);
    // The local list and the cloud's are both compared straight after the click, without waiting,
    // so a tap has to have written both by the time its events are handled.
    QCOMPARE(favorites.local(), afterOneTap);
    QCOMPARE(favorites.inCloud(), afterOneTap);

    QTest::mouseClick(star, Qt::LeftButton);
    QCOMPARE(star->isChecked(), startsSelected);
    QCOMPARE(favorites.local(), afterTwoTaps);
    QCOMPARE(favorites.inCloud(), afterTwoTaps);
}

void TestWordDetail::star_followsChangesElsewhere_data()
{
    QTest::addColumn<DetailScreen>("screen");
    QTest::addRow("word detail") << DetailScreen::wordDetail;
    QTest::addRow("search detail") << DetailScreen::searchDetail;
}

// Covers the two ways a favourite can change behind an open detail: through the same store object,
// and through the cloud folder from a second store.
void TestWordDetail::star_followsChangesElsewhere()
{
    QFETCH(DetailScreen, screen);
    FavoritesFixture favorites;
    ShownDetail shown(screen, WordRecord(QStringLiteral("好"), { QStringLiteral("vb") }), true);
    QAbstractButton *star = shown.detail->favoritesButton();
    QVERIFY(!star->isChecked());

    // Another screen of this program adds the word.
    favorites.store.addFavorite(QStringLiteral("好"));
    // No waiting here: a change made in this program has to reach the star before control returns
    // to the test.
    QVERIFY(star->isChecked());

    // Another device removes it through the shared cloud folder.
    QTemporaryDir otherConfig;
    // The second device has a defaults file of its own and shares nothing with the first but the
    // cloud folder, so the removal can reach the star by that folder alone.
    kit::UserDefaults otherDefaults(otherConfig.filePath(QStringLiteral("Qelvo.json")));
    kit::CloudKeyValueStore otherCloud(favorites.cloud.folder());
    KZORUserDefaults(otherDefaults, otherCloud).removeFavorite(QStringLiteral("好"));
    // The removal arrives from outside the store on screen, so the event loop has to run until it
    // is noticed. The macro returns as soon as the star is off, and ten seconds is only the limit.
    QTRY_VERIFY_WITH_TIMEOUT(!star->isChecked(), 10000);
}

void TestWordDetail::copyMenu_data()
{
    QTest::addColumn<bool>("longPress");
    QTest::addRow("right click") << false;
    QTest::addRow("long press") << true;
}

void TestWordDetail::copyMenu()
{
    QFETCH(bool, longPress);
    FavoritesFixture favorites;
    ShownDetail shown(
        DetailScreen::wordDetail, WordRecord(QStringLiteral("好"), { QStringLiteral("vb") }), true);
    // A known text, so that the comparison at the end cannot pass on something an earlier row left
    // in the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QWidget *viewport = shown.detail->tableView()->viewport();

    // A code row offers nothing to copy.
    const QModelIndex row = shown.detail->tableModel()->index(0, 0, shown.header());
    // Right clicks go to the window and not to the viewport. Sent this way they pass through Qt's
    // normal window event handling, which also produces the context menu event. QTest's widget
    // overload delivers mouse events alone, and no menu would open.
    QWindow *window = shown.window.windowHandle();
    // Clicks on the window need its coordinates, while the table's row rectangles are in those of
    // the viewport.
    const auto inWindow = [&](QPoint point) { return viewport->mapTo(&shown.window, point); };
    QTest::mouseClick(
        window, Qt::RightButton, {}, inWindow(shown.detail->tableView()->visualRect(row).center()));
    // The menu opens from within the click's own events, so none pending may open one.
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activePopupWidget());

    if (longPress) {
        // Held down: the menu below opens once the hold is long enough.
        QTest::mousePress(viewport, Qt::LeftButton, {}, shown.headerCentre());
    } else {
        // The same header point as the long press, mapped to the window.
        QTest::mouseClick(window, Qt::RightButton, {}, inWindow(shown.headerCentre()));
    }
    chooseTheOnlyCopyItem();
    // A failed check inside the helper returns from the helper only, so this test has to look for
    // the failure itself and stop.
    if (QTest::currentTestFailed())
        return;
    // Ends the press begun above, so that no button stays down for the tests that follow.
    if (longPress)
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, shown.headerCentre());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("好"));
}

void TestWordDetail::searchDetail_showsBar()
{
    // The search screen hides the bar; the detail it opens brings it back.
    FavoritesFixture favorites;
    ShownDetail shown(DetailScreen::searchDetail,
        WordRecord(QStringLiteral("好"), { QStringLiteral("vb") }), true, true);
    // The bar's state is right as soon as the detail is up, but its widget may become visible a
    // little later, so only the second check waits.
    QVERIFY(!shown.navigation->isNavigationBarHidden());
    QTRY_VERIFY(shown.navigation->navigationBar()->isVisible());
}

void TestWordDetail::header_hiddenAndPictured()
{
    // What the scale transition does with the header: picture it, blank it, redraw it.
    FavoritesFixture favorites;
    ShownDetail shown(
        DetailScreen::wordDetail, WordRecord(QStringLiteral("好"), { QStringLiteral("vb") }), true);
    // A static_cast checks nothing at run time. It rests on wordDetail being the screen asked for
    // above.
    auto *detail = static_cast<KZORWordDetailViewController *>(shown.screen);
    QTreeView *table = detail->tableView();
    const QRect header = detail->selectedCellRect();
    // visualRect is in the viewport's coordinates and the transition's rectangle in the table's,
    // and they differ by the viewport's position inside the table.
    QCOMPARE(header, table->visualRect(shown.header()).translated(table->viewport()->pos()));
    QCOMPARE(detail->transitionRowRect(), header);
    QCOMPARE(detail->transitionRowHost(), table);

    // drawsColor looks at a widget, so the picture is put in a label. The label is never laid out
    // by a window and needs its size set by hand.
    QLabel picture;
    picture.setPixmap(detail->grabSelectedCell());
    picture.resize(header.size());
    QVERIFY(WordFixture::drawsColor(&picture, codeColor1()));

    // Both directions are checked: the badge colour has to leave the header's place while it is
    // hidden and be painted again afterwards. The table is searched, not its viewport, because the
    // rectangle is in the table's coordinates.
    detail->setTransitionRowHidden(true);
    QVERIFY(!WordFixture::drawsColor(table, codeColor1(), header));
    detail->setTransitionRowHidden(false);
    QVERIFY(WordFixture::drawsColor(table, codeColor1(), header));
}

// The expected text follows from the facts file. 國 has level 0 there, so its line ends after the
// stroke count, while levels 1 to 3 add the name of the level. Two readings stay together in one
// part, as in jī qí. Each character of the forms column becomes a button: 乾幹 gives two.
void TestWordDetail::facts_lineUnderHeader_data()
{
    QTest::addColumn<DetailScreen>("screen");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("facts");
    QTest::addColumn<QStringList>("variants");

    for (DetailScreen screen : { DetailScreen::wordDetail, DetailScreen::searchDetail }) {
        const char *name = screen == DetailScreen::wordDetail ? "word detail" : "search detail";
        QTest::addRow("%s, level one", name) << screen << "好"
                                             << "hǎo  ·  6画  ·  通用规范一级字" << QStringList {};
        QTest::addRow("%s, level two", name) << screen << "乂"
                                             << "yì  ·  2画  ·  通用规范二级字" << QStringList {};
        QTest::addRow("%s, level three, two readings", name)
            << screen << "丌"
            << "jī qí  ·  3画  ·  通用规范三级字" << QStringList {};
        QTest::addRow("%s, traditional form, outside the list", name)
            << screen << "國"
            << "guó  ·  11画" << QStringList { "国" };
        QTest::addRow("%s, simplified form of two", name)
            << screen << "干"
            << "gàn  ·  3画  ·  通用规范一级字" << QStringList { "乾", "幹" };
    }
}

// Works in three steps: the texts, then the place of the line in the table, then the pixels of the
// variant buttons. Words without variants leave before the last step.
void TestWordDetail::facts_lineUnderHeader()
{
    QFETCH(DetailScreen, screen);
    QFETCH(QString, word);
    QFETCH(QString, facts);
    QFETCH(QStringList, variants);
    FavoritesFixture favorites;
    ShownDetail shown(screen, modelRecord(word, true), true);
    QTreeView *table = shown.detail->tableView();
    KZORWordFactsView *line = shown.detail->factsView();
    QVERIFY(line);
    QCOMPARE(line->factsLbl()->text(), facts);
    // Collected into a list so that the order of the buttons is compared as well as their texts.
    QStringList shownVariants;
    for (QAbstractButton *button : line->variantButtons())
        shownVariants.append(button->text());
    QCOMPARE(shownVariants, variants);

    // Seen under the header's word and badges, above the first code row, inside the table.
    QTRY_VERIFY(line->isVisible());
    const QRect header = table->visualRect(shown.header());
    // In the viewport's coordinates, whichever row under the header holds the line.
    const QRect area(line->mapTo(table->viewport(), QPoint(0, 0)), line->size());
    QVERIFY(table->viewport()->rect().contains(area));
    QVERIFY(header.contains(area));
    QVERIFY(area.top() >= header.top() + 120);
    // Words without codes, such as 乂, have no first row, and the index is then invalid.
    const QModelIndex firstRow = shown.detail->tableModel()->index(0, 0, shown.header());
    if (firstRow.isValid())
        QVERIFY(table->visualRect(firstRow).top() >= area.bottom());
    // The label's geometry is relative to the line, so it is moved into the viewport's coordinates
    // to be compared with the area. A label at least as wide as its size hint shows its text
    // uncut.
    const QRect text = line->factsLbl()->geometry().translated(area.topLeft());
    QVERIFY(text.width() >= line->factsLbl()->sizeHint().width());
    QVERIFY(area.contains(text));
    for (QAbstractButton *button : line->variantButtons()) {
        QVERIFY(button->isVisible());
        QVERIFY(area.contains(button->geometry().translated(area.topLeft())));
    }

    // The forms read as words of the line: their characters are as large as the line's and sit
    // on its baseline. Measured on the ink of the picture, Chinese beside Chinese.
    if (variants.isEmpty())
        return;
    const QImage shot = line->grab().toImage();
    const qreal scale = shot.devicePixelRatio();
    // A pixel close to the corner, where no text reaches, gives the background that ink is told
    // from.
    const QColor ground = shot.pixelColor(1, 1);
    // The ink in the columns of `part`, the line's whole height.
    const auto inkIn = [&](const QRect &part) {
        // Widget units become image pixels here. At a scale of 2 a part starting at 10 with a
        // width of 20 covers the columns from 20 up to 60. At a broken scale toAlignedRect rounds
        // outwards, so no edge column of the ink is lost.
        const QRect pixels
            = QRectF(QPointF(part.left(), 0) * scale, QSizeF(part.width(), line->height()) * scale)
                  .toAlignedRect();
        // Ink is judged by its contrast with the background and not by a fixed colour, so the
        // title and the buttons are measured alike even if their colours differ.
        return inkRows(shot, pixels,
            [&](const QColor &pixel) { return kit::contrastRatio(pixel, ground) > 2; });
    };
    // The title before the forms ("简体" or "繁体"), a label of the line's own.
    QLabel *title = nullptr;
    // The facts text is a label of the line too and has to be passed over. Invisible labels are
    // skipped because they have no ink to measure.
    for (QLabel *label : line->findChildren<QLabel *>()) {
        if (label != line->factsLbl() && label->isVisible())
            title = label;
    }
    QVERIFY(title);
    const InkRows titleInk = inkIn(title->geometry());
    QVERIFY(titleInk.found());
    for (QAbstractButton *button : line->variantButtons()) {
        const InkRows ink = inkIn(button->geometry());
        // The tolerances are in image pixels and allow for rounding and for characters of
        // different shape. With the title's ink ending at row 30, a form may end at 29, 30 or 31.
        QVERIFY2(
            qAbs(ink.bottom - titleInk.bottom) <= 1 && qAbs(ink.height() - titleInk.height()) <= 2,
            qPrintable(QStringLiteral("%1 inked from %2 to %3, the line from %4 to %5")
                           .arg(button->text())
                           .arg(ink.top)
                           .arg(ink.bottom)
                           .arg(titleInk.top)
                           .arg(titleInk.bottom)));
    }
}

void TestWordDetail::facts_variantOpensItsDetail_data()
{
    QTest::addColumn<DetailScreen>("screen");
    QTest::addColumn<bool>("is86");
    QTest::addColumn<int>("key"); // 0: a click

    for (DetailScreen screen : { DetailScreen::wordDetail, DetailScreen::searchDetail }) {
        const char *name = screen == DetailScreen::wordDetail ? "word detail" : "search detail";
        QTest::addRow("%s, click, 86", name) << screen << true << 0;
        // The 98 row shows that the version goes along to the opened detail.
        QTest::addRow("%s, click, 98", name) << screen << false << 0;
        QTest::addRow("%s, Tab and Return", name) << screen << true << int(Qt::Key_Return);
        QTest::addRow("%s, Tab and Space", name) << screen << true << int(Qt::Key_Space);
    }
}

// Starts from 國, whose only variant is 国, opens that by mouse or keyboard and checks that the new
// detail is complete, with a way back to 國.
void TestWordDetail::facts_variantOpensItsDetail()
{
    QFETCH(DetailScreen, screen);
    QFETCH(bool, is86);
    QFETCH(int, key);
    FavoritesFixture favorites;
    ShownDetail shown(screen, modelRecord(QStringLiteral("國"), is86), is86);
    KZORWordFactsView *line = shown.detail->factsView();
    QVERIFY(line);
    QCOMPARE(line->variantButtons().size(), 1);
    QAbstractButton *button = line->variantButtons().first();
    QCOMPARE(button->text(), QStringLiteral("国"));
    QTRY_VERIFY(button->isVisible());

    if (key == 0) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    } else {
        // Reached from the table by Tab, as a keyboard user gets there.
        shown.detail->tableView()->setFocus(Qt::TabFocusReason);
        // Each Tab moves the focus, so the next one goes to whichever widget has it now. The limit
        // of eight makes an unreachable button a failure and not an endless loop.
        for (int i = 0; i < 8 && !button->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(button->hasFocus());
        QTest::keyClick(button, Qt::Key(key));
    }

    // The new detail is pushed on top and the first one stays beneath it. Waiting for the count
    // comes first, since until then the top controller is still the old detail.
    QTRY_COMPARE(shown.navigation->viewControllers().size(), 3);
    kit::ViewController *opened = shown.navigation->topViewController();
    QTRY_COMPARE(opened->appearance(), kit::ViewController::Appearance::Appeared);
    QCOMPARE(opened->title(), QStringLiteral("国"));
    // The controller's static type does not offer the detail's parts, so the cast is checked at
    // run time and gives null for any other kind of screen.
    auto *detail = dynamic_cast<KZORWordDetailParts *>(opened);
    QVERIFY(detail);
    QCOMPARE(detail->is86Word(), is86);
    QVERIFY(detail->questionModle());
    QCOMPARE(detail->questionModle()->word(), QStringLiteral("国"));
    QCOMPARE(detail->questionModle()->codeList(), QStringList({ "l", "lgyi" }));
    // Its own line of facts leads back to the traditional form.
    QVERIFY(detail->factsView());
    QCOMPARE(
        detail->factsView()->factsLbl()->text(), QStringLiteral("guó  ·  8画  ·  通用规范一级字"));
    QCOMPARE(detail->factsView()->variantButtons().size(), 1);
    QCOMPARE(detail->factsView()->variantButtons().first()->text(), QStringLiteral("國"));
}

// A path that cannot be used as a file gives one printed line, whereas broken lines inside a
// readable file are passed over without a word.
void TestWordDetail::factsTable_badFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("printed");
    QTest::addRow("missing") << "missing" << QByteArray("no find facts file\n");
    QTest::addRow("pipe") << "fifo" << QByteArray("facts file is invalid\n");
    QTest::addRow("folder") << "folder" << QByteArray("facts file is invalid\n");
    QTest::addRow("broken lines") << "broken" << QByteArray();
}

// Whatever the file is like, the table has to be constructed and answer a lookup of an unknown or
// empty word with nothing.
void TestWordDetail::factsTable_badFile()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, printed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Qelvo_facts.txt"));
    if (kind == QLatin1String("fifo")) {
        // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
        // does here. The table has to turn it down without such a wait, or the test would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Qelvo_facts.txt")));
    } else if (kind == QLatin1String("broken")) {
        // The file object goes out of scope at the end of this branch, which closes it, so the
        // content is on disk before the table reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A line short of columns, one with a bad count, a stray byte, then a good line.
        file.write("国\t1\t8\n好\tone\t6\thǎo\t\t\n\xff\t1\n人\t1\t2\trén\t\t\n");
    }

    // The messages are printed while the table is constructed, so the capture has to be in place
    // before it.
    StdoutCapture capture;
    const KZORCharacterFactsTable table(kind == QLatin1String("missing") ? QString() : path);
    QCOMPARE(capture.text(), printed);
    QVERIFY(!table.facts(QStringLiteral("国")));
    QVERIFY(!table.facts(QStringLiteral("好")));
    QVERIFY(!table.facts(QString()));
    // The good line stands after the broken ones, so finding 人 shows that reading went on past
    // them.
    if (kind == QLatin1String("broken")) {
        QVERIFY(table.facts(QStringLiteral("人")));
        QCOMPARE(table.facts(QStringLiteral("人"))->readings, QStringList { "rén" });
    }
}

// %E5%A5%BD is 好 in UTF-8, percent-encoded. The tablet address takes it as the end of its path,
// the phone address as the value of the query item q.
void TestWordDetail::info_opensDictionaryPage_data()
{
    QTest::addColumn<DetailScreen>("screen");
    QTest::addColumn<kit::InterfaceIdiom>("idiom");
    QTest::addColumn<QString>("address");
    const KZORLinks &links = KZORLinks::shared();
    for (DetailScreen screen : { DetailScreen::wordDetail, DetailScreen::searchDetail }) {
        const char *name = screen == DetailScreen::wordDetail ? "word detail" : "search detail";
        QTest::addRow("%s, tablet: word page", name)
            << screen << kit::InterfaceIdiom::pad
            << links.dictionaryWordPageAddress + QStringLiteral("%E5%A5%BD");
        QTest::addRow("%s, phone: mobile look-up", name)
            << screen << kit::InterfaceIdiom::phone
            << links.dictionaryLookupAddress + QStringLiteral("?q=%E5%A5%BD");
    }
}

void TestWordDetail::info_opensDictionaryPage()
{
    QFETCH(DetailScreen, screen);
    QFETCH(kit::InterfaceIdiom, idiom);
    QFETCH(QString, address);
    FavoritesFixture favorites;
    ShownDetail shown(screen, modelRecord(QStringLiteral("好"), true), true);
    // Set only after the detail is open, so the kind of device has to be read when the button is
    // used. The override is taken back right after the trigger and before the comparisons, because
    // a failing one returns at once and would leave it on for later tests.
    kit::Device::setInterfaceIdiomOverride(idiom);
    UrlCatcher catcher;
    shown.detail->infoItem()->trigger();
    kit::Device::resetOverrides();
    QCOMPARE(catcher.urls.size(), 1);
    // Fully encoded, because the default form of toString may show the character itself and would
    // not match the escaped address.
    QCOMPARE(catcher.urls.at(0).toString(QUrl::FullyEncoded), address);
}

void TestWordDetail::share_pictureOfWholeDetail_data()
{
    QTest::addColumn<DetailScreen>("screen");
    QTest::addColumn<bool>("is86");
    QTest::addColumn<QString>("name");
    QTest::addRow("word detail, 86") << DetailScreen::wordDetail << true << "国-86版.png";
    QTest::addRow("search detail, 98") << DetailScreen::searchDetail << false << "国-98版.png";
}

// Shares from a scrolled table in a low window, so a picture of just the visible part would lack
// the header and fail the height check.
void TestWordDetail::share_pictureOfWholeDetail()
{
    QFETCH(DetailScreen, screen);
    QFETCH(bool, is86);
    QFETCH(QString, name);
    FavoritesFixture favorites;
    ShownDetail shown(screen, modelRecord(QStringLiteral("国"), is86), is86);
    QTreeView *table = shown.detail->tableView();
    // Scrolled, so that the header with its line of facts is out of sight.
    shown.window.resize(900, 320);
    // The resize takes effect through events, and scrolling before the table is low enough might
    // find nothing to scroll.
    QTRY_VERIFY(table->height() < 300);
    table->scrollToBottom();
    QTRY_VERIFY(table->verticalScrollBar()->value() > 0);
    // Noted before sharing, to show afterwards that making the picture left the table where the
    // user had scrolled it.
    const int offset = table->verticalScrollBar()->value();
    const int rowWidth = table->visualRect(shown.header()).width();

    shown.detail->shareItem()->trigger();
    kit::ShareSheet *sheet = nullptr;
    // The search is repeated at each try, because the sheet may not exist yet when the trigger
    // returns.
    QTRY_VERIFY((sheet = shown.window.findChild<kit::ShareSheet *>()) && sheet->isVisible());
    QCOMPARE(sheet->suggestedName(), name);
    QCOMPARE(table->verticalScrollBar()->value(), offset);

    // The header (with its line of facts), both code rows and the footer, top to bottom.
    const QImage picture = sheet->picture();
    const qreal ratio = picture.devicePixelRatio();
    const QModelIndex header = shown.header();
    const int headerHeight = table->visualRect(header).height();
    int rows = 0;
    for (int row = 0; row < 2; ++row)
        rows += table->visualRect(table->model()->index(row, 0, header)).height();
    // The footer's height follows the screen's width, not the window's: a screen 1000 wide gives
    // 350.
    const int footerHeight = qRound(kit::Device::mainScreenSize().width() * 0.35);
    // The picture's size is in image pixels and the rows' in widget units, hence the division: at
    // a ratio of 2 a picture 1200 pixels high counts as 600.
    QCOMPARE(qRound(picture.height() / ratio), headerHeight + rows + footerHeight);
    QCOMPARE(qRound(picture.width() / ratio), rowWidth);

    KZORWordFactsView *line = shown.detail->factsView();
    QVERIFY(line);
    // The line fills the bottom of the header. With a header 160 high and a line of 30 its area
    // starts at 130.
    const QRect lineArea(QPoint(0, headerHeight - line->height()), line->size());
    const QImage lineShown = line->grab().toImage().convertToFormat(picture.format());
    const QImage linePictured
        = picture.copy(QRect(lineArea.topLeft() * ratio, lineArea.size() * ratio));
    // Equal sizes are needed before the loops below, which read both images at the same
    // coordinates.
    QCOMPARE(linePictured.size(), lineShown.size());
    // Its text, where the line draws it: the same dark pixels (the picture has the table's
    // base under it, the line alone its window's colour).
    // Edge pixels blend with the different backgrounds, so a few may differ.
    int dark = 0;
    int differ = 0;
    for (int y = 0; y < lineShown.height(); ++y) {
        for (int x = 0; x < lineShown.width(); ++x) {
            const bool shownDark = lineShown.pixelColor(x, y).lightness() < 100;
            // Adds one where only one of the two images is dark at this pixel.
            differ += (linePictured.pixelColor(x, y).lightness() < 100) != shownDark;
            dark += shownDark;
        }
    }
    // Makes sure there is real text to compare and not just a few stray pixels.
    QVERIFY(dark > 100);
    // Fewer than one pixel in twenty of the dark count may differ: with 2000 dark pixels 99 pass
    // and 100 fail.
    QVERIFY2(differ * 20 < dark, qPrintable(QStringLiteral("%1 of %2").arg(differ).arg(dark)));
    // The footer's white strip closes the picture.
    QCOMPARE(picture.pixelColor(2, picture.height() - 2), QColor(Qt::white));
}

QTEST_MAIN(TestWordDetail)
#include "tst_worddetail.moc"
