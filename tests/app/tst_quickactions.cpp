// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/MainInterface.h"
#include "app/QuickActions.h"
#include "browse/KZORVersionHomeViewController.h"
#include "detail/KZORSearchDetailVC.h"
#include "kit/NavigationController.h"
#include "kit/StoreReview.h"
#include "kit/TabBarController.h"
#include "kit/UserDefaults.h"
#include "kit/Window.h"
#include "rows/RVQuestionListView.h"
#include "search/KZORSearchViewController.h"
#include "store/KZORLinks.h"

#include "support/StoreFixture.h"
#include "support/UrlCatcher.h"

#include <QDialog>
#include <QLineEdit>
#include <QtTest/QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
/** Store pages asked for and still waiting to open. */
qsizetype pendingStorePages()
{
    // The waiting pages are counted by the timers parented straight to the application under this
    // one name, so a count of 0 means that no page is scheduled. A timer kept anywhere else would
    // not be seen.
    return qApp
        ->findChildren<QTimer *>(QLatin1String(storePageTimerName), Qt::FindDirectChildrenOnly)
        .size();
}
} // namespace

/** The launcher actions and the program's addresses, performed on the real main window. */
class TestQuickActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();
    void searchAction_opens86SearchOverCurrentTab_data();
    void searchAction_opens86SearchOverCurrentTab();
    void searchAndLove_searchNowStorePageLater();
    void starAction_asksForRating();
    void wordAddress_opensDetailOverCurrentScreen_data();
    void wordAddress_opensDetailOverCurrentScreen();
    void unknown_doesNothingAndSaysSoOnce_data();
    void unknown_doesNothingAndSaysSoOnce();
    void noWindow_showsNothing();

private:
    // Called by each test rather than by init(), since noWindow_showsNothing() has to act before a
    // window exists. A QVERIFY that fails in here returns from build() alone; the calling test
    // still runs on.
    void build();
    /** The search shown on top of the window, or nullptr. */
    KZORSearchViewController *shownSearch() const;

    StoreFixture m_settings;
    std::unique_ptr<kit::Window> m_window;
    // Borrowed from the window's root, not owned: it dangles once cleanup() has reset m_window,
    // until the next build().
    kit::TabBarController *m_tabs = nullptr;
};

void TestQuickActions::init()
{
    // The default version is 98: the launcher's search opens in 86 all the same.
    QVERIFY(StoreFixture::write(m_settings.settingsPath(), R"({"KZORWubiVersionKey": false})"));
    // Has to follow the write above, so that the store is opened on a file that already holds the
    // 98 default.
    KZORUserDefaults::setShared(&m_settings.open());
}

void TestQuickActions::cleanup()
{
    // The window goes first: whatever its screens still read while they are destroyed finds the
    // fixture's store in place, not a null one.
    m_window.reset();
    KZORUserDefaults::setShared(nullptr);
}

void TestQuickActions::build()
{
    m_window.reset(MainInterface::makeWindow());
    m_tabs = qobject_cast<kit::TabBarController *>(m_window->rootViewController());
    QVERIFY(m_tabs);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The stored 98 default selects the second tab once the window shows.
    QTRY_COMPARE(m_tabs->selectedIndex(), 1);
}

// Needs build() first, as m_tabs is used unchecked. The search counts only while it is the top
// screen of the topmost presented navigation controller; with a detail pushed over it the result
// is nullptr.
KZORSearchViewController *TestQuickActions::shownSearch() const
{
    kit::ViewController *top = m_tabs->presentedViewController();
    // The last test ends the walk at a controller that names itself as presented, which would
    // otherwise loop for ever.
    while (top && top->presentedViewController() && top->presentedViewController() != top)
        top = top->presentedViewController();
    auto *navigation = qobject_cast<kit::NavigationController *>(top);
    return navigation ? qobject_cast<KZORSearchViewController *>(navigation->topViewController())
                      : nullptr;
}

void TestQuickActions::searchAction_opens86SearchOverCurrentTab_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addRow("launcher action") << u"Qelvo://search"_s;
    // The action is recognised within surrounding text, while the addresses below are matched
    // without regard to letter case, with or without a closing slash.
    QTest::addRow("action inside a longer type") << u"app.Qelvo://search.item"_s;
    QTest::addRow("address") << u"qelvo://search"_s;
    QTest::addRow("address in capitals") << u"QELVO://Search/"_s;
}

