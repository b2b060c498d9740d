// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/KZORCharacterSplitView.h"
#include "detail/KZOROtherVersionView.h"
#include "kit/AlertController.h"
#include "kit/ImageViewer.h"
#include "kit/ShareSheet.h"
#include "services/RVCommonAPI.h"
#include "store/KZORConstants.h"
#include "store/KZORInterfaceStyle.h"
#include "store/KZORLinks.h"
#include "strokes/StrokeOrderPanel.h"

#include "detail/FavoritesFixture.h"
#include "detail/WordFixture.h"
#include "strokes/StrokeFixture.h"

#include "support/MailProgram.h"
#include "support/ShownDetail.h"
#include "support/UrlCatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QUrlQuery>
#include <QtTest/QtTest>

using strokes::StrokeOrderPanel;

namespace {

// Several entries exist for what they lack in the split data below: 乂 is coded but has no split, 口
// has one in 86 but not in 98, and 汉字 is a phrase. 几 has a different code in each version, which
// shows whose split is on screen.
const QByteArray dataset = R"({"86": {
    "汉": ["icy"], "我": ["trnt"], "五": ["gghg"], "王": ["gggg"], "一": ["ggll"],
    "几": ["mtn"], "字": ["pbf"], "口": ["kkkk"], "十": ["fgh"], "乂": ["qyi"],
    "汉字": ["icpb"]},
  "98": {"汉": ["icy"], "几": ["wtn"], "口": ["kkkk"], "十": ["fgh"]}})";

// The splits as the build writes them. 十 in 98 is made up: two roots of a stroke each, so
// that each root's stroke shows its own colour, the first a root that no font has (a
// private-use character), which its badge draws from its stroke.
const QByteArray splits = "# made-up splits for the tests\n"
                          "汉\t86\ticy\ty\t氵:i:0,1,2\t又:c:3,4\n"
                          "汉\t98\ticy\ty\t氵:i:0,1,2\t又:c:3,4\n"
                          "我\t86\ttrnt\t-\t丿:t:0\t扌:r:1,2,3\t乙:n:4\t丶:y:6\t丿:t:5\n"
                          "五\t86\tgghg\t-\t五:g:0,1,2,3\n"
                          "王\t86\tgggg\t-\t王:g:0,1,2,3\n"
                          "一\t86\tggll\t-\t一:g:0\n"
                          "几\t86\tmtn\t-\t几:m:0,1\n"
                          "几\t98\twtn\t-\t几:w:0,1\n"
                          "字\t86\tpbf\tf\t宀:p:0,1,2\t子:b:3,4,5\n"
                          "口\t86\tkkkk\t-\t口:k:0,1,2\n"
                          "十\t86\tfgh\t-\t十:f:0,1\n"
                          "十\t98\tgh\t-\t\xf4\x8f\xbf\xbd:g:0\t丨:h:1\n";

// Gives the split row once it is visible, so callers can measure and click it. The result may be
// null after a failure, which each caller checks again.
KZORCharacterSplitView *splitRow(const ShownDetail &shown)
{
    KZORCharacterSplitView *row = shown.detail->splitView();
    // The test macros leave the enclosing function with a plain return, which a function with a
    // result does not allow. Inside the lambda they compile; a failure is recorded, but only the
    // lambda is left.
    [&] {
        QVERIFY(row);
        QTRY_VERIFY(row->isVisible());
    }();
    return row;
}

// Where `widget` shows in the table's viewport.
QRect areaInTable(const ShownDetail &shown, QWidget *widget)
{
    QWidget *viewport = shown.detail->tableView()->viewport();
    return { widget->mapTo(viewport, QPoint(0, 0)), widget->size() };
}

// The texts come in display order: the roots with their keys first, then what the code types
// without a root. Comparing the list checks order and number along with the wording.
QStringList partTexts(const KZORCharacterSplitView *row)
{
    QStringList texts;
    for (const KZORSplitPart &part : row->shownParts())
        texts.append(part.text);
    return texts;
}

