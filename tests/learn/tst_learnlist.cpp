// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "LearnFixture.h"

#include "app/AppScreens.h"
#include "compare/KZORVersionDifferenceViewController.h"
#include "kit/Device.h"
#include "kit/ImageViewer.h"
#include "kit/NavigationBar.h"
#include "kit/ShareSheet.h"
#include "learn/KZORLearnDetailViewController.h"
#include "learn/PropertyList.h"
#include "support/BundleFixture.h"
#include "support/StoreFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest/QtTest>

namespace {

// Makes a picture of one solid colour, so that a test can tell which picture is on screen by
// reading a single pixel.
QImage flatPicture(QSize size, const QColor &colour)
{
    // The constructor leaves the pixels uninitialised, so the fill below is needed before the
    // image is used. RGB32 has no transparency, so nothing shows through when the picture is
    // drawn.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The first descendant of `parent` that a screen reader meets with this role and name.
QAccessibleInterface *findAccessible(
    QAccessibleInterface *parent, QAccessible::Role role, const QString &name)
{
    // Searches depth first and tests a child before its descendants, so an outer match wins over
    // one inside it. A null parent ends the loop at once, which lets callers pass on the result of
    // a failed query.
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        // Qt may return null for a child that has no accessible interface; it is skipped and its
        // siblings are still searched.
        if (!child)
            continue;
        if (child->role() == role && child->text(QAccessible::Name) == name)
            return child;
        if (QAccessibleInterface *inside = findAccessible(child, role, name))
            return inside;
    }
    return nullptr;
}

// Returns false when the node is null or does not offer the action at the moment, which
// image_readAndTurnedByScreenReader uses to prove that the last page has no next one. True means
// only that the action was called, so callers check its effect themselves.
bool doAccessibleAction(QAccessibleInterface *node, const QString &action)
{
    QAccessibleActionInterface *actions = node ? node->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

// Reads the XML from memory through the same device interface that a file would use. Failure shows
// as an invalid QVariant.
QVariant readPlist(const QByteArray &xml)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return PropertyList::read(&buffer);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the slot named without that ending. Each test builds its own bundle and
// widgets; only the store is shared between them.
class TestLearnList : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, whereas cleanup() runs after every test function and after
    // every data row.
    void initTestCase();
    void cleanup();

    void plist_values_data();
    void plist_values();
    void plist_malformed_data();
    void plist_malformed();

    void list_badFile_empty_data();
    void list_badFile_empty();
    void list_sectionsRowsAndHeaders();
    void list_detailCut_data();
    void list_detailCut();
    void list_pageAndPictureSummaries_data();
    void list_pageAndPictureSummaries();
    void list_builtOnFirstShowing();

    void tools_differenceListOpensFromTheFirstRow();
    void image_tapOpensViewerOnItsPage();
    void image_pagingZoomAndEscape();
    void image_readAndTurnedByScreenReader();

    void article_noType_backgroundAndShareOnly();
    void article_text_wholeTextAndSpacing();
    void article_text_shareHoldsWholeText();
    void article_text_keysScrollAtOnce_data();
    void article_text_keysScrollAtOnce();
    void article_html_missingPageBlank();

private:
    // A pointer obtained from this fixture is installed as the shared defaults for the whole run,
    // so it is a member and not a local of initTestCase(), which would be gone before the first
    // test.
    StoreFixture m_store;
};

// Test mode sends QStandardPaths to separate test folders, and it is switched on before the store
// is opened so that a run does not touch the user's own data.
void TestLearnList::initTestCase()
{
    AppScreens::install();
    QStandardPaths::setTestModeEnabled(true);
    KZORUserDefaults::setShared(&m_store.open());
}

// Qt Test calls this after a failed test too, so a device override set by one test cannot leak
// into the next.
void TestLearnList::cleanup()
{
    kit::Device::resetOverrides();
}

// Each row pairs a complete property list with the exact variant tree it must become.
void TestLearnList::plist_values_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QVariant>("expected");
    const QByteArray head = "<?xml version=\"1.0\"?><!DOCTYPE plist><plist version=\"1.0\">";
    // The eight elements map in order to the eight expected values. The entity becomes a plain
    // ampersand, the date is read as UTC, and the data element is decoded from Base64. QString()
    // compares equal to an empty string, so the last element may come back null or empty.
    QTest::addRow("every scalar") << head
            + "<array><string>五 &amp; 笔</string><integer>-42</integer><real>2.5</real>"
              "<true/><false/><date>2026-01-02T03:04:05Z</date><data>cWVsdm8=</data>"
              "<string/></array></plist>"
                                  << QVariant(QVariantList { QStringLiteral("五 & 笔"),
                                         qlonglong(-42), 2.5, true, false,
                                         QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC),
                                         QByteArray("qelvo"), QString() });
    // An array of dictionaries, each holding a further array of dictionaries, so containers must
    // nest in both directions and keys outside ASCII must survive.
    QTest::addRow("nested") << head
            + "<array><dict><key>一区</key><array><dict><key>title</key><string>王</string>"
              "</dict></array></dict></array></plist>"
                            << QVariant(QVariantList { QVariantMap { { QStringLiteral("一区"),
                                   QVariantList { QVariantMap {
                                       { QStringLiteral("title"), QStringLiteral("王") } } } } } });
    // Empty containers are values in their own right: an empty list and an empty map, not invalid
    // variants.
    QTest::addRow("empty containers") << head + "<array><array/><dict/></array></plist>"
                                      << QVariant(QVariantList { QVariantList(), QVariantMap() });
    // Spacing and comments between elements are skipped, but the spaces inside the string element
    // belong to its value and stay.
    QTest::addRow("comments and spacing")
        << head + "\n  <!-- sections -->\n  <array>\n\t<string> a </string>\n  </array>\n</plist>"
        << QVariant(QVariantList { QStringLiteral(" a ") });
}

