// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "kit/NavigationController.h"
#include "kit/ShortcutOverview.h"
#include "kit/TabBarController.h"
#include "kit/Translations.h"
#include "kit/Window.h"
#include "me/KZORMeViewController.h"
#include "me/KZORSettingsRow.h"
#include "search/KZORSearchViewController.h"
#include "store/KZORLinks.h"
#include "store/KZORUserDefaults.h"

#include "support/ShortcutRows.h"
#include "support/UrlCatcher.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Removes the mnemonic marks, so "文件(&F)" is returned as "文件(F)". The text is a copy, and the
// action itself keeps its mark.
QStringList menuTitles(const QMenuBar *bar)
{
    QStringList titles;
    for (const QAction *entry : bar->actions())
        titles.append(entry->text().remove(QLatin1Char('&')));
    return titles;
}

QStringList tabTitles(const kit::TabBarController *tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs->tabBar()->count(); ++i)
        titles.append(tabs->tabBar()->button(i)->text());
    return titles;
}

} // namespace

class TestMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void menuBar_holdsNoEditFormatOrToolbarMenu();
    void search_opensFromKeysAndMenu();
    void help_opensSourceRepositoryPage();
    void overview_opensFromKeysAndMenu_data();
    void overview_opensFromKeysAndMenu();
    void language_changesAtOnceFromMeTab();

private:
    // A member, so that the folder lasts as long as the tests; it is deleted with the object.
    QTemporaryDir m_noPlugins;
    std::unique_ptr<kit::Window> m_window;
};

void TestMenus::initTestCase()
{
    // Has to come before the launch, so that paths taken from QStandardPaths already lead to the
    // test locations and not to the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    qunsetenv("QELVO_CLOUD_DIR");
    // Web pages go to the user's browser (caught below) rather than to the browser plugin.
    QVERIFY(m_noPlugins.isValid());
    qputenv("QELVO_PLUGIN_DIR", QFile::encodeName(m_noPlugins.path()));
    // Lives only until this function returns; the tests rely on what launching leaves behind and
    // call buildMenu without an instance.
    AppDelegate delegate;
    QVERIFY(delegate.applicationDidFinishLaunching());
}