// Waits for the viewer that a click or key press on a root opens inside the window. As with
// splitRow, null is possible after a failure and must be checked.
kit::ImageViewer *shownViewer(const ShownDetail &shown)
{
    kit::ImageViewer *viewer = nullptr;
    [&] {
        // The assignment is part of the condition, so each retry searches again and the pointer is
        // set as soon as the viewer exists.
        QTRY_VERIFY((viewer = shown.window.findChild<kit::ImageViewer *>()) != nullptr);
        QTRY_VERIFY(viewer->isVisible());
    }();
    return viewer;
}

} // namespace

// The tests open a detail for a character and follow its split row: what it shows, the key
// pictures behind its roots, the colours it lends to the stroke panel, its place in the shared
// picture, and the mail its report button writes. The split and stroke files are written once in
// initTestCase, before any detail is opened.
class TestSplitDetail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void row_showsRootsOnTheirKeys_data();
    void row_showsRootsOnTheirKeys();
    void row_absentForPhraseAndUnknownText_data();
    void row_absentForPhraseAndUnknownText();
    void root_withoutGlyphDrawnFromItsStrokes();
    void root_showsItsKeyPicture_data();
    void root_showsItsKeyPicture();
    void row_followsTheOtherVersion();
    void strokes_inTheirRootsColours_data();
    void strokes_inTheirRootsColours();
    void share_holdsTheSplitWithoutTheReportButton_data();
    void share_holdsTheSplitWithoutTheReportButton();
    void report_opensMailWithTheSplit_data();
    void report_opensMailWithTheSplit();
    void report_withoutMailProgramSaysSo();

private:
    std::unique_ptr<WordFixture> m_fixture;
    QByteArray m_pack;
};

void TestSplitDetail::initTestCase()
{
    // The fixture has to come first, since its bundle takes the split and stroke files written
    // below.
    m_fixture = std::make_unique<WordFixture>(dataset);
    m_fixture->bundle().write(QStringLiteral("Qelvo_split.txt"), splits);
    m_pack = fixturePack();
    QVERIFY(!m_pack.isEmpty());
    m_fixture->bundle().write(QStringLiteral("Qelvo_strokes.bin"), m_pack);
}

// Runs before each test function and each data row. The sharing test switches to the dark style,
// and the tests after it must not inherit that.
void TestSplitDetail::init()
{
    KZORInterfaceStyle::apply(KZORAppearance::lightStyle);
}

