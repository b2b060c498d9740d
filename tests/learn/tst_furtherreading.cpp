// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/Device.h"
#include "kit/NavigationBar.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "learn/RVAdvancelDetailViewController.h"
#include "learn/RVLearnListParts.h"
#include "rows/TableHeaderView.h"
#include "store/KZORConstants.h"
#include "support/BundleFixture.h"
#include "support/StdoutCapture.h"
#include "support/UrlCatcher.h"

#include <QLabel>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest/QtTest>

#include <memory>

namespace {

// The further-reading screen as the me tab shows it: pushed in a navigation controller.
struct ReadingScreen
{
    kit::Window window;
    RVAdvancelDetailViewController *screen = new RVAdvancelDetailViewController;
    // What the screen wrote to standard output while it was being shown, without Qt Test's lines
    // and with a newline after each one.
    QByteArray printed;

    // Loads and shows the screen at once, so a test has to write its bundle file, and set any
    // idiom override, before constructing this. The capture starts before the screen is put in the
    // window, in order to catch what loading prints.
    ReadingScreen()
    {
        StdoutCapture capture;
        window.setRootViewController(new kit::NavigationController(screen));
        window.resize(420, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Keeps the event loop running until the table is there and visible; the null check comes
        // first because the pointer is also tested while it may not be set yet.
        QTRY_VERIFY(screen->tableView() && screen->tableView()->isVisible());
        // Qt Test's own messages share standard output; only the screen's lines count.
        const QList<QByteArray> lines = capture.text().split('\n');
        // Drops lines that begin with capitals, spaces and a colon, such as "PASS   : ". "JSON is
        // invalid" also begins with capitals but has no colon after them, so it is kept.
        for (const QByteArray &line : lines)
            if (!line.isEmpty()
                && !QRegularExpression(QStringLiteral("^[A-Z]+ +: "))
                        .match(QString::fromUtf8(line))
                        .hasMatch())
                printed += line + '\n';
    }

    QTreeView *table() const { return screen->tableView(); }

    // Each section as "[title/subtitle]" from its header, then its rows as "title|detail".
    QStringList shownRows() const
    {
        QStringList rows;
        const QAbstractItemModel *model = table()->model();
        for (int s = 0; s < model->rowCount(); ++s) {
            const QModelIndex section = model->index(s, 0);
            // The header is a widget set on the section's own index. If there is none, or one of
            // another class, the cast gives null and the row reads "[no header]", which fails the
            // comparison instead of crashing.
            auto *header = qobject_cast<TableHeaderView *>(table()->indexWidget(section));
            rows.append(header ? QStringLiteral("[%1/%2]").arg(
                            header->titleLbl()->text(), header->subtitleLbl()->text())
                               : QStringLiteral("[no header]"));
            for (int r = 0; r < model->rowCount(section); ++r) {
                const QModelIndex row = model->index(r, 0, section);
                rows.append(
                    row.data().toString() + u'|' + row.data(RVLearnList::DetailRole).toString());
            }
        }
        return rows;
    }

    // Scrolls first, because `visualRect` is in viewport coordinates and a click outside the
    // viewport would not reach the row. A failed check leaves only this helper, with the test
    // already marked as failed.
    void tap(int section, int row)
    {
        const QAbstractItemModel *model = table()->model();
        const QModelIndex index = model->index(row, 0, model->index(section, 0));
        table()->scrollTo(index);
        const QRect rect = table()->visualRect(index);
        QVERIFY(table()->viewport()->rect().contains(rect.center()));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

} // namespace

// The tests follow one order: write `MorvexApp.json` into a `BundleFixture`, build a
// `ReadingScreen`, then inspect or click it.
class TestFurtherReading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A program without its web view plugin: pages go to the user's browser.
        QVERIFY(m_noPlugins.isValid());
        qputenv("QELVO_PLUGIN_DIR", QFile::encodeName(m_noPlugins.path()));
    }
    // Runs after every test row, failed ones included, so an idiom set by one row does not reach
    // the next. The override goes first, so that the constants are not reset while it still
    // applies.
    void cleanup()
    {
        kit::Device::resetOverrides();
        resetSharedConstants();
    }

    void badFile_printsAndEmpty_data();
    void badFile_printsAndEmpty();
    void sections_headersAndRows();
    void headerHeight_byIdiom_data();
    void headerHeight_byIdiom();
    void tap_opensWebPagesOnly();

private:
    // An empty folder given as the plugin folder. It is a member because it has to exist for as
    // long as the tests run; a local in `initTestCase` would be deleted at its end.
    QTemporaryDir m_noPlugins;
};

void TestFurtherReading::badFile_printsAndEmpty_data()
{
    // `present` tells a missing file from an empty one, as both have empty `file` bytes. An empty
    // `printed` means that the exact wording is not fixed, not that nothing is printed.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("printed");
    QTest::addRow("absent") << QByteArray() << false << QByteArray("no file\n");
    QTest::addRow("top level object") << QByteArray(R"({"issue_title": "a", "issue_list": []})")
                                      << true << QByteArray("JSON is invalid\nno file\n");
    QTest::addRow("array of strings")
        << QByteArray(R"(["a", "b"])") << true << QByteArray("JSON is invalid\nno file\n");
    // One element of the wrong type makes the whole file invalid; the good section before it is
    // not shown either.
    QTest::addRow("mixed array") << QByteArray(R"([{"issue_title": "a", "issue_list": []}, 3])")
                                 << true << QByteArray("JSON is invalid\nno file\n");
    // A parse error: its own description first, then "no file".
    QTest::addRow("not json") << QByteArray("[{\"issue_title\": ") << true << QByteArray();
    QTest::addRow("empty file") << QByteArray() << true << QByteArray();
}

void TestFurtherReading::badFile_printsAndEmpty()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, present);
    QFETCH(QByteArray, printed);
    BundleFixture bundle;
    if (present)
        bundle.write(QStringLiteral("MorvexApp.json"), file);
    ReadingScreen reading;
    QCOMPARE(reading.shownRows(), QStringList());
    QCOMPARE(reading.screen->dataArray(), QVariantList());
    if (!printed.isEmpty()) {
        QCOMPARE(reading.printed, printed);
    } else {
        // The parser's description is not compared word for word, only the shape of the output.
        // "description\nno file\n" splits into three pieces, the last one empty.
        const QList<QByteArray> lines = reading.printed.split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(!lines[0].isEmpty() && lines[0] != "no file" && lines[0] != "JSON is invalid");
        QCOMPARE(lines[1], QByteArray("no file"));
    }
}

