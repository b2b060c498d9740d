// Qelvo: learn and look up Wubi codes.
#include "detail/DetailRoles.h"
#include "detail/KZORSearchDetailVC.h"
#include "detail/KZORWordDetailModel.h"
#include "detail/KZORWordDetailViewController.h"
#include "detail/RVCopyLabel.h"
#include "kit/NavigationBar.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "store/KZORConstants.h"

#include "detail/FavoritesFixture.h"
#include "detail/WordFixture.h"

#include "support/PopupMenu.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QStyleHints>
#include <QTreeView>
#include <QWidgetAction>
#include <QtTest/QtTest>

namespace {

enum class Screen { wordDetail, searchDetail };

// A detail of `record` pushed onto a navigation stack in a shown window.
struct Shown
{
    kit::Window window;
    kit::NavigationController *navigation;
    kit::ViewController *screen = nullptr;
    KZORWordDetailParts *detail = nullptr;

    Shown(Screen kind, const WordRecord &record, bool is86, bool hideBar = false)
    {
        navigation = new kit::NavigationController(new kit::ViewController);
        navigation->rootViewController()->setTitle(QStringLiteral("list"));
        window.setRootViewController(navigation);
        window.resize(900, 640);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (hideBar)
            navigation->setNavigationBarHidden(true);
        if (kind == Screen::wordDetail) {
            auto *made = new KZORWordDetailViewController;
            screen = made;
            detail = made;
        } else {
            auto *made = new KZORSearchDetailVC;
            screen = made;
            detail = made;
        }
        screen->setTitle(record.word());
        detail->setIs86Word(is86);
        detail->setQuestionModle(record);
        navigation->pushViewController(screen, false);
        QTRY_COMPARE(screen->appearance(), kit::ViewController::Appearance::Appeared);
    }

    QModelIndex header() const { return detail->tableModel()->sectionIndex(); }
    QPoint headerCentre() const { return detail->tableView()->visualRect(header()).center(); }
};

} // namespace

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
    void copyMenu_data();
    void copyMenu();
    void searchDetail_showsBar();
    void header_hiddenAndPictured();

private:
    std::unique_ptr<WordFixture> m_fixture;
};

void TestWordDetail::initTestCase()
{
    m_fixture = std::make_unique<WordFixture>(R"({"86": {"好": ["vb", "vbg"]}, "98": {}})");
}

void TestWordDetail::content_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<bool>("is86");
    QTest::addColumn<QStringList>("badges");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("rowCodes");
    QTest::addColumn<QStringList>("rowPictures");

    for (Screen screen : { Screen::wordDetail, Screen::searchDetail }) {
        const char *name = screen == Screen::wordDetail ? "word detail" : "search detail";
        QTest::addRow("%s, two codes, 86", name)
            << screen << QStringList { "abc", "ab" } << true
            << QStringList { "ABC   ", "AB   ", "-", "-" } << " 86版 "
            << QStringList { "编码：ABC", "编码：AB" } << QStringList { "ABC", "AB" };
        QTest::addRow("%s, no codes", name)
            << screen << QStringList {} << true << QStringList { "-", "-", "-", "-" } << " 86版 "
            << QStringList {} << QStringList {};
        QTest::addRow("%s, 98 pictures, long code", name)
            << screen << QStringList { "q", "vbgmk", "x1" } << false
            << QStringList { "Q   ", "VBGMK   ", "X1   ", "-" } << " 98版 "
            << QStringList { "编码：Q", "编码：VBGMK", "编码：X1" }
            << QStringList { "Q", "VBGM", "X?" };
    }
}

void TestWordDetail::content()
{
    QFETCH(Screen, screen);
    QFETCH(QStringList, codes);
    QFETCH(bool, is86);
    QFETCH(QStringList, badges);
    QFETCH(QString, version);
    QFETCH(QStringList, rowCodes);
    QFETCH(QStringList, rowPictures);

    FavoritesFixture favorites;
    Shown shown(screen, WordRecord(QStringLiteral("好"), codes), is86);
    KZORWordDetailModel *model = shown.detail->tableModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The header the table paints is the one the transitions read.
    const auto header = model->data(shown.header(), DetailRole::Cell).value<RVListTitleViewCell>();
    QVERIFY(shown.detail->selectedCell());
    QCOMPARE(shown.detail->selectedCell()->wordLbl.text, header.wordLbl.text);
    QCOMPARE(header.wordLbl.text, QStringLiteral("好"));
    QCOMPARE(badgeTexts(header), badges);
    QCOMPARE(header.versionLbl.text, version);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(header.badge(i).backgroundColor, codeColor(i));
        QCOMPARE(header.badge(i).cornerRadius, 3.0);
        QVERIFY(header.badge(i).clipsToBounds && header.badge(i).adjustsFontSizeToFitWidth);
    }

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
    QCOMPARE(
        WordFixture::drawsColor(table->viewport(), codeColor1(), table->visualRect(shown.header())),
        !codes.isEmpty());
    if (!codes.isEmpty()) {
        const QChar first = rowPictures.first().at(0);
        QVERIFY(WordFixture::drawsColor(table->viewport(), WordFixture::keyColor(first, is86),
            table->visualRect(model->index(0, 0, shown.header()))));
    }
}