void TestSplitDetail::row_showsRootsOnTheirKeys_data()
{
    QTest::addColumn<DetailScreen>("screen");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("is86");
    QTest::addColumn<QStringList>("parts");
    // The code letter each root types, as the index of its colour; -1 for none.
    QTest::addColumn<QList<int>>("rootLetters");
    // The letters the code types without a root, each on a badge of its colour.
    QTest::addColumn<QList<int>>("restLetters");

    // Adds the same case once for each kind of screen, with the screen's name in front so that the
    // two data rows can be told apart in the results.
    const auto both = [](const char *name, auto add) {
        add(DetailScreen::wordDetail, QByteArray("word detail, ") + name);
        add(DetailScreen::searchDetail, QByteArray("search detail, ") + name);
    };
    both("two roots and the identification letter", [](DetailScreen s, const QByteArray &n) {
        QTest::newRow(n) << s << "汉" << true
                         << QStringList { "氵 I", "又 C", "末笔 丶，左右型 → Y" }
                         << QList<int> { 0, 1 } << QList<int> { 2 };
    });
    // Same shape of split with the other identification text: the last stroke and the top-bottom
    // form give F, the third letter of PBF.
    QTest::newRow("top-bottom shape") << DetailScreen::wordDetail << "字" << true
                                      << QStringList { "宀 P", "子 B", "末笔 一，上下型 → F" }
                                      << QList<int> { 0, 1 } << QList<int> { 2 };
    QTest::newRow("98 version") << DetailScreen::searchDetail << "汉" << false
                                << QStringList { "氵 I", "又 C", "末笔 丶，左右型 → Y" }
                                << QList<int> { 0, 1 } << QList<int> { 2 };
    // The first, second, third and last of five: the fourth types nothing.
    QTest::newRow("five roots") << DetailScreen::wordDetail << "我" << true
                                << QStringList { "丿 T", "扌 R", "乙 N", "丶 Y", "丿 T" }
                                << QList<int> { 0, 1, 2, -1, 3 } << QList<int> {};
    // The code GGHG is the root's own key followed by its first, second and last stroke. The one
    // root takes letter 0 and the three strokes take 1, 2 and 3.
    QTest::newRow("character root") << DetailScreen::wordDetail << "五" << true
                                    << QStringList { "五 G", "首笔 一 G", "次笔 丨 H", "末笔 一 G" }
                                    << QList<int> { 0 } << QList<int> { 1, 2, 3 };
    // With two strokes there is no separate last one, so MTN has only two letters after the key
    // and no 末笔 part is expected.
    QTest::newRow("character root of two strokes")
        << DetailScreen::wordDetail << "几" << true
        << QStringList { "几 M", "首笔 丿 T", "次笔 乙 N" } << QList<int> { 0 }
        << QList<int> { 1, 2 };
    // The key is pressed four times, but the repeats are explained in words and not on badges.
    // restLetters is empty although the code has three more letters.
    QTest::newRow("key-name root")
        << DetailScreen::searchDetail << "王" << true << QStringList { "王 G", "键名 → GGGG" }
        << QList<int> { 0 } << QList<int> {};
    // Again a single coloured root, with the rest of GGLL given as text.
    QTest::newRow("single stroke")
        << DetailScreen::wordDetail << "一" << true << QStringList { "一 G", "单笔画 → GGLL" }
        << QList<int> { 0 } << QList<int> {};
    // 乂 has a code but no line in the split file. An empty list of parts sends the test below into
    // its branch for the missing split.
    both("no proven split", [](DetailScreen s, const QByteArray &n) {
        QTest::newRow(n) << s << "乂" << true << QStringList {} << QList<int> {} << QList<int> {};
    });
}