void TestLearnList::plist_values()
{
    QFETCH(QByteArray, xml);
    QFETCH(QVariant, expected);
    QCOMPARE(readPlist(xml), expected);
}

// Every row must fail as a whole. Several hold a readable part before the mistake, and that part
// must not be returned.
void TestLearnList::plist_malformed_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("not xml") << QByteArray("[\"a\"]");
    QTest::addRow("other root") << QByteArray("<list><array/></list>");
    // A plist element holds exactly one value, so none is as wrong as the two in the next row.
    QTest::addRow("no value") << QByteArray("<plist></plist>");
    QTest::addRow("two values") << QByteArray("<plist><array/><array/></plist>");
    QTest::addRow("unclosed") << QByteArray("<plist><array><string>a</string>");
    QTest::addRow("unknown type") << QByteArray("<plist><array><set/></array></plist>");
    QTest::addRow("key without value") << QByteArray("<plist><dict><key>a</key></dict></plist>");
    QTest::addRow("value without key")
        << QByteArray("<plist><dict><string>a</string></dict></plist>");
    QTest::addRow("element in string") << QByteArray("<plist><string>a<b/></string></plist>");
    QTest::addRow("text in array") << QByteArray("<plist><array>loose</array></plist>");
    // A number must use up all of its text: 12a may not be read as 12.
    QTest::addRow("bad integer") << QByteArray("<plist><integer>12a</integer></plist>");
    QTest::addRow("bad real") << QByteArray("<plist><real>x</real></plist>");
    QTest::addRow("bad date") << QByteArray("<plist><date>yesterday</date></plist>");
    QTest::addRow("bad data") << QByteArray("<plist><data>@@@</data></plist>");
    // In this row and the next two the first plist element is complete and valid. A reader that
    // stopped at its closing tag would accept them, so it has to read on to the end of the input.
    QTest::addRow("text after the root") << QByteArray("<plist><array/></plist>`");
    QTest::addRow("element after the root")
        << QByteArray("<plist><string>a</string></plist><plist><string>b</string></plist>");
    QTest::addRow("broken markup after the root") << QByteArray("<plist><true/></plist><");
    // Opens 5000 arrays and closes none. A reader that recursed without a limit would go 5000
    // calls deep before it met the end of the input; here it must come back with a failure.
    QByteArray deep = "<plist>";
    for (int i = 0; i < 5000; ++i)
        deep += "<array>";
    QTest::addRow("very deep") << deep;
}

// An invalid variant is the one sign of failure. An empty list is a valid variant, so returning
// one for bad input would fail this test.
void TestLearnList::plist_malformed()
{
    QFETCH(QByteArray, xml);
    QVERIFY(!readPlist(xml).isValid());
}

// Covers files that are absent, unreadable, or readable but of the wrong shape. All of them must
// give the same empty list.
void TestLearnList::list_badFile_empty_data()
{
    QTest::addColumn<QByteArray>("file");
    // Kept apart from the contents because an empty byte array alone could not tell a missing file
    // from an empty one.
    QTest::addColumn<bool>("present");
    QTest::addRow("absent") << QByteArray() << false;
    QTest::addRow("not a property list") << QByteArray("{\"a\": []}") << true;
    QTest::addRow("root is a dictionary")
        << learningPlist("<dict><key>a</key><array/></dict>") << true;
    // The first section is good and only the second is wrong. The expected list is still empty, so
    // one bad section rejects the whole file.
    QTest::addRow("section is a string") << learningPlist(
        "<array>" + sectionXml("ok", entryXml("t", "text", "c")) + "<string>b</string></array>")
                                         << true;
    QTest::addRow("section value is a string")
        << learningPlist("<array><dict><key>a</key><string>b</string></dict></array>") << true;
    // Keeps at most the first 200 bytes. The row depends on the full file being longer than that,
    // since a shorter one would come through uncut and fill the list.
    QTest::addRow("cut off")
        << learningPlist("<array>" + sectionXml("ok", entryXml("t", "text", "c"))).left(200)
        << true;
}