void TestQuickActions::searchAction_opens86SearchOverCurrentTab()
{
    QFETCH(QString, argument);
    build();
    QVERIFY(openLaunchArgument(argument));
    KZORSearchViewController *search = nullptr;
    // Polled, since the search may show only after the call has returned. The inner parentheses
    // mark the assignment as meant.
    QTRY_VERIFY((search = shownSearch()));
    QTRY_COMPARE(search->appearance(), kit::ViewController::Appearance::Appeared);
    QVERIFY(search->is86Word());
    QCOMPARE(search->versionItem()->text(), u"86版"_s);
    QVERIFY(search->presentingViewController());
    // Over the 98 tab, which stays selected underneath.
    QCOMPARE(m_tabs->selectedIndex(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), search->searchBar());

    // One search at a time: a second action brings the open one's field forward.
    search->tableView()->setFocus(Qt::OtherFocusReason);
    // The list has just been given the focus, so the next check passes only if this action really
    // moves it back to the field.
    QVERIFY(performQuickAction(u"Qelvo://search"_s));
    QTRY_COMPARE(QApplication::focusWidget(), search->searchBar());
    QCOMPARE(shownSearch(), search);
    // Counts searches in the whole window, so a second one hidden below the first would be noticed
    // too, which shownSearch() could not tell.
    QCOMPARE(m_window->findChildren<KZORSearchViewController *>().size(), 1);
}

void TestQuickActions::searchAndLove_searchNowStorePageLater()
{
    build();
    UrlCatcher browser;
    QElapsedTimer clock;
    clock.start();
    // Two actions joined by a plus sign in a single argument: both have to be performed.
    QVERIFY(performQuickAction(u"Qelvo://search+Qelvo://love"_s));
    // The search at once; the window keeps answering while the store page waits.
    QVERIFY(shownSearch());
    QCOMPARE(pendingStorePages(), 1);
    QTRY_COMPARE(shownSearch()->appearance(), kit::ViewController::Appearance::Appeared);
    QTRY_COMPARE_WITH_TIMEOUT(browser.urls.size(), 1, 20000);
    // The clock was started before the action, so the measured time includes the full wait. A page
    // opened straight after the search would fail here.
    QVERIFY(clock.elapsed() >= 1500);
    QCOMPARE(browser.urls.first(), QUrl(KZORLinks::shared().storePageAddress));
    QVERIFY(!browser.urls.first().toString().contains(u"write-review"_s));
    // Once only: nothing more is waiting to open.
    QTRY_COMPARE(pendingStorePages(), 0);
    QCOMPARE(browser.urls.size(), 1);
}

void TestQuickActions::starAction_asksForRating()
{
    // No earlier run's prompts count against this one (the prompt shows a few times a year).
    kit::UserDefaults::standard().removeObject(kit::StoreReview::promptDatesKey());
    // Built only after the stored prompt dates are gone, or earlier runs could use up the year's
    // prompts and none would show.
    build();
    UrlCatcher browser;
    QVERIFY(performQuickAction(u"Qelvo://star"_s));
    QDialog *prompt = nullptr;
    QTRY_VERIFY(
        (prompt = m_window->findChild<QDialog *>(u"storeReviewPrompt"_s)) && prompt->isVisible());
    // Over the window, and nothing else happens: no search, no store page.
    QCOMPARE(prompt->parentWidget(), m_window.get());
    QVERIFY(!m_tabs->presentedViewController());
    QCOMPARE(pendingStorePages(), 0);
    QVERIFY(browser.urls.isEmpty());
    prompt->reject();
}

void TestQuickActions::wordAddress_opensDetailOverCurrentScreen_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("overSearch");
    // The word travels as percent-encoded UTF-8, three bytes to each of these characters:
    // %E4%B8%AD is 中, and the six bytes of the next row make 中国.
    QTest::addRow("character") << u"qelvo://word/%E4%B8%AD"_s << u"中"_s << false;
    QTest::addRow("phrase, scheme in capitals")
        << u"QELVO://word/%E4%B8%AD%E5%9B%BD"_s << u"中国"_s << false;
    QTest::addRow("over the search") << u"qelvo://word/%E5%9B%BD"_s << u"国"_s << true;
}

