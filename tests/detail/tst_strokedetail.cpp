// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/KZORSearchDetailVC.h"
#include "detail/KZORWordDetailViewController.h"
#include "detail/KZORWordFactsView.h"
#include "kit/NavigationController.h"
#include "kit/ShareSheet.h"
#include "kit/Window.h"
#include "store/KZORConstants.h"
#include "store/KZORInterfaceStyle.h"
#include "strokes/StrokeOrderPanel.h"

#include "detail/WordFixture.h"
#include "strokes/StrokeFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollBar>
#include <QTreeView>
#include <QtTest/QtTest>

using strokes::StrokeOrderPanel;

namespace {

// Both characters get a facts line, so the facts view can be checked whether or not there is
// stroke data.
const QByteArray facts = "好\t1\t6\thǎo\t\t\n"
                         "口\t1\t3\tkǒu\t\t\n";

// A word detail of `word` pushed onto a navigation stack in a shown window.
struct Shown
{
    kit::Window window;
    kit::NavigationController *navigation;
    KZORWordDetailViewController *detail = nullptr;

    // The window is shown first, and the detail gets its title and record before it is pushed.
    // Returns once the detail has appeared, so a test can use the panel at once.
    explicit Shown(const QString &word)
    {
        navigation = new kit::NavigationController(new kit::ViewController);
        window.setRootViewController(navigation);
        window.resize(900, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        detail = new KZORWordDetailViewController;
        detail->setTitle(word);
        // A made-up code given to any word; the stroke tests do not look at codes.
        detail->setQuestionModle(WordRecord(word, { "abc" }));
        navigation->pushViewController(detail, false);
        QTRY_COMPARE(detail->appearance(), kit::ViewController::Appearance::Appeared);
    }

    // Null when the detail has made no panel, which is what the tests without usable strokes
    // expect.
    StrokeOrderPanel *panel() const { return detail->strokePanel(); }

    // Whether the panel shows inside the table's visible area.
    bool panelInSight() const
    {
        StrokeOrderPanel *shown = panel();
        if (!shown || !shown->isVisible())
            return false;
        QWidget *viewport = detail->tableView()->viewport();
        // The panel's rectangle in the viewport's coordinates. It must fit as a whole, so a panel
        // that is cut off at the bottom does not count as in sight.
        const QRect area(shown->mapTo(viewport, QPoint(0, 0)), shown->size());
        return viewport->rect().contains(area);
    }
};

QString countText(int shown, int total)
{
    return QStringLiteral("第 %1 笔 / 共 %2 笔").arg(shown).arg(total);
}

// A single pixel within 6 of each colour channel is enough, so a false result says the colour is
// nowhere on the widget.
bool showsColor(QWidget *widget, const QColor &color)
{
    return WordFixture::drawsColor(widget, color);
}

// Sends separate key clicks to the panel itself. Tests pass more presses than there are strokes to
// check that stepping stops at either end.
void press(StrokeOrderPanel *panel, Qt::Key key, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(panel, key);
}

} // namespace

class TestStrokeDetail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void panel_writesAndStepsWithArrowKeys();
    void panel_buttons();
    void panel_reducedMotionShowsFinishedCharacter();
    void panel_underFactsInDarkAppearance();
    void share_writtenCharacterWithoutPlayer_data();
    void share_writtenCharacterWithoutPlayer();
    void noPanel_data();
    void noPanel();
    void badPack_noPanelAndOneLine_data();
    void badPack_noPanelAndOneLine();
    void realData_good_hasSixStrokes();

private:
    std::unique_ptr<WordFixture> m_fixture;
    // Read once in initTestCase(); init() writes it out again, and the bad pack rows cut it short.
    QByteArray m_pack;
};

void TestStrokeDetail::initTestCase()
{
    m_fixture = std::make_unique<WordFixture>(
        R"({"86": {"好": ["vb"], "口": ["kkll"]}, "98": {}})", facts);
    m_pack = fixturePack();
    QVERIFY(!m_pack.isEmpty());
}

// Runs before each test and data row. Removing the settings file undoes what the reduced motion
// test writes, which would otherwise keep later panels from playing.
void TestStrokeDetail::init()
{
    m_fixture->bundle().write(QStringLiteral("Qelvo_strokes.bin"), m_pack);
    // This path lies in the test folders because WordFixture has turned on the standard paths'
    // test mode. Without that, the line would delete the user's own GTK settings.
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/gtk-3.0/settings.ini"));
}