// The file is written before the tab is selected, because the list is built on its first showing,
// as list_builtOnFirstShowing checks.
void TestLearnList::list_badFile_empty()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, present);
    BundleFixture bundle;
    if (present)
        bundle.write(QStringLiteral("Qelvo_learning.plist"), file);
    LearnTab tab;
    tab.select();
    // shownRows() without an argument leaves out the program's own tools:
    // tools_differenceListOpensFromTheFirstRow, also without a file, sees them through
    // shownRows(1).
    QCOMPARE(tab.shownRows(), QStringList());
    QCOMPARE(tab.list->dataArray(), QVariantList());
}

// In the strings from shownRows(), a header stands in brackets and a row reads title|detail. An
// entry without a title keeps its row with nothing before the bar, and a picture has a fixed word
// as its detail.
void TestLearnList::list_sectionsRowsAndHeaders()
{
    BundleFixture bundle;
    bundle.write(QStringLiteral("Qelvo_learning.plist"),
        learningPlist("<array>"
            + sectionXml("入门",
                entryXml("五笔是什么", "text", "按字形输入汉字")
                    + entryXml(QString(), "text", "没有标题"))
            + sectionXml("图解", entryXml("键盘", "image", "k")) + "</array>"));
    LearnTab tab;
    tab.select();
    QCOMPARE(tab.shownRows(),
        QStringList({ "[入门]", "五笔是什么|按字形输入汉字", "|没有标题", "[图解]", "键盘|图片" }));
    // The headers are 40 high, and the rows under them are in sight once the list is scrolled
    // past the program's own sections.
    tab.table()->scrollTo(tab.rowIndex(0, 1), QAbstractItemView::PositionAtCenter);
    // Headers are the top-level rows of the model. The file's second section has index 1 in the
    // file, and the program's own sections in front of it shift it by toolSections.
    const QRect header
        = tab.table()->visualRect(tab.table()->model()->index(1 + LearnTab::toolSections, 0));
    QCOMPARE(header.height(), 40);
    const QRect row = tab.table()->visualRect(tab.rowIndex(0, 1));
    QVERIFY(tab.table()->viewport()->rect().contains(row));
}

// The detail is cut to 20 characters as a reader counts them, and the ellipsis comes on top of
// those 20.
void TestLearnList::list_detailCut_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("detail");
    QTest::addRow("short") << QStringLiteral("一地在要工") << QStringLiteral("一地在要工");
    // Exactly at the limit the text stays whole. In the next row the 21st character is dropped and
    // the ellipsis takes its place.
    QTest::addRow("twenty") << QStringLiteral("一二三四五六七八九十一二三四五六七八九十")
                            << QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
    QTest::addRow("twenty-one") << QStringLiteral("一二三四五六七八九十一二三四五六七八九十多")
                                << QStringLiteral("一二三四五六七八九十一二三四五六七八九十…");
    // Characters outside the basic plane, emoji with modifiers and a combining accent are each
    // one character to the reader, and are never split.
    const QString wide = QStringLiteral("𠀀👍🏽é");
    // One unit is three visible characters, so seven units make 21, one over the limit. Six units
    // give 18, the next two characters make 20, and the ellipsis replaces the last one.
    QString content;
    for (int i = 0; i < 7; ++i)
        content += wide;
    QString expected;
    for (int i = 0; i < 6; ++i)
        expected += wide;
    expected += QStringLiteral("𠀀👍🏽…");
    QTest::addRow("wide characters") << content << expected;
    // Words are not cut in the middle; the line breaks of an article read as spaces.
    QTest::addRow("latin words") << QStringLiteral("Wubi is\na way of typing Chinese by shape")
                                 << QStringLiteral("Wubi is a way of…");
    // There is no space to go back to, so the word is cut after its 20th letter, t.
    QTest::addRow("one long word")
        << QStringLiteral("abcdefghijklmnopqrstuvwxyz") << QStringLiteral("abcdefghijklmnopqrst…");
    // After a Chinese full stop the line break disappears altogether, while the break after "is"
    // in the Latin row turns into a space.
    QTest::addRow("line break after a full stop")
        << QStringLiteral("有两类。\n键名字：每个键") << QStringLiteral("有两类。键名字：每个键");
    // No pause or space is left before the ellipsis.
    QTest::addRow("cut after a comma")
        << QStringLiteral("一二三四五六七八九十一二三四五六七八九，十一")
        << QStringLiteral("一二三四五六七八九十一二三四五六七八九…");
    QTest::addRow("empty") << QString() << QString();
}

// The cut is checked through a real file and the finished list, so it covers the text that reaches
// the row and not just a helper function.
void TestLearnList::list_detailCut()
{
    QFETCH(QString, content);
    QFETCH(QString, detail);
    BundleFixture bundle;
    bundle.write(QStringLiteral("Qelvo_learning.plist"),
        learningPlist("<array>" + sectionXml("s", entryXml("t", "text", content)) + "</array>"));
    LearnTab tab;
    tab.select();
    QCOMPARE(tab.shownRows(), QStringList({ "[s]", QStringLiteral("t|") + detail }));
}