void TestFurtherReading::sections_headersAndRows()
{
    BundleFixture bundle;
    // Besides complete data this holds an unknown key, an entry without author, a section without
    // subtitle and an entry without title; none of them may cause a message or lose a row.
    bundle.write(QStringLiteral("MorvexApp.json"), R"([
        {"issue_title": "五笔", "issue_subtitle": "来历", "other": 1,
         "issue_list": [{"title": "五笔字型输入法", "author": "维基百科", "url": "https://a.example/"},
                        {"title": "无作者", "url": "https://b.example/"}]},
        {"issue_title": "框架", "issue_list": [{"author": "只有作者"}]}
    ])");
    ReadingScreen reading;
    QCOMPARE(reading.printed, QByteArray());
    QCOMPARE(reading.screen->navigationController()->navigationBar()->title(), u"更多学习"_qs);
    QCOMPARE(reading.shownRows(),
        QStringList(
            { "[五笔/来历]", "五笔字型输入法|维基百科", "无作者|", "[框架/]", "|只有作者" }));
    // A missing subtitle is stored as an empty string. An absent key would give an invalid
    // variant, which does not compare equal to this.
    QCOMPARE(reading.screen->dataArray().at(1).toMap().value("subtitle"), QVariant(QString()));
    // The headers fill their strips.
    const QModelIndex section = reading.table()->model()->index(0, 0);
    // Both rectangles are in viewport coordinates, because the view places index widgets inside
    // its viewport.
    QCOMPARE(
        reading.table()->indexWidget(section)->geometry(), reading.table()->visualRect(section));
}

void TestFurtherReading::headerHeight_byIdiom_data()
{
    QTest::addColumn<kit::InterfaceIdiom>("idiom");
    QTest::addColumn<int>("height");
    QTest::addRow("tablet") << kit::InterfaceIdiom::pad << 65;
    QTest::addRow("phone") << kit::InterfaceIdiom::phone << 55;
}

void TestFurtherReading::headerHeight_byIdiom()
{
    QFETCH(kit::InterfaceIdiom, idiom);
    QFETCH(int, height);
    // The override must be in place before the constants are reset, and both before the screen is
    // built, for the header height to follow the idiom.
    kit::Device::setInterfaceIdiomOverride(idiom);
    resetSharedConstants();
    BundleFixture bundle;
    // The second section has no rows, so its header height is checked without any entry below it.
    bundle.write(QStringLiteral("MorvexApp.json"),
        R"([{"issue_title": "a", "issue_list": [{"title": "t"}]},
            {"issue_title": "b", "issue_subtitle": "s", "issue_list": []}])");
    ReadingScreen reading;
    for (int s = 0; s < 2; ++s) {
        const QModelIndex section = reading.table()->model()->index(s, 0);
        QCOMPARE(reading.table()->visualRect(section).height(), height);
        QCOMPARE(reading.table()->indexWidget(section)->height(), height);
    }
}

void TestFurtherReading::tap_opensWebPagesOnly()
{
    BundleFixture bundle;
    // Only the first entry is a web page. The others have a different scheme, no address at all or
    // text that is not a URL, and tapping them must do nothing.
    bundle.write(QStringLiteral("MorvexApp.json"), R"([{"issue_title": "a", "issue_list": [
        {"title": "web", "url": "https://rime.example/wubi"},
        {"title": "mail", "url": "mailto:someone@example.org"},
        {"title": "file", "url": "file:///etc/passwd"},
        {"title": "none"},
        {"title": "junk", "url": "::not a url"}]}])");
    // Has to exist before the first tap, so that the URL ends up in its list.
    UrlCatcher catcher;
    ReadingScreen reading;
    // Without web views in this program the page goes to the user's browser.
    reading.tap(0, 0);
    QCOMPARE(catcher.urls, QList<QUrl> { QUrl(QStringLiteral("https://rime.example/wubi")) });
    for (int row = 1; row < 5; ++row)
        reading.tap(0, row);
    // Still one URL, the one from the first tap, after the four other rows were clicked.
    QCOMPARE(catcher.urls.size(), 1);
    QVERIFY(!reading.screen->presentedViewController());
}

// The screens are widgets, so this needs the full application object and not the GUI-less one.
QTEST_MAIN(TestFurtherReading)
#include "tst_furtherreading.moc"