// Runs before each test and each data row, so every one starts with a new window on its first
// screen.
void TestMenus::init()
{
    m_window.reset(MainInterface::makeWindow());
    AppDelegate::buildMenu(m_window.get());
    m_window->show();
    // Qt reports a focus widget only while a window of the application is active, and the tests
    // send their keys to that widget.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// Also runs after a failed test, so a language test that stops halfway in English does not spoil
// the Chinese titles expected later. The window goes first and is not retranslated on its way out.
void TestMenus::cleanup()
{
    m_window.reset();
    KZORUserDefaults::shared().applyLanguage(kit::translations::Choice::chinese);
}

void TestMenus::menuBar_holdsNoEditFormatOrToolbarMenu()
{
    const QStringList titles = menuTitles(m_window->menuBar());
    // The order matters too: other tests reach the file menu as the first entry and the help menu
    // as the last.
    QCOMPARE(titles, QStringList({ "文件(F)", "帮助(H)" }));
    QVERIFY(m_window->menuBar()->isVisible());
    for (const char *absent : { "编辑", "格式", "工具栏", "Edit", "Format", "Toolbar" }) {
        for (const QString &title : titles)
            QVERIFY2(!title.contains(QString::fromUtf8(absent)), qPrintable(title));
    }
}

// Opens the search by Ctrl+F, looks at the overview over it, closes both, then opens the search
// again from the menu on another tab.
void TestMenus::search_opensFromKeysAndMenu()
{
    auto *tabs = qobject_cast<kit::TabBarController *>(m_window->rootViewController());
    QVERIFY(tabs);
    tabs->selectedViewController()->setFocus(Qt::OtherFocusReason);
    // Asked anew for each key, since the focus moves between tab, search and overview. The window
    // takes the key when nothing has the focus.
    const auto keyTarget = [this]() -> QWidget * {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : m_window.get();
    };
    QTest::keyClick(keyTarget(), Qt::Key_F, Qt::ControlModifier);
    // Turns null if the search is destroyed, so the wait after Escape can accept either a deleted
    // or a hidden one.
    QPointer<KZORSearchViewController> search;
    // The lookup is part of the condition and is repeated on each try, since the search may not
    // exist yet right after the key.
    QTRY_VERIFY(
        (search = m_window->findChild<KZORSearchViewController *>()) && search->isVisible());
    QVERIFY(search->is86Word());
    QTRY_VERIFY(search->isAncestorOf(QApplication::focusWidget()));

    // While the search is shown, the overview lists its own commands too.
    QTest::keyClick(keyTarget(), Qt::Key_F1);
    // Looked up once, without waiting: the overview must exist when the key click returns, though
    // it may become visible later.
    auto *overview = m_window->findChild<kit::ShortcutOverview *>();
    QVERIFY(overview);
    QTRY_VERIFY(overview->isVisible());
    const QStringList rows = shortcutOverviewRows(m_window.get());
    for (const char *row : { "Dismiss=Esc", "v86版=Ctrl+8", "v98版=Ctrl+9", "单词或词组=Ctrl+T" })
        QVERIFY2(rows.contains(QString::fromUtf8(row)), qPrintable(rows.join(u' ')));
    // The window has to be active again before Escape is sent, or the key would not reach the
    // search.
    overview->close();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    // Escape closes the search, and the menu item opens a new one from another tab.
    QTRY_VERIFY(search->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(keyTarget(), Qt::Key_Escape);
    QTRY_VERIFY(!search || !search->isVisible());
    QTest::keyClick(keyTarget(), Qt::Key_3, Qt::ControlModifier);
    // Indexes count from 0, so Ctrl+3 selects index 2.
    QCOMPARE(tabs->selectedIndex(), 2);
    QMenu *file = m_window->menuBar()->actions().first()->menu();
    file->actions().first()->trigger();
    QTRY_VERIFY(
        (search = m_window->findChild<KZORSearchViewController *>()) && search->isVisible());
    QVERIFY(search->is86Word());
}

void TestMenus::help_opensSourceRepositoryPage()
{
    // Must exist before the action is triggered, or the address would be opened for real.
    UrlCatcher catcher;
    QMenu *help = m_window->menuBar()->actions().last()->menu();
    QAction *source = help->actions().first();
    QCOMPARE(source->text(), QStringLiteral("Qelvo 源代码"));
    source->trigger();
    QTRY_COMPARE(catcher.urls.size(), 1);
    // Compared with the shared links object, so this checks that the menu uses that address, not
    // what the address is.
    QCOMPARE(catcher.urls.first(), QUrl(KZORLinks::shared().sourceRepositoryAddress));
}

// The empty key sequence marks the row that goes through the menu instead of the keyboard.
void TestMenus::overview_opensFromKeysAndMenu_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addRow("F1") << QKeySequence(Qt::Key_F1);
    QTest::addRow("Ctrl+/") << QKeySequence(Qt::CTRL | Qt::Key_Slash);
    QTest::addRow("menu item") << QKeySequence();
}

void TestMenus::overview_opensFromKeysAndMenu()
{
    QFETCH(QKeySequence, keys);

    auto *tabs = qobject_cast<kit::TabBarController *>(m_window->rootViewController());
    tabs->selectedViewController()->setFocus(Qt::OtherFocusReason);
    // The overview is the last item of the help menu. For the other rows only the first key
    // combination of the sequence is sent.
    if (keys.isEmpty())
        m_window->menuBar()->actions().last()->menu()->actions().last()->trigger();
    else
        QTest::keyClick(QApplication::focusWidget(), keys[0].key(), keys[0].keyboardModifiers());
    auto *overview = m_window->findChild<kit::ShortcutOverview *>();
    QVERIFY(overview);
    QTRY_VERIFY(overview->isVisible());
    const QStringList rows = shortcutOverviewRows(m_window.get());
    for (const char *row :
        { "86版=Ctrl+1", "98版=Ctrl+2", "学习=Ctrl+3", "我的=Ctrl+4", "搜索=Ctrl+F" })
        QVERIFY2(rows.contains(QString::fromUtf8(row)), qPrintable(rows.join(u' ')));
    QVERIFY(!rows.contains(QStringLiteral("返回=Esc")));
    // Four tabs take Ctrl+1 to Ctrl+4, so no row may end in Ctrl+5, whatever its title.
    QVERIFY(std::none_of(rows.begin(), rows.end(),
        [](const QString &row) { return row.endsWith(QStringLiteral("Ctrl+5")); }));
}

void TestMenus::language_changesAtOnceFromMeTab()
{
    auto *tabs = qobject_cast<kit::TabBarController *>(m_window->rootViewController());
    QVERIFY(tabs);
    QTest::mouseClick(tabs->tabBar()->button(3), Qt::LeftButton);
    KZORMeViewController *me = nullptr;
    // Each try looks the screen up again; the order of the conditions keeps a missing screen or
    // row from being used before it exists.
    QTRY_VERIFY_WITH_TIMEOUT((me = m_window->findChild<KZORMeViewController *>()) && me->cell(0, 3)
            && me->cell(0, 3)->isVisible(),
        10000);
    // Opens the language alert from its row and clicks the button with the given name. "中文" is
    // looked up while the interface is English, so the button names must not be translated.
    const auto choose = [me](const QString &language) {
        QTest::mouseClick(me->cell(0, 3), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(me->languageAlert() && me->languageAlert()->isVisible(), 10000);
        QPushButton *button = me->languageAlert()->actionButton(language);
        QVERIFY2(button, qPrintable(language));
        QTest::mouseClick(button, Qt::LeftButton);
    };

    // English, then back: each choice is seen at once, without a restart, and kept.
    struct Expected
    {
        QString choice;
        QStringList tabs;
        QStringList menus;
        QString languageRow;
        QString favouritesRow;
        kit::translations::Choice stored;
    };
    // The test starts in Chinese, so English comes first to make each step a real change.
    const Expected steps[] = {
        { "English", { "Wubi 86", "Wubi 98", "Learn", "Me" }, { "File", "Help" }, "Language",
            "Favourites", kit::translations::Choice::english },
        { "中文", { "86版", "98版", "学习", "我的" }, { "文件(F)", "帮助(H)" }, "语言", "收藏夹",
            kit::translations::Choice::chinese },
    };
    for (const Expected &step : steps) {
        choose(step.choice);
        // Only the tab titles are waited for; the menus are compared straight after and must have
        // changed by then.
        QTRY_COMPARE_WITH_TIMEOUT(tabTitles(tabs), step.tabs, 10000);
        QCOMPARE(menuTitles(m_window->menuBar()), step.menus);
        // The screens retranslate on the LanguageChange event, which Qt posts.
        QTRY_COMPARE_WITH_TIMEOUT(me->cell(0, 3)->text(), step.languageRow, 10000);
        // The row shows the chosen language under the same name as its button.
        QCOMPARE(me->cell(0, 3)->detailText(), step.choice);
        QCOMPARE(me->cell(0, 0)->text(), step.favouritesRow);
        QCOMPARE(KZORUserDefaults::shared().appLanguage(), step.stored);
    }
}

// Needs a full QApplication, since the tests create windows and widgets in this process.
QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