// The detail of a web page comes from the text of the page itself, cut by the same rule of 20
// characters as a text entry.
void TestLearnList::list_pageAndPictureSummaries_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QByteArray>("page"); // written as page.html when not empty
    QTest::addColumn<QString>("detail");
    // The title and the h1 both repeat the entry's own title, 网页. The expected details begin after
    // them, so the row does not say the same thing twice.
    const QByteArray heading = "<html><head><title>网页</title><link rel=\"stylesheet\" "
                               "href=\"a.css\"></head><body><h1>网页</h1>";
    // The limit falls right after 年: 15 characters up to the colon, four digits, then 年 as the
    // 20th.
    QTest::addRow("page after its heading")
        << "html"
        << "page.html" << heading + "<p>五笔字型流传最广的是两个版本：1986年前后定型的86版</p>"
        << QStringLiteral("五笔字型流传最广的是两个版本：1986年…");
    // Inline tags vanish without leaving a gap in the sentence.
    QTest::addRow("short page") << "html"
                                << "page.html" << heading + "<p>只有<b>一句</b>。</p>"
                                << QStringLiteral("只有一句。");
    // Without a heading to leave out, the text starts at the first paragraph, and the two
    // paragraphs join with no space between them.
    QTest::addRow("page without a heading")
        << "html"
        << "page.html" << QByteArray("<p>第一段</p><p>第二段</p>")
        << QStringLiteral("第一段第二段");
    // The empty page column means that no file is written. The row stays in the list with an empty
    // detail.
    QTest::addRow("missing page") << "html"
                                  << "absent.html" << QByteArray() << QString();
    // No picture file is written either: the detail depends on the type alone.
    QTest::addRow("picture") << "image"
                             << "Qelvo-86-keyboard" << QByteArray() << QStringLiteral("图片");
}

void TestLearnList::list_pageAndPictureSummaries()
{
    QFETCH(QString, type);
    QFETCH(QString, content);
    QFETCH(QByteArray, page);
    QFETCH(QString, detail);
    BundleFixture bundle;
    if (!page.isEmpty())
        bundle.write(QStringLiteral("page.html"), page);
    bundle.write(QStringLiteral("Qelvo_learning.plist"),
        learningPlist("<array>" + sectionXml("s", entryXml("网页", type, content)) + "</array>"));
    LearnTab tab;
    tab.select();
    // The row never shows the name of the file behind it.
    QCOMPARE(tab.shownRows(), QStringList({ "[s]", QStringLiteral("网页|") + detail }));
}

void TestLearnList::list_builtOnFirstShowing()
{
    BundleFixture bundle;
    bundle.write(QStringLiteral("Qelvo_learning.plist"),
        learningPlist("<array>" + sectionXml("s", entryXml("t", "text", "c")) + "</array>"));
    LearnTab tab;
    // Another tab is in front: nothing of the list is made yet.
    QVERIFY(!tab.list->isViewLoaded());
    // These checks must come before select(), which builds the view.
    QVERIFY(!tab.list->tableView());
    tab.select();
    // The two rows are the section header and its one entry.
    QCOMPARE(tab.shownRows().size(), 2);
}

void TestLearnList::tools_differenceListOpensFromTheFirstRow()
{
    // The tools stay when the learning file is missing.
    BundleFixture bundle;
    LearnTab tab;
    tab.select();
    QCOMPARE(tab.shownRows(1),
        QStringList({ "[对照]", KZORLearnViewController::differenceRowTitle() + "|全码不同的字" }));
    // The inner index is the second top-level row, a section header; the outer one is that
    // header's first child.
    tab.tapIndex(tab.table()->model()->index(0, 0, tab.table()->model()->index(1, 0)));
    KZORVersionDifferenceViewController *top = nullptr;
    // The assignment sits inside the polled expression so that each try asks for the top
    // controller again, which changes only once the push has taken place.
    QTRY_VERIFY((top = qobject_cast<KZORVersionDifferenceViewController *>(
                     tab.navigation->topViewController())));
    QTRY_VERIFY(top->isVisible());
    QCOMPARE(top->title(), KZORLearnViewController::differenceRowTitle());
}