void TestSplitDetail::row_showsRootsOnTheirKeys()
{
    QFETCH(DetailScreen, screen);
    QFETCH(QString, word);
    QFETCH(bool, is86);
    QFETCH(QStringList, parts);
    QFETCH(QList<int>, rootLetters);
    QFETCH(QList<int>, restLetters);
    FavoritesFixture favorites;
    ShownDetail shown(screen, modelRecord(word, is86), is86);
    KZORCharacterSplitView *row = splitRow(shown);
    QVERIFY(row);

    // Seen under the header's word and code badges, above the first code row.
    QTreeView *table = shown.detail->tableView();
    const QRect area = areaInTable(shown, row);
    const QRect header = table->visualRect(shown.header());
    QVERIFY(table->viewport()->rect().contains(area));
    // The row belongs to the header's area and must not reach into the code rows, so it is checked
    // against the header's rectangle and then against the top of the first row.
    QVERIFY(header.contains(area));
    QVERIFY(area.top() >= header.top() + 120);
    const QModelIndex firstRow = shown.detail->tableModel()->index(0, 0, shown.header());
    QVERIFY(table->visualRect(firstRow).top() >= area.bottom());

    QCOMPARE(partTexts(row), parts);
    // Without a split the row stays and says so, but it has no roots to press and nothing to
    // report. The checks below need both, so the test ends here for such a character.
    if (parts.isEmpty()) {
        QVERIFY(row->missingLbl());
        QVERIFY(row->missingLbl()->isVisible());
        QCOMPARE(row->missingLbl()->text(), QStringLiteral("暂无拆分"));
        QVERIFY(row->rootButtons().isEmpty());
        QVERIFY(!row->reportButton());
        return;
    }
    QVERIFY(!row->missingLbl());
    // Each root has a badge, also one that types nothing: 我 shows five although its code has four
    // letters.
    QCOMPARE(row->rootButtons().size(), rootLetters.size());
    for (qsizetype i = 0; i < rootLetters.size(); ++i) {
        QAbstractButton *badge = row->rootButtons().at(i);
        // A badge's geometry is relative to the row, so it is moved by the row's place in the
        // viewport before the two are compared.
        QVERIFY(area.contains(badge->geometry().translated(area.topLeft())));
        // A root that types no letter is only outlined, in none of the letters' colours.
        if (rootLetters[i] < 0) {
            // There are four letter colours because a code has at most four letters; a root with
            // -1 may show none of them.
            for (int letter = 0; letter < 4; ++letter)
                QVERIFY(!WordFixture::drawsColor(badge, codeColor(letter)));
            continue;
        }
        QVERIFY2(WordFixture::drawsColor(badge, codeColor(rootLetters[i])),
            qPrintable(QStringLiteral("root %1 lacks its colour").arg(i)));
        // Each shows its own letter's colour, no other root's.
        if (rootLetters[i] > 0)
            QVERIFY(!WordFixture::drawsColor(badge, codeColor(rootLetters[i] - 1)));
    }
    // What the code types without a root is drawn in its letter's colour after the roots; a
    // key-name root's and a single stroke's repeats are told in words, in none.
    const int lastRoot = row->rootButtons().constLast()->geometry().right();
    // The strip between the last root and the report button, in the row's coordinates. The badges
    // are kept out because their colours would hide a missing or misplaced one here.
    const QRect rest(lastRoot + 1, 0, row->reportButton()->x() - lastRoot - 1, row->height());
    // All four colours are tested, so unexpected ones fail as well. For 汉 only colour 2 may be in
    // the strip, and 0, 1 and 3 must be absent.
    for (int letter = 0; letter < 4; ++letter) {
        QCOMPARE(
            WordFixture::drawsColor(row, codeColor(letter), rest), restLetters.contains(letter));
    }
    QVERIFY(row->reportButton()->isVisible());
    // Inside the row, once its layout has followed the table's width.
    QAbstractButton *report = row->reportButton();
    // The row can be visible before its final width is set, so the check is retried; reading the
    // geometry once could catch the old layout.
    QTRY_VERIFY2(row->rect().contains(report->geometry()),
        qPrintable(QStringLiteral("报错 at %1, %2 wide, in a row %3 wide")
                       .arg(report->x())
                       .arg(report->width())
                       .arg(row->width())));
}

void TestSplitDetail::row_absentForPhraseAndUnknownText_data()
{
    QTest::addColumn<QString>("word");
    QTest::addRow("phrase") << "汉字";
    QTest::addRow("text the version does not code") << "a";
}

void TestSplitDetail::row_absentForPhraseAndUnknownText()
{
    QFETCH(QString, word);
    FavoritesFixture favorites;
    ShownDetail shown(DetailScreen::wordDetail, modelRecord(word, true), true);
    QVERIFY(!shown.detail->splitView());
    // The accessor alone could be null while a stray row still sits in the screen, so the widgets
    // are searched too.
    QVERIFY(!shown.screen->findChild<KZORCharacterSplitView *>());
}

// A root that no font can write shows the character's strokes it covers, not an empty box:
// here the first stroke of 十, a flat bar, in white on the root's colour.
void TestSplitDetail::root_withoutGlyphDrawnFromItsStrokes()
{
    FavoritesFixture favorites;
    // 98 is needed here: only that version's made-up split of 十 has the root without a glyph.
    ShownDetail shown(DetailScreen::wordDetail, modelRecord(QStringLiteral("十"), false), false);
    KZORCharacterSplitView *row = splitRow(shown);
    QVERIFY(row);
    // The part's text still carries the character itself, followed by its key; drawing it from
    // strokes changes the badge, not the text.
    QCOMPARE(partTexts(row).value(0), QString::fromUtf8("\xf4\x8f\xbf\xbd G"));
    QAbstractButton *badge = row->rootButtons().value(0);
    QVERIFY(badge);
    // The grabbed image is in device pixels, so the margins below are multiplied by the ratio.
    const QImage image = badge->grab().toImage();
    // The white ink on the badge, left of the key letter (the badge leaves a few pixels of
    // the row around it).
    const qreal ratio = image.devicePixelRatio();
    // Grows into the smallest rectangle around all white pixels found. It stays empty if nothing
    // was drawn, and then fails the size check below.
    QRect ink;
    for (int y = qRound(8 * ratio); y < image.height() - qRound(8 * ratio); ++y) {
        for (int x = qRound(6 * ratio); x < image.width() / 2; ++x) {
            // White needs both tests: high lightness alone would also accept a pale tint of the
            // badge's colour, and low saturation alone a dark grey.
            if (image.pixelColor(x, y).lightness() > 200
                && image.pixelColor(x, y).saturation() < 80)
                ink = ink.united(QRect(x, y, 1, 1));
        }
    }
    // A flat bar is more than three times as wide as it is high: 20 by 4 passes, since 20 > 12.
    // The box a font draws for a missing glyph is nowhere near that flat and fails.
    QVERIFY2(ink.width() > 3 * ink.height() && ink.width() > 8,
        qPrintable(QStringLiteral("ink %1x%2").arg(ink.width()).arg(ink.height())));
    QVERIFY(WordFixture::drawsColor(badge, codeColor(0)));
}