void TestStrokeDetail::panel_writesAndStepsWithArrowKeys()
{
    Shown shown(QStringLiteral("口"));
    StrokeOrderPanel *panel = shown.panel();
    QVERIFY(panel);
    QVERIFY(shown.panelInSight());
    QCOMPARE(panel->strokeCount(), 3);
    // It starts writing when the detail opens, and gets on with it.
    QVERIFY(panel->isPlaying());
    QTRY_VERIFY(panel->countLbl()->text() != countText(0, 3));

    // A tap on the square hands it the keys; Space pauses, Left goes back to nothing.
    QTest::mouseClick(panel->canvas(), Qt::LeftButton);
    QVERIFY(panel->hasFocus());
    press(panel, Qt::Key_Space);
    QVERIFY(!panel->isPlaying());
    press(panel, Qt::Key_Left, 4);
    QCOMPARE(panel->countLbl()->text(), countText(0, 3));
    // Nothing written yet: only the light outline, none of the radical's theme colour.
    QVERIFY(!showsColor(panel->canvas(), themeColor()));

    press(panel, Qt::Key_Right);
    QCOMPARE(panel->countLbl()->text(), countText(1, 3));
    QVERIFY(showsColor(panel->canvas(), themeColor()));
    press(panel, Qt::Key_Right, 5);
    QCOMPARE(panel->countLbl()->text(), countText(3, 3));
    QVERIFY(!panel->forwardButton()->isEnabled());
    press(panel, Qt::Key_Left);
    QCOMPARE(panel->countLbl()->text(), countText(2, 3));
    QVERIFY(!panel->isPlaying());

    // Left on a stroke half written takes back that stroke alone: playing from the first
    // stroke, the second is being written, and Left leaves the first standing.
    press(panel, Qt::Key_Left);
    QCOMPARE(panel->countLbl()->text(), countText(1, 3));
    press(panel, Qt::Key_Space);
    QVERIFY(panel->isPlaying());
    QTRY_COMPARE_WITH_TIMEOUT(panel->countLbl()->text(), countText(2, 3), 10000);
    press(panel, Qt::Key_Left);
    QVERIFY(!panel->isPlaying());
    QCOMPARE(panel->countLbl()->text(), countText(1, 3));
    QVERIFY(showsColor(panel->canvas(), themeColor()));
}

// The panel is already writing when it opens, so the first click on the play button pauses it. The
// button's accessible name tells what a click would do next: 播放 while paused, 暂停 while writing.
void TestStrokeDetail::panel_buttons()
{
    Shown shown(QStringLiteral("口"));
    StrokeOrderPanel *panel = shown.panel();
    QVERIFY(panel);
    QTest::mouseClick(panel->playButton(), Qt::LeftButton);
    QVERIFY(!panel->isPlaying());
    QCOMPARE(panel->playButton()->accessibleName(), QStringLiteral("播放"));
    QTest::mouseClick(panel->backButton(), Qt::LeftButton);
    QTest::mouseClick(panel->backButton(), Qt::LeftButton);
    // Two clicks must be enough, so this counts on the pause coming before a third stroke is
    // reached.
    QCOMPARE(panel->countLbl()->text(), countText(0, 3));
    QVERIFY(!panel->backButton()->isEnabled());
    QTest::mouseClick(panel->forwardButton(), Qt::LeftButton);
    QCOMPARE(panel->countLbl()->text(), countText(1, 3));

    // Each click moves one speed on, from 1× to 2× and then to 0.5×.
    QCOMPARE(panel->speedButton()->text(), QStringLiteral("1×"));
    QTest::mouseClick(panel->speedButton(), Qt::LeftButton);
    QCOMPARE(panel->speedButton()->text(), QStringLiteral("2×"));
    QTest::mouseClick(panel->speedButton(), Qt::LeftButton);
    QCOMPARE(panel->speedButton()->text(), QStringLiteral("0.5×"));

    // Playing writes the rest and stops at the finished character.
    QTest::mouseClick(panel->speedButton(), Qt::LeftButton);
    QTest::mouseClick(panel->speedButton(), Qt::LeftButton);
    QTest::mouseClick(panel->playButton(), Qt::LeftButton);
    QVERIFY(panel->isPlaying());
    QCOMPARE(panel->playButton()->accessibleName(), QStringLiteral("暂停"));
    // Strokes 2 and 3 are still to be written, so the wait is longer than the usual five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isPlaying(), 10000);
    QCOMPARE(panel->countLbl()->text(), countText(3, 3));
}