// The viewer's pages are the entries of the tapped section alone, in the order of the list.
void TestLearnList::image_tapOpensViewerOnItsPage()
{
    BundleFixture bundle;
    // Four different colours, so the colour in the middle of the viewer tells which page is open.
    const QList<QColor> colours { Qt::red, Qt::green, Qt::blue, Qt::yellow };
    QByteArray entries;
    for (int i = 0; i < colours.size(); ++i) {
        QVERIFY(flatPicture(QSize(300, 200), colours[i])
                    .save(bundle.path(QStringLiteral("picture%1.png").arg(i))));
        entries += entryXml(QStringLiteral("图%1").arg(i), QStringLiteral("image"),
            QStringLiteral("picture%1").arg(i));
    }
    // A text entry in the section is a page too, an empty one.
    entries += entryXml(QStringLiteral("说明"), QStringLiteral("text"), QStringLiteral("文字"));
    bundle.write(QStringLiteral("Qelvo_learning.plist"),
        learningPlist("<array>" + sectionXml("前", entryXml("a", "text", "b"))
            + sectionXml("图解", entries) + "</array>"));
    LearnTab tab;
    tab.select();
    // Section 1, row 2, is the blue picture. The one entry in the section before it would make the
    // index 3 if pages were counted over the whole list.
    tab.tap(1, 2);

    kit::ImageViewer *viewer = tab.list->imageViewer();
    QVERIFY(viewer);
    QCOMPARE(tab.list->presentedViewController(), viewer);
    QTRY_COMPARE(viewer->appearance(), kit::ViewController::Appearance::Appeared);
    // Modal over the whole window, not pushed.
    QCOMPARE(tab.navigation->topViewController(), tab.list);
    QCOMPARE(viewer->mapTo(&tab.window, QPoint(0, 0)), QPoint(0, 0));
    QCOMPARE(viewer->size(), tab.window.size());
    // Four pictures and the text entry.
    QCOMPARE(viewer->count(), 5);
    QCOMPARE(viewer->currentIndex(), 2);
    QVERIFY(viewer->pageIndicator()->isVisible());
    QCOMPARE(viewer->pageIndicator()->text(), QStringLiteral("3/5"));
    // The third picture is what the viewer shows, in its middle.
    QTRY_COMPARE(viewer->grab().toImage().pixelColor(viewer->rect().center()), QColor(Qt::blue));
}

// Drives the viewer directly, without the learning list, over three pictures held in memory.
void TestLearnList::image_pagingZoomAndEscape()
{
    QList<QImage> pictures;
    for (const QColor &colour : { QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue) })
        pictures.append(flatPicture(QSize(200, 100), colour));
    kit::Window window;
    auto *host = new kit::ViewController;
    window.setRootViewController(host);
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The function captures its own copy of the list, so the pictures live as long as the viewer
    // needs them. value() gives a null image for an index out of range, where operator[] would
    // assert.
    auto *viewer = new kit::ImageViewer(
        int(pictures.size()), [pictures](int i) { return pictures.value(i); }, 0);
    // Set while the viewer is alive, so that the last line can see that it has been deleted after
    // it was dismissed. The test never deletes it itself.
    QPointer<kit::ImageViewer> shown = viewer;
    host->present(viewer, false);
    QTRY_COMPARE(viewer->appearance(), kit::ViewController::Appearance::Appeared);
    QCOMPARE(viewer->pageIndicator()->text(), QStringLiteral("1/3"));
    QVERIFY(!viewer->previousButton()->isEnabled());

    // Keys, the arrow buttons and a swipe turn the pages; none goes past the ends.
    QTest::keyClick(viewer, Qt::Key_Right);
    QCOMPARE(viewer->pageIndicator()->text(), QStringLiteral("2/3"));
    QTest::mouseClick(viewer->nextButton(), Qt::LeftButton);
    QCOMPARE(viewer->pageIndicator()->text(), QStringLiteral("3/3"));
    QVERIFY(!viewer->nextButton()->isEnabled());
    // The key at the last page has no effect, and the index stays at 2.
    QTest::keyClick(viewer, Qt::Key_Right);
    QCOMPARE(viewer->currentIndex(), 2);
    const QPoint middle = viewer->rect().center();
    // A drag to the right in eight steps, from 10 to 150 pixels, brings back the page before.
    QTest::mousePress(viewer, Qt::LeftButton, {}, middle);
    for (int x = 10; x <= 150; x += 20)
        QTest::mouseMove(viewer, middle + QPoint(x, 0));
    QTest::mouseRelease(viewer, Qt::LeftButton, {}, middle + QPoint(150, 0));
    QCOMPARE(viewer->pageIndicator()->text(), QStringLiteral("2/3"));
    QCOMPARE(viewer->grab().toImage().pixelColor(middle), QColor(Qt::green));

    // The wheel and a double click zoom around the pointer; a double click zooms back out.
    const QRectF fitted = viewer->pictureRect();
    // The picture is smaller than the window and is shown at its own size: fitting does not
    // enlarge it.
    QCOMPARE(fitted.size(), QSizeF(200, 100));
    // An angle of 240 is two notches of an ordinary wheel, at 120 each. The pixel delta is left
    // empty, as with a plain mouse, so the zoom has to come from the angle.
    QWheelEvent wheel(QPointF(middle), viewer->mapToGlobal(QPointF(middle)), QPoint(),
        QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewer, &wheel);
    // Checked against a lower bound, so the zoom factor per notch can be tuned without changing
    // the test.
    QVERIFY(viewer->zoom() > 1.3);
    QVERIFY(viewer->pictureRect().width() > fitted.width() * 1.3);
    // From any enlarged state a double click returns to exactly 1.0, the fitted size. Only the
    // next one, from 1.0, zooms in.
    QTest::mouseDClick(viewer, Qt::LeftButton, {}, middle);
    QCOMPARE(viewer->zoom(), 1.0);
    QTest::mouseDClick(viewer, Qt::LeftButton, {}, middle);
    QVERIFY(viewer->zoom() > 2);
    // Zoomed in, a sideways drag moves the picture rather than the page.
    QTest::mousePress(viewer, Qt::LeftButton, {}, middle);
    for (int x = 10; x <= 150; x += 20)
        QTest::mouseMove(viewer, middle + QPoint(x, 0));
    QTest::mouseRelease(viewer, Qt::LeftButton, {}, middle + QPoint(150, 0));
    // The same drag turned the page above at zoom 1.0; here the index must stay at 1.
    QCOMPARE(viewer->currentIndex(), 1);

    QTest::keyClick(viewer, Qt::Key_Escape);
    QTRY_VERIFY(!host->presentedViewController());
    QTRY_VERIFY(!shown);
}