void TestSplitDetail::root_showsItsKeyPicture_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("is86");
    QTest::addColumn<int>("root");
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<QString>("keys");
    QTest::addRow("click, 86") << "汉" << true << 1 << false << "IC";
    // Root 3 is 丶 on Y, which the code TRNT leaves out. It still has a key picture, so five pages
    // are expected and not four.
    QTest::addRow("Enter, 86") << "我" << true << 3 << true << "TRNYT";
    // In 98 the root is on W, in 86 on M, so a picture taken from the wrong version's layout is
    // caught.
    QTest::addRow("click, 98 key") << "几" << false << 0 << false << "W";
}

// The root's key picture, as the code rows show it, with every root's key a page of its own.
void TestSplitDetail::root_showsItsKeyPicture()
{
    QFETCH(QString, word);
    QFETCH(bool, is86);
    QFETCH(int, root);
    QFETCH(bool, byKeyboard);
    QFETCH(QString, keys);
    FavoritesFixture favorites;
    ShownDetail shown(DetailScreen::wordDetail, modelRecord(word, is86), is86);
    KZORCharacterSplitView *row = splitRow(shown);
    QVERIFY(row);
    // value() gives null for an index out of range, which the next check reports; at() would stop
    // the program.
    QAbstractButton *badge = row->rootButtons().value(root);
    QVERIFY(badge);
    if (byKeyboard) {
        badge->setFocus(Qt::TabFocusReason);
        QVERIFY(badge->hasFocus());
        QTest::keyClick(badge, Qt::Key_Enter);
    } else {
        QTest::mouseClick(badge, Qt::LeftButton);
    }
    kit::ImageViewer *viewer = shownViewer(shown);
    QVERIFY(viewer);
    QCOMPARE(viewer->count(), keys.size());
    // Read before the loop below turns the pages: the viewer has to open at the root that was
    // pressed, not at the first.
    QCOMPARE(viewer->currentIndex(), root);
    QString seen;
    for (int page = 0; page < viewer->count(); ++page) {
        viewer->setCurrentIndex(page);
        // The letter is recognised from the picture itself, in the layout of the given version, so
        // a correct title over the wrong picture does not pass.
        seen += WordFixture::letterOf(viewer->currentPicture(), is86);
    }
    QCOMPARE(seen, keys);
    // The title is asked for by page number, so it does not matter that the loop has left the
    // viewer on its last page. For root 3 of 我 it reads 丶 · Y 键.
    QCOMPARE(viewer->pageTitle(root),
        QStringLiteral("%1 · %2 键")
            .arg(row->characterSplit()->roots[root].root, QString(keys[root])));
    // Escape closes it; the detail is as it was.
    QPointer<kit::ImageViewer> watched = viewer;
    QTest::keyClick(viewer, Qt::Key_Escape);
    // Closing may delete the viewer or merely hide it. The QPointer turns null in the first case,
    // so both count as closed without touching a deleted object.
    QTRY_VERIFY(!watched || !watched->isVisible());
    QVERIFY(row->isVisible());
}