void TestWordDetail::barItems_rightToLeft_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addRow("word detail") << Screen::wordDetail;
    QTest::addRow("search detail") << Screen::searchDetail;
}

void TestWordDetail::barItems_rightToLeft()
{
    QFETCH(Screen, screen);
    FavoritesFixture favorites;
    Shown shown(screen, WordRecord(QStringLiteral("好"), { QStringLiteral("vb") }), true);
    kit::NavigationBar *bar = shown.navigation->navigationBar();
    QAbstractButton *share = bar->buttonForAction(shown.detail->shareItem());
    QAbstractButton *info = bar->buttonForAction(shown.detail->infoItem());
    QAbstractButton *star = shown.detail->favoritesButton();
    QVERIFY(share && info && star);
    QVERIFY(share->isVisible() && info->isVisible() && star->isVisible());
    QCOMPARE(star->parentWidget(), bar);
    // The share button is outermost; a fixed space of 15 sits between information and star.
    QVERIFY(share->geometry().left() > info->geometry().right());
    QVERIFY(info->geometry().left() - star->geometry().right() > 15);
    QCOMPARE(shown.screen->rightBarActions().size(), 4);
}

void TestWordDetail::star_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("startsSelected");
    QTest::addColumn<QStringList>("afterOneTap");
    QTest::addColumn<QStringList>("afterTwoTaps");

    for (Screen screen : { Screen::wordDetail, Screen::searchDetail }) {
        const char *name = screen == Screen::wordDetail ? "word detail" : "search detail";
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
    QFETCH(Screen, screen);
    QFETCH(QStringList, before);
    QFETCH(bool, startsSelected);
    QFETCH(QStringList, afterOneTap);
    QFETCH(QStringList, afterTwoTaps);

    FavoritesFixture favorites;
    favorites.store.saveFavorites(before);
    Shown shown(screen, WordRecord(QStringLiteral("好"), { QStringLiteral("vb") }), true);
    QAbstractButton *star = shown.detail->favoritesButton();
    QCOMPARE(star->isChecked(), startsSelected);

    QTest::mouseClick(star, Qt::LeftButton);
    QCOMPARE(star->isChecked(), !startsSelected);
    QCOMPARE(favorites.local(), afterOneTap);
    QCOMPARE(favorites.inCloud(), afterOneTap);

    QTest::mouseClick(star, Qt::LeftButton);
    QCOMPARE(star->isChecked(), startsSelected);
    QCOMPARE(favorites.local(), afterTwoTaps);
    QCOMPARE(favorites.inCloud(), afterTwoTaps);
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
    Shown shown(
        Screen::wordDetail, WordRecord(QStringLiteral("好"), { QStringLiteral("vb") }), true);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QWidget *viewport = shown.detail->tableView()->viewport();

    // A code row offers nothing to copy.
    const QModelIndex row = shown.detail->tableModel()->index(0, 0, shown.header());
    QWindow *window = shown.window.windowHandle();
    const auto inWindow = [&](QPoint point) { return viewport->mapTo(&shown.window, point); };
    QTest::mouseClick(
        window, Qt::RightButton, {}, inWindow(shown.detail->tableView()->visualRect(row).center()));
    QTest::qWait(50);
    QVERIFY(!QApplication::activePopupWidget());

    if (longPress) {
        QTest::mousePress(viewport, Qt::LeftButton, {}, shown.headerCentre());
    } else {
        QTest::mouseClick(window, Qt::RightButton, {}, inWindow(shown.headerCentre()));
    }
    chooseTheOnlyCopyItem();
    if (QTest::currentTestFailed())
        return;
    if (longPress)
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, shown.headerCentre());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("好"));
}

void TestWordDetail::searchDetail_showsBar()
{
    // The search screen hides the bar; the detail it opens brings it back.
    FavoritesFixture favorites;
    Shown shown(Screen::searchDetail, WordRecord(QStringLiteral("好"), { QStringLiteral("vb") }),
        true, true);
    QVERIFY(!shown.navigation->isNavigationBarHidden());
    QTRY_VERIFY(shown.navigation->navigationBar()->isVisible());
}

void TestWordDetail::header_hiddenAndPictured()
{
    // What the scale transition does with the header: picture it, blank it, redraw it.
    FavoritesFixture favorites;
    Shown shown(
        Screen::wordDetail, WordRecord(QStringLiteral("好"), { QStringLiteral("vb") }), true);
    auto *detail = static_cast<KZORWordDetailViewController *>(shown.screen);
    QTreeView *table = detail->tableView();
    const QRect header = detail->selectedCellRect();
    QCOMPARE(header, table->visualRect(shown.header()).translated(table->viewport()->pos()));
    QCOMPARE(detail->transitionRowRect(), header);
    QCOMPARE(detail->transitionRowHost(), table);

    QLabel picture;
    picture.setPixmap(detail->grabSelectedCell());
    picture.resize(header.size());
    QVERIFY(WordFixture::drawsColor(&picture, codeColor1()));

    detail->setTransitionRowHidden(true);
    QVERIFY(!WordFixture::drawsColor(table, codeColor1(), header));
    detail->setTransitionRowHidden(false);
    QVERIFY(WordFixture::drawsColor(table, codeColor1(), header));
}

QTEST_MAIN(TestWordDetail)
#include "tst_worddetail.moc"