// A screen reader opens a picture row by its action, hears a dialog named by the picture's
// title with the page told in words, turns the pages by the picture's actions, and is back
// on the row after Escape.
void TestLearnList::image_readAndTurnedByScreenReader()
{
    BundleFixture bundle;
    QByteArray entries;
    for (int i = 0; i < 3; ++i) {
        // The pictures may all look alike, because this test tells the pages apart by title and
        // page number.
        QVERIFY(flatPicture(QSize(300, 200), Qt::red)
                    .save(bundle.path(QStringLiteral("picture%1.png").arg(i))));
        entries += entryXml(QStringLiteral("图%1").arg(i), QStringLiteral("image"),
            QStringLiteral("picture%1").arg(i));
    }
    bundle.write(QStringLiteral("Qelvo_learning.plist"),
        learningPlist("<array>" + sectionXml("图解", entries) + "</array>"));
    LearnTab tab;
    tab.select();
    // The keyboard is elsewhere when the screen reader acts.
    tab.tabs->tabBar()->setFocus();

    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(tab.table());
    // The titles count from 0 but the pages are told from 1, so 图1 is page 2 of 3.
    QAccessibleInterface *row = findAccessible(list, QAccessible::Cell, QStringLiteral("图1"));
    QVERIFY(row);
    QVERIFY(doAccessibleAction(row, QAccessibleActionInterface::pressAction()));
    kit::ImageViewer *viewer = tab.list->imageViewer();
    QVERIFY(viewer);
    QTRY_COMPARE(viewer->appearance(), kit::ViewController::Appearance::Appeared);

    // The dialog is the accessible parent of the picture. Both carry the title of the current
    // picture, so both names must follow when the page turns.
    QAccessibleInterface *dialog = QAccessible::queryAccessibleInterface(viewer)->parent();
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("图1"));
    QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(viewer);
    QCOMPARE(picture->role(), QAccessible::Graphic);
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("图1"));
    QCOMPARE(picture->text(QAccessible::Description), QStringLiteral("第 2 张，共 3 张"));
    QVERIFY(findAccessible(dialog, QAccessible::StaticText, QStringLiteral("第 2 张，共 3 张")));
    for (const QString &button :
        { QStringLiteral("关闭"), QStringLiteral("上一张"), QStringLiteral("下一张") })
        QVERIFY2(findAccessible(dialog, QAccessible::Button, button), qPrintable(button));

    QVERIFY(doAccessibleAction(picture, QAccessibleActionInterface::nextPageAction()));
    QCOMPARE(viewer->currentIndex(), 2);
    QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("图2"));
    QCOMPARE(viewer->pageIndicator()->text(), QStringLiteral("3/3"));
    // No page lies beyond the last one.
    QVERIFY(!doAccessibleAction(picture, QAccessibleActionInterface::nextPageAction()));
    QVERIFY(doAccessibleAction(picture, QAccessibleActionInterface::previousPageAction()));
    QCOMPARE(viewer->currentIndex(), 1);
    // The previous button is what a click would press.
    QVERIFY(
        doAccessibleAction(findAccessible(dialog, QAccessible::Button, QStringLiteral("上一张")),
            QAccessibleActionInterface::pressAction()));
    // Polled, because Qt's press action on a button animates the click, which then takes effect a
    // little later.
    QTRY_COMPARE(viewer->currentIndex(), 0);
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("图0"));

    // Tab goes from the picture to its buttons.
    QTRY_COMPARE(QApplication::focusWidget(), viewer);
    QTest::keyClick(viewer, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), viewer->closeButton());

    QPointer<kit::ImageViewer> shown = viewer;
    // Sent to the close button, which has the focus now, so Escape must work from the buttons as
    // well as from the picture.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!shown);
    // The focus was on the tab bar before the row was pressed, yet it must come back to the list.
    QTRY_COMPARE(QApplication::focusWidget(), tab.table());
    // The current row is the one that was opened, index 1, although the viewer had been turned to
    // page 0 before it closed.
    QCOMPARE(tab.table()->currentIndex(), tab.rowIndex(0, 1));
}