// Opened from the other version's row, the detail shows that version's split.
void TestSplitDetail::row_followsTheOtherVersion()
{
    FavoritesFixture favorites;
    ShownDetail shown(DetailScreen::wordDetail, modelRecord(QStringLiteral("几"), true), true);
    KZORCharacterSplitView *row = splitRow(shown);
    QVERIFY(row);
    QCOMPARE(partTexts(row).value(0), QStringLiteral("几 M"));
    KZOROtherVersionView *other = shown.detail->otherVersionView();
    QVERIFY(other);
    QTest::mouseClick(other, Qt::LeftButton);
    KZORSearchDetailVC *pushed = nullptr;
    // Waits for the right type and for the end of the transition together. The cast gives null
    // while the first detail is still on top, and the second condition is then not evaluated.
    QTRY_VERIFY((pushed = qobject_cast<KZORSearchDetailVC *>(shown.navigation->topViewController()))
        && pushed->appearance() == kit::ViewController::Appearance::Appeared);
    KZORCharacterSplitView *otherRow = pushed->splitView();
    QVERIFY(otherRow);
    QTRY_VERIFY(otherRow->isVisible());
    QVERIFY(!otherRow->is86());
    // Only the root's key changes with the version, from M to W; the two strokes after it are
    // typed the same way in both.
    QCOMPARE(partTexts(otherRow), (QStringList { "几 W", "首笔 丿 T", "次笔 乙 N" }));
}

void TestSplitDetail::strokes_inTheirRootsColours_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("is86");
    QTest::addColumn<QList<QColor>>("shown");
    QTest::addColumn<QList<QColor>>("absent");
    // All three strokes of 口 belong to its one root, so a single letter colour is expected and the
    // theme colour must be gone.
    QTest::addRow("one root") << "口" << true << QList<QColor> { codeColor(0) }
                              << QList<QColor> { themeColor() };
    // Each root covers one stroke, so both letter colours have to be on the canvas at the same
    // time.
    QTest::addRow("two roots") << "十" << false << QList<QColor> { codeColor(0), codeColor(1) }
                               << QList<QColor> { themeColor() };
    // Without a split, the dictionary's radical in the theme colour, as before.
    QTest::addRow("no split") << "口" << false << QList<QColor> { themeColor() }
                              << QList<QColor> { codeColor(0) };
}

void TestSplitDetail::strokes_inTheirRootsColours()
{
    QFETCH(QString, word);
    QFETCH(bool, is86);
    QFETCH(QList<QColor>, shown);
    QFETCH(QList<QColor>, absent);
    FavoritesFixture favorites;
    ShownDetail detail(DetailScreen::wordDetail, modelRecord(word, is86), is86);
    detail.window.resize(900, 1000);
    StrokeOrderPanel *panel = detail.detail->strokePanel();
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    // Every stroke written.
    panel->pause();
    // With the animation paused, the steps alone decide how many strokes are finished: one step
    // per stroke completes the character. A stroke not yet written could not show its colour.
    for (int i = 0; i < panel->strokeCount(); ++i)
        panel->stepForward();
    QCOMPARE(panel->finishedStrokes(), panel->strokeCount());
    for (const QColor &color : shown)
        QVERIFY2(WordFixture::drawsColor(panel->canvas(), color), qPrintable(color.name()));
    for (const QColor &color : absent)
        QVERIFY2(!WordFixture::drawsColor(panel->canvas(), color), qPrintable(color.name()));
}

void TestSplitDetail::share_holdsTheSplitWithoutTheReportButton_data()
{
    QTest::addColumn<KZORAppearance>("appearance");
    QTest::addRow("light") << KZORAppearance::lightStyle;
    QTest::addRow("dark") << KZORAppearance::darkStyle;
}