void TestQuickActions::wordAddress_opensDetailOverCurrentScreen()
{
    QFETCH(QString, address);
    QFETCH(QString, word);
    QFETCH(bool, overSearch);
    build();
    kit::NavigationController *expected
        = qobject_cast<kit::NavigationController *>(m_tabs->selectedViewController());
    if (overSearch) {
        presentSearchScreen();
        QTRY_VERIFY(shownSearch());
        QTRY_COMPARE(shownSearch()->appearance(), kit::ViewController::Appearance::Appeared);
        // Fetched before the address is opened: once the detail lies on top of this controller,
        // shownSearch() returns nullptr.
        expected = shownSearch()->navigationController();
    }
    QVERIFY(expected);
    QVERIFY(openLaunchArgument(address));
    KZORSearchDetailVC *detail = nullptr;
    QTRY_VERIFY((detail = qobject_cast<KZORSearchDetailVC *>(expected->topViewController())));
    QTRY_COMPARE(detail->appearance(), kit::ViewController::Appearance::Appeared);
    QCOMPARE(detail->title(), word);
    // 86 although the stored default is 98, as with the launcher's search.
    QVERIFY(detail->is86Word());
    // Guards the dereferences below: a failed QVERIFY leaves the test before an empty optional is
    // read.
    QVERIFY(detail->questionModle().has_value());
    QCOMPARE(detail->questionModle()->word(), word);
    QVERIFY(detail->questionModle()->hasCodes());
    QVERIFY(!expected->isNavigationBarHidden());
}

void TestQuickActions::unknown_doesNothingAndSaysSoOnce_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("line");
    QTest::addRow("other action") << u"Qelvo://share"_s << u"Qelvo://share"_s;
    // Launcher actions keep their exact letter case, unlike the addresses, so a small q makes this
    // one unknown.
    QTest::addRow("action in other letter case") << u"qelvo://love"_s << u"qelvo://love"_s;
    QTest::addRow("web page") << u"https://qelvo.app/"_s << u"https://qelvo.app/"_s;
    QTest::addRow("word without a word") << u"qelvo://word/"_s << u"qelvo://word/"_s;
    QTest::addRow("search with more") << u"qelvo://search/x"_s << u"qelvo://search/x"_s;
    // U+0007 and U+001B each become a question mark in the warning, and the printable [2J stays.
    QTest::addRow("control characters") << u"qelvo://\u0007\u001b[2J"_s << u"qelvo://??[2J"_s;
    QTest::addRow("very long word")
        << (u"qelvo://word/"_s + QString(300, u'a')) << (u"qelvo://word/"_s + QString(187, u'a'));
}

void TestQuickActions::unknown_doesNothingAndSaysSoOnce()
{
    QFETCH(QString, argument);
    QFETCH(QString, line);
    build();
    UrlCatcher browser;
    kit::ViewController *tabTop
        = qobject_cast<kit::NavigationController *>(m_tabs->selectedViewController())
              ->topViewController();
    // The expected warning must arrive or the test fails, and it is exempt from the next line,
    // which fails on any other. Together they prove exactly one warning. Both come after build(),
    // so its messages do not count.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(u"qelvo: cannot open \"%1\""_s.arg(line)));
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    QVERIFY(!openLaunchArgument(argument));
    // Gives anything queued by the refused argument its chance to run before the checks that
    // nothing happened.
    QCoreApplication::processEvents();
    QCOMPARE(pendingStorePages(), 0);
    QVERIFY(!m_tabs->presentedViewController());
    QCOMPARE(qobject_cast<kit::NavigationController *>(m_tabs->selectedViewController())
                 ->topViewController(),
        tabTop);
    QVERIFY(browser.urls.isEmpty());
}

void TestQuickActions::noWindow_showsNothing()
{
    // Before the window exists there is nothing to show a search over.
    presentSearchScreen();
    // True because the action is known, even with no window to show it over. It is not kept for
    // later either: the window built next opens without a search.
    QVERIFY(performQuickAction(u"Qelvo://search"_s));
    build();
    QCoreApplication::processEvents();
    QCOMPARE(pendingStorePages(), 0);
    QVERIFY(!m_tabs->presentedViewController());
}

QTEST_MAIN(TestQuickActions)
#include "tst_quickactions.moc"