// With animations turned off the panel must open with the character complete and not playing. The
// settings file is written before the detail is made, so the panel finds it from the start.
void TestStrokeDetail::panel_reducedMotionShowsFinishedCharacter()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/gtk-3.0");
    QVERIFY(QDir().mkpath(folder));
    QFile settings(folder + QStringLiteral("/settings.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Settings]\ngtk-enable-animations=false\n");
    // Closing writes the buffered text to disk, where the panel's reader can find it.
    settings.close();

    Shown shown(QStringLiteral("口"));
    StrokeOrderPanel *panel = shown.panel();
    QVERIFY(panel);
    QVERIFY(panel->reducedMotion());
    QVERIFY(!panel->isPlaying());
    QCOMPARE(panel->countLbl()->text(), countText(3, 3));
    QVERIFY(showsColor(panel->canvas(), themeColor()));
    // Stepping still works.
    QTest::mouseClick(panel->canvas(), Qt::LeftButton);
    press(panel, Qt::Key_Left);
    QCOMPARE(panel->countLbl()->text(), countText(2, 3));
}

void TestStrokeDetail::panel_underFactsInDarkAppearance()
{
    Shown shown(QStringLiteral("口"));
    StrokeOrderPanel *panel = shown.panel();
    QVERIFY(panel);
    // The facts line stays, with the panel under it.
    KZORWordFactsView *line = shown.detail->factsView();
    QVERIFY(line);
    QVERIFY(line->isVisible());
    // The bottom of the facts line and the top of the panel are both taken in the detail's
    // coordinates, as the two may have different parents.
    QVERIFY(line->mapTo(shown.detail, QPoint(0, line->height())).y()
        <= panel->mapTo(shown.detail, QPoint(0, 0)).y());

    // Starts from the window's palette so that the roles not set here keep their colours, and goes
    // to the panel alone.
    QPalette dark = shown.window.palette();
    dark.setColor(QPalette::Base, QColor(20, 20, 20));
    dark.setColor(QPalette::Window, QColor(20, 20, 20));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    panel->setPalette(dark);
    QTest::mouseClick(panel->playButton(), Qt::LeftButton);
    QTest::mouseClick(panel->canvas(), Qt::LeftButton);
    // Three steps finish 口 from any point at which the click paused it, so the picture does not
    // depend on timing.
    press(panel, Qt::Key_Right, 3);
    const QImage picture = panel->canvas()->grab().toImage();
    // A dark square with light strokes in it.
    QVERIFY(qGray(picture.pixel(2, 2)) < 60);
    // The radical keeps the theme colour on the dark ground too.
    QVERIFY(showsColor(panel->canvas(), themeColor()));
}

void TestStrokeDetail::share_writtenCharacterWithoutPlayer_data()
{
    QTest::addColumn<KZORAppearance>("appearance");
    QTest::addRow("light") << KZORAppearance::lightStyle;
    QTest::addRow("dark") << KZORAppearance::darkStyle;
}

// A share picture is a still: whatever the stroke player shows on the screen (nothing written
// yet, paused at the start, or done), the picture is the same, so it holds neither the
// player's state nor its controls; and it is one appearance, the footer as the rows above it.
void TestStrokeDetail::share_writtenCharacterWithoutPlayer()
{
    QFETCH(KZORAppearance, appearance);
    KZORInterfaceStyle::apply(appearance);
    Shown shown(QStringLiteral("口"));
    StrokeOrderPanel *panel = shown.panel();
    QVERIFY(panel);
    // Tall enough for the whole detail: the rows keep one width, with no scroll bar beside them.
    shown.window.resize(900, 1300);
    QTRY_VERIFY(!shown.detail->tableView()->verticalScrollBar()->isVisible());
    const auto picture = [&shown] {
        shown.detail->shareItem()->trigger();
        QPointer<kit::ShareSheet> sheet;
        [&] { QTRY_VERIFY((sheet = shown.window.findChild<kit::ShareSheet *>())); }();
        QImage image = sheet ? sheet->picture() : QImage();
        delete sheet;
        return image;
    };
    panel->pause();
    for (int i = 0; i < 10 && panel->countLbl()->text() != countText(0, 3); ++i)
        panel->stepBack();
    QCOMPARE(panel->countLbl()->text(), countText(0, 3));
    const QImage atStart = picture();
    for (int i = 0; i < 3; ++i)
        panel->stepForward();
    QCOMPARE(panel->countLbl()->text(), countText(3, 3));
    const QImage done = picture();
    QVERIFY(!atStart.isNull());
    QCOMPARE(atStart.size(), done.size());
    int differing = 0;
    for (int y = 0; y < done.height(); ++y)
        for (int x = 0; x < done.width(); ++x)
            differing += atStart.pixelColor(x, y) != done.pixelColor(x, y);
    QVERIFY2(
        differing == 0, qPrintable(QStringLiteral("%1 pixels follow the player").arg(differing)));
    // The written character is in it: its radical, written, in the theme colour.
    bool radical = false;
    for (int y = 0; y < done.height() && !radical; ++y) {
        for (int x = 0; x < done.width() && !radical; ++x) {
            const QColor pixel = done.pixelColor(x, y);
            radical = qAbs(pixel.red() - themeColor().red()) <= 24
                && qAbs(pixel.green() - themeColor().green()) <= 24
                && qAbs(pixel.blue() - themeColor().blue()) <= 24;
        }
    }
    QVERIFY(radical);
    // The body's and the footer's backgrounds, at their left edges.
    const QColor body = done.pixelColor(1, 1);
    const QColor footer = done.pixelColor(1, done.height() - 2);
    QCOMPARE(footer, body);
    KZORInterfaceStyle::apply(KZORAppearance::lightStyle);
}