void TestSplitDetail::share_holdsTheSplitWithoutTheReportButton()
{
    QFETCH(KZORAppearance, appearance);
    // Applied before the screen is built, so the row and the picture are made in this style from
    // the start.
    KZORInterfaceStyle::apply(appearance);
    FavoritesFixture favorites;
    ShownDetail shown(DetailScreen::wordDetail, modelRecord(QStringLiteral("汉"), true), true);
    KZORCharacterSplitView *row = splitRow(shown);
    QVERIFY(row);
    shown.window.resize(900, 1300);
    // With no scroll bar the whole table fits in the window, so the positions measured below are
    // those of the full table.
    QTRY_VERIFY(!shown.detail->tableView()->verticalScrollBar()->isVisible());

    shown.detail->shareItem()->trigger();
    kit::ShareSheet *sheet = nullptr;
    QTRY_VERIFY((sheet = shown.window.findChild<kit::ShareSheet *>()) && sheet->isVisible());
    const QImage picture = sheet->picture();
    const qreal ratio = picture.devicePixelRatio();
    // The row where the table shows it: the header is the picture's first strip.
    const QRect header = shown.detail->tableView()->visualRect(shown.header());
    // The picture begins at the header's corner, so the header's position in the viewport is
    // subtracted to get the row's place in it.
    const QRect area = areaInTable(shown, row).translated(-header.topLeft());
    // Scaled to image pixels and rounded outwards, so that fractions at the edges do not cut off
    // part of the row.
    const QImage pictured = picture.copy(
        QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect());
    // The header has one code badge, in the first colour: the second and third are the
    // split's, the identification letter's own.
    for (int letter : { 1, 2 })
        QVERIFY2(WordFixture::holdsColor(pictured, codeColor(letter)),
            qPrintable(codeColor(letter).name()));
    // A picture cannot send mail: no 报错 link in it.
    const QRect report = row->reportButton()->geometry();
    // The button's geometry is relative to the row, and this image is already cut to the row, so
    // only the scaling is needed.
    const QImage reportPictured = pictured.copy(
        QRectF(QPointF(report.topLeft()) * ratio, QSizeF(report.size()) * ratio).toAlignedRect());
    QVERIFY(!WordFixture::holdsColor(reportPictured, row->palette().color(QPalette::Link)));
    // The counterpart to the check before it: the button on screen does paint the link colour. Its
    // absence from the picture therefore means the button is left out, not that the wrong colour
    // was looked for.
    QVERIFY(WordFixture::drawsColor(row->reportButton(), row->palette().color(QPalette::Link)));
    delete sheet;
}

void TestSplitDetail::report_opensMailWithTheSplit_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("is86");
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("lines");
    // The subject names character and version, and the body repeats the split as the row shows it:
    // roots joined by a plus sign, then the other parts after commas.
    QTest::addRow("click, 86") << "汉" << true << false << "Qelvo 拆分报错：汉（86版）"
                               << "字：汉\n版本：86版\n编码：ICY\n"
                                  "拆分：氵 I + 又 C，末笔 丶，左右型 → Y\n";
    // A root that is itself the character has no plus sign, only its strokes after it. The version
    // and the code WTN must be those of 98.
    QTest::addRow("Return, 98") << "几" << false << true << "Qelvo 拆分报错：几（98版）"
                                << "字：几\n版本：98版\n编码：WTN\n"
                                   "拆分：几 W，首笔 丿 T，次笔 乙 N\n";
}