// An empty type and an unknown one are treated alike: the article still opens, with its title and
// its share button but no body.
void TestLearnList::article_noType_backgroundAndShareOnly()
{
    BundleFixture bundle;
    bundle.write(QStringLiteral("Qelvo_learning.plist"),
        learningPlist("<array>"
            + sectionXml(
                "s", entryXml("无类型", QString(), "正文") + entryXml("怪类型", "video", "x"))
            + "</array>"));
    // Each round makes a new tab, so the second article is also opened from a fresh list.
    for (int row : { 0, 1 }) {
        LearnTab tab;
        tab.select();
        tab.tap(0, row);
        KZORLearnDetailViewController *article = nullptr;
        QTRY_VERIFY((article
            = qobject_cast<KZORLearnDetailViewController *>(tab.navigation->topViewController())));
        QTRY_COMPARE(article->appearance(), kit::ViewController::Appearance::Appeared);
        QCOMPARE(tab.navigation->navigationBar()->title(), row == 0 ? u"无类型"_qs : u"怪类型"_qs);
        // The bar holds the share button alone; the tab bar is hidden.
        QCOMPARE(article->rightBarActions().size(), 1);
        QAbstractButton *share
            = tab.navigation->navigationBar()->buttonForAction(article->shareItem());
        QVERIFY(share && share->isVisible());
        QVERIFY(!tab.tabs->tabBar()->isVisible());
        // No body: neither text nor page, only the background.
        QVERIFY(!article->textView());
        QVERIFY(!article->webView());
        // Looks at direct children only: even an empty body widget would be found here.
        QVERIFY(article->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
        QVERIFY(article->autoFillBackground());
        // The middle pixel shows that the background is really painted, which the flag alone does
        // not prove.
        const QImage seen = article->grab().toImage();
        QCOMPARE(seen.pixelColor(seen.rect().center()),
            article->palette().color(article->backgroundRole()));
    }
}

void TestLearnList::article_text_wholeTextAndSpacing()
{
    BundleFixture bundle;
    const QString content = QStringLiteral("第一段：五笔按字形输入。\n第二段：〔好 86 vbg〕");
    bundle.write(QStringLiteral("Qelvo_learning.plist"),
        learningPlist("<array>" + sectionXml("s", entryXml("文章", "text", content)) + "</array>"));
    LearnTab tab;
    tab.select();
    tab.tap(0, 0);
    KZORLearnDetailViewController *article = nullptr;
    QTRY_VERIFY((article
        = qobject_cast<KZORLearnDetailViewController *>(tab.navigation->topViewController())));
    QTRY_VERIFY(article->textView() && article->textView()->isVisible());
    QTextEdit *text = article->textView();
    // toPlainText() turns the paragraph breaks back into newlines, so the result can be compared
    // with the source text as it is.
    QCOMPARE(text->toPlainText(), content);
    QVERIFY(text->isReadOnly());
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    QCOMPARE(text->document()->defaultFont().pixelSize(), 18); // the desktop is the tablet idiom
    // The newline makes two blocks, and each has to carry the spacing itself. LineDistanceHeight
    // adds its value, 5 pixels here, between the lines instead of fixing their height.
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        QCOMPARE(block.blockFormat().lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
        QCOMPARE(block.blockFormat().lineHeight(), 5.0);
    }
    // Cursor and scroll bar are both at the start, so a freshly opened article begins with its
    // first line.
    QCOMPARE(text->textCursor().position(), 0);
    QCOMPARE(text->verticalScrollBar()->value(), 0);
    QVERIFY(text->geometry() == article->rect());
}

namespace {

// A text article of 80 lines, far more than one screen, shown from the learning tab.
KZORLearnDetailViewController *openLongTextArticle(BundleFixture &bundle, LearnTab &tab)
{
    // The bundle and the tab belong to the caller, because the returned article must outlive this
    // function. Null means that the article did not appear in time, and callers check for it.
    QString content;
    for (int i = 1; i <= 80; ++i)
        content += QStringLiteral("第%1行：一地在要工，上是中国同。\n").arg(i);
    bundle.write(QStringLiteral("Qelvo_learning.plist"),
        learningPlist("<array>" + sectionXml("s", entryXml("长文", "text", content)) + "</array>"));
    tab.select();
    tab.tap(0, 0);
    KZORLearnDetailViewController *article = nullptr;
    // qWaitFor is used here because the QTest macros leave the function with a plain return, which
    // does not compile in one that returns a pointer.
    if (!QTest::qWaitFor([&] {
            article = qobject_cast<KZORLearnDetailViewController *>(
                tab.navigation->topViewController());
            return article && article->textView() && article->textView()->isVisible();
        }))
        return nullptr;
    return article;
}

} // namespace

void TestLearnList::article_text_keysScrollAtOnce_data()
{
    // The key is stored as an int and turned back into Qt::Key when it is sent.
    QTest::addColumn<int>("key");
    QTest::addRow("down") << int(Qt::Key_Down);
    QTest::addRow("page down") << int(Qt::Key_PageDown);
}

void TestLearnList::article_text_keysScrollAtOnce()
{
    // A read-only text has no caret to walk down a screen first: the keys move the text.
    QFETCH(int, key);
    BundleFixture bundle;
    LearnTab tab;
    KZORLearnDetailViewController *article = openLongTextArticle(bundle, tab);
    QVERIFY(article);
    QTextEdit *text = article->textView();
    text->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(text->hasFocus());
    // Starting from the top makes a value above 0 proof that the key has moved the text.
    QCOMPARE(text->verticalScrollBar()->value(), 0);
    QTest::keyClick(text, Qt::Key(key));
    // Not polled, so the text must already have moved when keyClick returns.
    QVERIFY(text->verticalScrollBar()->value() > 0);
}

// The shared picture must hold the part of the article that is scrolled out of sight too.
void TestLearnList::article_text_shareHoldsWholeText()
{
    BundleFixture bundle;
    LearnTab tab;
    KZORLearnDetailViewController *article = openLongTextArticle(bundle, tab);
    QVERIFY(article);
    const int shownHeight = article->textView()->viewport()->height();
    // A precondition: the text is more than three screens high, so a picture of the visible part
    // alone could not pass the height check below.
    QVERIFY(article->textView()->document()->size().height() > 3 * shownHeight);

    QAbstractButton *share = tab.navigation->navigationBar()->buttonForAction(article->shareItem());
    QVERIFY(share);
    QTest::mouseClick(share, Qt::LeftButton);
    auto *sheet = tab.window.findChild<kit::ShareSheet *>();
    QVERIFY(sheet);
    const QImage picture = sheet->picture();
    const qreal ratio = picture.devicePixelRatio();
    // The picture's size is in device pixels and the widgets' sizes are in logical ones. Dividing
    // by the ratio makes them comparable on a high-density screen.
    const QSizeF size = QSizeF(picture.size()) / ratio;
    // Header (the bar), the whole text, then the footer.
    const qreal bar = tab.navigation->navigationBar()->height();
    const qreal whole = article->textView()->document()->size().height();
    // Strictly greater, since the footer adds its height to the bar and the text.
    QVERIFY2(size.height() > bar + whole, qPrintable(QString::number(size.height())));
    QCOMPARE(sheet->suggestedName(), QStringLiteral("长文.png"));
    // The top strip is the navigation bar as shown.
    const QImage barPicture = tab.navigation->navigationBar()->grab().toImage();
    // Each image may have its own pixel ratio, so the same logical point is scaled separately for
    // each of them.
    QCOMPARE(picture.pixelColor(QPoint(4, 4) * ratio),
        barPicture.pixelColor(QPoint(4, 4) * barPicture.devicePixelRatio()));
}

void TestLearnList::article_html_missingPageBlank()
{
    BundleFixture bundle;
    bundle.write(QStringLiteral("Qelvo_learning.plist"),
        learningPlist(
            "<array>" + sectionXml("s", entryXml("网页", "html", "absent.html")) + "</array>"));
    // An unusual colour, so that finding it in the shared picture points to this file and not to a
    // background.
    const QColor icon(12, 200, 90);
    QVERIFY(
        flatPicture(QSize(420, 300), icon).save(bundle.path(QStringLiteral("App-share-Icon.png"))));
    LearnTab tab;
    tab.select();
    tab.tap(0, 0);
    KZORLearnDetailViewController *article = nullptr;
    QTRY_VERIFY((article
        = qobject_cast<KZORLearnDetailViewController *>(tab.navigation->topViewController())));
    QTRY_COMPARE(article->appearance(), kit::ViewController::Appearance::Appeared);
    // A page that is missing gets no web view at all, but the share item is still there.
    QVERIFY(!article->webView());
    QVERIFY(article->shareItem());
    // Sharing it still gives a picture: under the bar, the stand-in body.
    article->sharedPageViewWithItem();
    auto *sheet = tab.window.findChild<kit::ShareSheet *>();
    QVERIFY(sheet);
    const QImage picture = sheet->picture();
    // Twenty logical pixels under the bar, which lies inside the body of the shared picture.
    const int below = tab.navigation->navigationBar()->height() + 20;
    QCOMPARE(picture.pixelColor(QPoint(10, below) * picture.devicePixelRatio()), icon);
}

// Generates main() with a QApplication and runs the slots. The moc file is included below because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestLearnList)
#include "tst_learnlist.moc"