// 好 has no strokes in the fixture's pack, though the build's pack has them. A phrase gets no panel
// even if each of its characters has strokes.
void TestStrokeDetail::noPanel_data()
{
    QTest::addColumn<QString>("word");
    QTest::addRow("character without strokes") << "好";
    QTest::addRow("phrase of characters with strokes") << "口十";
    QTest::addRow("Latin letter") << "a";
}

void TestStrokeDetail::noPanel()
{
    QFETCH(QString, word);
    Shown shown(word);
    QVERIFY(!shown.panel());
    // Makes sure that no panel was created and merely left hidden or unreported.
    QVERIFY(!shown.detail->findChild<StrokeOrderPanel *>());
}

// The cut pack comes from m_pack, which is there because initTestCase() runs before the data
// functions. An empty file must give the same line as one that is no pack.
void TestStrokeDetail::badPack_noPanelAndOneLine_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("line");
    QTest::addRow("truncated") << m_pack.first(m_pack.size() - 3)
                               << "stroke data refused: truncated data";
    QTest::addRow("not a pack") << QByteArray("hello, strokes")
                                << "stroke data refused: not a stroke pack";
    QTest::addRow("empty") << QByteArray() << "stroke data refused: not a stroke pack";
}

// The expected line must come, or ignoreMessage() fails the test, and a second one trips
// failOnWarning(). The inner block closes the detail and its folder while both rules are still in
// force.
void TestStrokeDetail::badPack_noPanelAndOneLine()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, line);
    // A resource folder of its own, so the reader opens this file anew.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    // Exactly one line: any other stroke data line fails.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^stroke data")));
    {
        BundleFixture moved;
        moved.write(QStringLiteral("Qelvo_strokes.bin"), content);
        // The new folder starts without facts, and the facts view is checked below.
        moved.write(QStringLiteral("Qelvo_facts.txt"), facts);
        Shown shown(QStringLiteral("口"));
        QVERIFY(!shown.panel());
        // The rest of the detail stays.
        QVERIFY(shown.detail->factsView());
    }
}

// Runs against the pack of the build itself, and is skipped when that file is not there. 好 must
// have six strokes, the first three of them the radical.
void TestStrokeDetail::realData_good_hasSixStrokes()
{
    const QString real = QStringLiteral(QELVO_RESOURCE_DIR "/Qelvo_strokes.bin");
    if (!QFile::exists(real))
        QSKIP("The stroke package was not fetched (scripts/dev fetches it), so the build has no "
              "Qelvo_strokes.bin to test 好 against");
    // The build's pack in a resource folder of the test's own.
    BundleFixture folder;
    QVERIFY(QFile::copy(real, folder.path(QStringLiteral("Qelvo_strokes.bin"))));

    Shown shown(QStringLiteral("好"));
    StrokeOrderPanel *panel = shown.panel();
    QVERIFY(panel);
    QVERIFY(shown.panelInSight());
    QCOMPARE(panel->strokeCount(), 6);
    QTest::mouseClick(panel->canvas(), Qt::LeftButton);
    press(panel, Qt::Key_Space);
    // One step more than the six strokes, so the count reaches 0 from wherever the writing was
    // paused.
    press(panel, Qt::Key_Left, 7);
    QCOMPARE(panel->countLbl()->text(), countText(0, 6));
    press(panel, Qt::Key_Right, 3);
    QCOMPARE(panel->countLbl()->text(), countText(3, 6));
    // The first three strokes make 女, the radical: written in the theme colour.
    QVERIFY(showsColor(panel->canvas(), themeColor()));
    press(panel, Qt::Key_Right, 3);
    QCOMPARE(panel->countLbl()->text(), countText(6, 6));
    // The strokes outside the radical are drawn in the palette's text colour, which shows once the
    // character is complete.
    QVERIFY(WordFixture::drawsColor(panel->canvas(), panel->palette().color(QPalette::Text)));
}

QTEST_MAIN(TestStrokeDetail)
#include "tst_strokedetail.moc"