void TestSplitDetail::report_opensMailWithTheSplit()
{
    QFETCH(QString, word);
    QFETCH(bool, is86);
    QFETCH(bool, byKeyboard);
    QFETCH(QString, subject);
    QFETCH(QString, lines);
    FavoritesFixture favorites;
    MailProgram mail("thunderbird.desktop");
    // In place before the click and alive until the end of the test, so the mailto address is
    // collected in its list for the checks below.
    UrlCatcher opened(QStringLiteral("mailto"));
    ShownDetail shown(DetailScreen::searchDetail, modelRecord(word, is86), is86);
    KZORCharacterSplitView *row = splitRow(shown);
    QVERIFY(row);
    QAbstractButton *report = row->reportButton();
    QVERIFY(report);
    if (byKeyboard) {
        report->setFocus(Qt::TabFocusReason);
        QTest::keyClick(report, Qt::Key_Return);
    } else {
        QTest::mouseClick(report, Qt::LeftButton);
    }
    QTRY_COMPARE(opened.urls.size(), 1);
    const QUrl url = opened.urls.first();
    // In a mailto address the recipients are the path, separated by commas without spaces.
    QCOMPARE(url.path(), KZORLinks::shared().feedbackRecipients.join(u','));
    const QUrlQuery query(url);
    // Chinese text and line breaks are percent-encoded in the address; full decoding makes them
    // comparable with plain strings.
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    QString expected = lines;
    // Line breaks in a mailto body are written as carriage return and line feed, so the expected
    // lines are converted to match.
    expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // The report comes first in the body, set off by an empty line from the usual feedback text.
    QVERIFY2(body.startsWith(expected + QStringLiteral("\r\n欢迎来信")), qPrintable(body));
    // The feedback mail's lines about the build and the machine follow.
    QVERIFY2(body.contains(QStringLiteral("版本：") + RVCommonAPI::appVersion()), qPrintable(body));
    // With a mail program present no alert may open, in contrast to the next test.
    QVERIFY(!QApplication::activeModalWidget());
}

// Without a mail program the alert says so, as for any mail, and offers the report to copy.
void TestSplitDetail::report_withoutMailProgramSaysSo()
{
    FavoritesFixture favorites;
    MailProgram mail(QByteArray(), 0);
    UrlCatcher opened(QStringLiteral("mailto"));
    ShownDetail shown(DetailScreen::wordDetail, modelRecord(QStringLiteral("汉"), true), true);
    KZORCharacterSplitView *row = splitRow(shown);
    QVERIFY(row);
    QTest::mouseClick(row->reportButton(), Qt::LeftButton);
    kit::AlertController *alert = nullptr;
    // The alert is looked up as the active modal widget on each retry, since it may open only
    // after the click has returned.
    QTRY_VERIFY((alert = qobject_cast<kit::AlertController *>(QApplication::activeModalWidget())));
    QTRY_VERIFY(alert->isVisible());
    QCOMPARE(alert->title(), QStringLiteral("没有找到邮件程序"));
    // For reading, the recipients are joined with a comma and a space, unlike in the mailto path.
    const QString address = KZORLinks::shared().feedbackRecipients.join(QStringLiteral(", "));
    QVERIFY2(alert->message().contains(address), qPrintable(alert->message()));
    // The alert takes the place of the mail: no address may have been handed over as well.
    QCOMPARE(opened.urls, QList<QUrl> {});
    // The split is not lost: the mail's text can be copied into any other mail.
    QPushButton *copy = alert->actionButton(QStringLiteral("复制邮件内容"));
    QVERIFY(copy);
    QVERIFY(alert->actionButton(QStringLiteral("复制邮件地址")));
    // Emptied first, so the text checked below can only come from the button.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(copy, Qt::LeftButton);
    const QString text = QGuiApplication::clipboard()->text();
    // The clipboard has no subject field, so the copied text puts the subject on top, then an
    // empty line and the body. Its line breaks are plain line feeds, not the pairs a mailto
    // address needs.
    QVERIFY2(text.startsWith(QStringLiteral("Qelvo 拆分报错：汉（86版）\n\n字：汉\n")),
        qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("拆分：氵 I + 又 C，末笔 丶，左右型 → Y\n")),
        qPrintable(text));
    // The button confirms the copy in its own label and the alert stays open, so the address can
    // still be copied after the text.
    QCOMPARE(copy->text(), QStringLiteral("已复制邮件内容"));
    QVERIFY(alert->isVisible());
    QPointer<kit::AlertController> watched = alert;
    QTest::keyClick(alert, Qt::Key_Escape);
    // As with the image viewer, a deleted alert and a hidden one both count as closed.
    QTRY_VERIFY(!watched || !watched->isVisible());
    // The row still answers.
    QTest::mouseClick(row->rootButtons().first(), Qt::LeftButton);
    QVERIFY(shownViewer(shown));
}

// The test needs an application with windows, clipboard and modal widgets, and this macro creates
// one before running the slots.
QTEST_MAIN(TestSplitDetail)
#include "tst_splitdetail.moc"
