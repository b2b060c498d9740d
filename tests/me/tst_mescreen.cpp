// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/AppScreens.h"
#include "favorites/KZORFavoritesListVC.h"
#include "kit/AlertController.h"
#include "kit/Contrast.h"
#include "kit/Device.h"
#include "kit/MailComposer.h"
#include "kit/NavigationController.h"
#include "kit/ShareSheet.h"
#include "kit/StoreReview.h"
#include "kit/TabBarController.h"
#include "kit/UserDefaults.h"
#include "kit/Window.h"
#include "learn/RVAdvancelDetailViewController.h"
#include "me/KZORAboutAppViewController.h"
#include "me/KZORAppearanceVC.h"
#include "me/KZORMeViewController.h"
#include "me/KZORSettingsRow.h"
#include "services/RVCommonAPI.h"
#include "store/KZORConstants.h"
#include "store/KZORInterfaceStyle.h"
#include "store/KZORLinks.h"
#include "store/KZORUserDefaults.h"

#include "detail/FavoritesFixture.h"
#include "detail/WordFixture.h"
#include "support/InkRows.h"
#include "support/MailProgram.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrlQuery>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Takes the addresses the program hands to the system, by scheme.
class Opened : public QObject
{
    Q_OBJECT
public:
    // Routes three address schemes to this object, so an address the program opens lands in `urls`
    // and no mail program or browser starts. Qt finds the slot by the name in the string, so
    // `open` must stay a slot of that name and take a QUrl. Create the object before the tap that
    // opens something.
    Opened()
    {
        for (const char *scheme : { "mailto", "http", "https" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // The handlers belong to the whole process, not to this object. They are withdrawn here so
    // that no later address is delivered to an object that is gone.
    ~Opened() override
    {
        for (const char *scheme : { "mailto", "http", "https" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // Addresses in the order they were opened. Tests check the size as well as the content, so an
    // address opened twice shows up.
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

// The system's model name file, holding `dmi` (nothing: no file at all), read in place of the
// machine's own while it lives.
class ModelNameFile
{
public:
    // Writes `dmi` to a fresh folder and points the model name lookup at it. An empty array writes
    // nothing, so the path names a file that does not exist, while "\n" does make a file, holding
    // just a line break. machineIdentifier_data relies on that difference for its "unreadable" and
    // "empty" rows.
    explicit ModelNameFile(const QByteArray &dmi)
    {
        const QString path = m_dir.filePath(QStringLiteral("product_name"));
        if (!dmi.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file closes at the end of this block, so its bytes are on disk before the path
            // is handed over.
            file.write(dmi);
        }
        RVCommonAPI::setModelNamePath(path);
    }
    // Goes back to the fixed missing path that initTestCase and cleanup also set, not to whatever
    // path was in force before. Two of these objects alive at once would therefore not nest.
    ~ModelNameFile() { RVCommonAPI::setModelNamePath(QStringLiteral("/nonexistent/product_name")); }

private:
    // Removed with the object, after the destructor's body has already pointed the lookup
    // elsewhere.
    QTemporaryDir m_dir;
};

// The me tab in a window, as the program shows it: beside another tab, under its navigation bar.
struct Shown
{
    kit::Window window;
    kit::TabBarController *tabs;
    kit::NavigationController *navigation;
    KZORMeViewController *me;

    // Builds the two tabs, shows the window and waits until the me screen has appeared. Tests put
    // stored values, favourites and the date override in place before they create this, so that
    // the screens are built from them.
    Shown()
    {
        tabs = new kit::TabBarController;
        auto *other = new kit::ViewController;
        other->setTitle(QStringLiteral("学习"));
        me = new KZORMeViewController;
        me->setTitle(QStringLiteral("我的"));
        navigation = new kit::NavigationController(me);
        navigation->setTabBarItem(QStringLiteral("我的"));
        tabs->setViewControllers({ new kit::NavigationController(other), navigation });
        window.setRootViewController(tabs);
        window.resize(900, 1100);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Index 1 is the me tab in the list given to setViewControllers; index 0 is the plain tab
        // beside it. versionAlert uses the same two numbers to leave the tab and come back.
        tabs->setSelectedIndex(1);
        QTRY_COMPARE(me->appearance(), kit::ViewController::Appearance::Appeared);
    }

    // Null for a section or row that does not exist, which rows() checks on purpose and tap()
    // guards against.
    KZORSettingsRow *row(int section, int row) const { return me->cell(section, row); }
    /** Taps a row where it shows, after making sure it shows. */
    void tap(int section, int index) const
    {
        KZORSettingsRow *cell = row(section, index);
        QVERIFY(cell);
        // The click below is sent straight to the cell, wherever it lies, so a row scrolled out of
        // sight would react too. Scrolling first and then requiring the whole row to lie inside
        // the viewport keeps the tap to what a user could do.
        me->tableView()->ensureWidgetVisible(cell);
        const QRect shown(cell->mapTo(me->tableView()->viewport(), QPoint()), cell->size());
        QVERIFY(me->tableView()->viewport()->rect().contains(shown));
        // Without a position the click lands on the middle of the row.
        QTest::mouseClick(cell, Qt::LeftButton);
    }
    // Waits until the top screen is a `Screen` and has appeared. Null when no such screen comes in
    // time, so a caller that may see that checks the result. With kit::ViewController as `Screen`
    // the me screen itself matches at once; pushes() therefore first waits for the top screen to
    // change.
    template <typename Screen> Screen *pushed() const
    {
        Screen *top = nullptr;
        // The QTRY macros leave the enclosing function with a plain `return;`, which a function
        // that returns a pointer cannot contain. Inside the lambda they end just the lambda, and
        // `top` is returned as it stands.
        [&] {
            // The assignment is part of the condition, so each retry looks at the current top
            // screen anew. The second pair of parentheses keeps the commas and the assignment
            // together for the macro.
            QTRY_VERIFY((top = qobject_cast<Screen *>(navigation->topViewController())));
            QTRY_COMPARE(top->appearance(), kit::ViewController::Appearance::Appeared);
        }();
        return top;
    }
    // Pops in code rather than through the bar's back button, and returns once the me screen has
    // appeared again, so that a caller may read its rows straight away.
    void goBack() const
    {
        navigation->popViewController(false);
        QTRY_COMPARE(me->appearance(), kit::ViewController::Appearance::Appeared);
    }
};

// Waits for an alert to become the active modal widget and returns it, or null when none comes in
// time. The lambda serves the same end as in Shown::pushed.
kit::AlertController *shownAlert()
{
    kit::AlertController *alert = nullptr;
    [&] {
        // Another kind of modal widget casts to null, so the wait goes on until an alert is the
        // active one.
        QTRY_VERIFY(
            (alert = qobject_cast<kit::AlertController *>(QApplication::activeModalWidget())));
        QTRY_VERIFY(alert->isVisible());
    }();
    return alert;
}

// Titles in the order the alert lists its buttons. Callers compare the whole list, so an extra,
// missing or moved button fails.
QStringList buttonTitles(const kit::AlertController *alert)
{
    QStringList titles;
    for (const QPushButton *button : alert->actionButtons())
        titles.append(button->text());
    return titles;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in `_data` fills the table for the slot
// it is named after, which then runs once for each row. initTestCase runs once before them, and
// cleanup after each run, so the process-wide overrides that one test sets do not reach the next.
class TestMeScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void rows_data();
    void rows();
    void versionAlert_data();
    void versionAlert();
    void pushes_data();
    void pushes();
    void appearance_data();
    void appearance();
    void appearance_choicesAreRadioButtons_data();
    void appearance_choicesAreRadioButtons();
    void about_data();
    void about();
    void feedbackMail();
    void feedbackMail_withoutMailProgram_data();
    void feedbackMail_withoutMailProgram();
    void feedbackMail_windowAnswersWhileAsking();
    void feedbackMail_queryThatHangsCountsAsNone();
    void feedbackMail_deviceLine_data();
    void feedbackMail_deviceLine();
    void mailtoAddress_encodesEveryPart();
    void systemVersionText_data();
    void systemVersionText();
    void modelName_data();
    void modelName();
    void machineIdentifier_data();
    void machineIdentifier();
    void shareRow_offersPictureAndText();
    void linkRows_data();
    void linkRows();
    void furtherReadingRow();
    void dragScrollsWithoutChoosing();
    void ratingRow_asksForARatingInPlace();
    void dialogs_edgeSeenOverThePage_data();
    void dialogs_edgeSeenOverThePage();
    void rows_textDrawnAtItsSizeInPixels_data();
    void rows_textDrawnAtItsSizeInPixels();

private:
    // Made in initTestCase and kept for all the tests; each test that shows the window adds its
    // own FavoritesFixture for the stored values.
    std::unique_ptr<WordFixture> m_fixture;
};

void TestMeScreen::initTestCase()
{
    AppScreens::install();
    // No web view plugin: pages go to the user's browser, where the test catches them.
    qputenv("QELVO_PLUGIN_DIR", QFile::encodeName(QDir::tempPath() + "/qelvo-no-plugins"));
    // The character 好 has a code in both versions; it is the one pushes() stores as a favourite.
    m_fixture = std::make_unique<WordFixture>(R"({"86": {"好": ["vb"]}, "98": {"好": ["vbt"]}})");
    QFile::copy(QStringLiteral(QELVO_RESOURCE_DIR "/App-share-Icon.png"),
        m_fixture->bundle().path(QStringLiteral("App-share-Icon.png")));
    // Not the machine running the tests: its DMI name would stand in for every identifier.
    RVCommonAPI::setModelNamePath(QStringLiteral("/nonexistent/product_name"));
}

// Runs after every data row, a failed one included, so tests need not undo their overrides
// themselves. The shared constants are reset after the device overrides are gone, just as the
// tests reset them after setting an override: in the other order they could be read again from the
// old values.
void TestMeScreen::cleanup()
{
    kit::Device::resetOverrides();
    resetSharedConstants();
    KZORAboutAppViewController::setCurrentDateOverride(std::nullopt);
    // An empty function takes the place of the reader that the appearance tests install, which
    // captures nothing but would go on reporting a dark desktop.
    KZORInterfaceStyle::setSystemPaletteReader({});
    KZORInterfaceStyle::apply(KZORAppearance::lightStyle);
    RVCommonAPI::setModelNamePath(QStringLiteral("/nonexistent/product_name"));
}

// `stored` is a JSON object whose keys and values are put into the preferences as they are; the
// list holds the expected detail texts of the first section. The rows cover values that are
// absent, known, of the wrong type and unknown.
void TestMeScreen::rows_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("section0Details");

    // With nothing stored the version reads 86, and appearance and language follow the system.
    QTest::addRow("nothing stored")
        << "{}" << QStringList { "收藏的字", "86版", "跟随系统", "跟随系统" };
    // The version is stored as a boolean: false is 98, true is 86, as versionAlert_data also
    // expects.
    QTest::addRow("98, dark")
        << R"({"KZORWubiVersionKey": false, "KZORAppAppearanceKey": "DarkStyle"})"
        << QStringList { "收藏的字", "98版", "深色主题", "跟随系统" };
    QTest::addRow("light, version of another type")
        << R"({"KZORWubiVersionKey": "98", "KZORAppAppearanceKey": "LightStyle"})"
        << QStringList { "收藏的字", "86版", "浅色主题", "跟随系统" };
    // The stored words are matched with their case: "darkstyle" is not "DarkStyle" and falls back
    // to following the system. The lower-case "english" further down does the same for the
    // language.
    QTest::addRow("unknown appearance")
        << R"({"KZORAppAppearanceKey": "darkstyle"})"
        << QStringList { "收藏的字", "86版", "跟随系统", "跟随系统" };
    // Each language goes by its own name.
    QTest::addRow("English chosen") << R"({"KZORAppLanguageKey": "English"})"
                                    << QStringList { "收藏的字", "86版", "跟随系统", "English" };
    QTest::addRow("Chinese chosen") << R"({"KZORAppLanguageKey": "Chinese"})"
                                    << QStringList { "收藏的字", "86版", "跟随系统", "中文" };
    QTest::addRow("unknown language") << R"({"KZORAppLanguageKey": "english"})"
                                      << QStringList { "收藏的字", "86版", "跟随系统", "跟随系统" };
}

// Compares the whole list, row by row, with the expected titles and details. The other two
// sections do not depend on the stored values, so their details are written out here.
void TestMeScreen::rows()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, section0Details);
    FavoritesFixture favorites;
    const QJsonObject values = QJsonDocument::fromJson(stored.toUtf8()).object();
    // Each value keeps its JSON type on the way in, so the string "98" arrives as a string and not
    // as a boolean. This has to happen before the window is built.
    for (auto it = values.begin(); it != values.end(); ++it)
        favorites.defaults.setObject(it.value().toVariant(), it.key());
    Shown shown;

    const QList<QStringList> titles {
        { "收藏夹", "五笔版本", "主题外观", "语言" },
        { "应用内评分", "网站评价", "分享给朋友" },
        { "意见反馈", "邮件联系", "隐私条款", "开源地址", "更多关注", "更多学习", "关于应用" },
    };
    const QList<QStringList> details {
        section0Details,
        { "欢迎给Qelvo打评分！", "欢迎给Qelvo写评论!", "与身边的好友一起学习！" },
        { "欢迎到网站提需求或bug问题", "如有问题欢迎来信", "用户使用服务协议",
            "现已开源代码，欢迎关注", "欢迎访问作者博客", "更多开发者内容推荐", "Qelvo" },
    };
    QCOMPARE(shown.me->numberOfSections(), 3);
    for (int section = 0; section < 3; ++section) {
        // Checked before the inner loop, so a row added to the screen without a title here fails
        // instead of going unnoticed.
        QCOMPARE(shown.me->numberOfRows(section), titles.at(section).size());
        for (int row = 0; row < titles.at(section).size(); ++row) {
            const KZORSettingsRow *cell = shown.row(section, row);
            QVERIFY(cell && cell->isVisible());
            QCOMPARE(cell->text(), titles.at(section).at(row));
            QCOMPARE(cell->detailText(), details.at(section).at(row));
            QCOMPARE(cell->accessoryType(), KZORSettingsRow::Accessory::DisclosureIndicator);
        }
    }
    // One past the end in each direction: the sections are 0 to 2, and the first section's rows
    // are 0 to 3.
    QVERIFY(!shown.row(3, 0));
    QVERIFY(!shown.row(0, 4));
}

// `stored` is what the preferences hold afterwards. An invalid QVariant stands for nothing stored,
// which is what leaving the alert without a choice must give.
void TestMeScreen::versionAlert_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QVariant>("stored");
    QTest::addRow("98版") << "98版"
                          << "98版" << QVariant(false);
    // The subtitle is the same as after cancelling; what tells the two apart is the value true in
    // the preferences.
    QTest::addRow("86版") << "86版"
                          << "86版" << QVariant(true);
    QTest::addRow("取消") << "取消"
                          << "86版" << QVariant();
    QTest::addRow("Escape") << "escape"
                            << "86版" << QVariant();
}

// Opens the version alert from its row, answers it as the data row says, and checks the subtitle
// and the stored value.
void TestMeScreen::versionAlert()
{
    QFETCH(QString, choice);
    QFETCH(QString, subtitle);
    QFETCH(QVariant, stored);
    FavoritesFixture favorites;
    Shown shown;
    shown.tap(0, 1);
    kit::AlertController *alert = shownAlert();
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("选择五笔版本"));
    QCOMPARE(alert->message(),
        QStringLiteral("选择五笔版本，用于App显示默认的版本，以便更好的用户体验。"));
    QCOMPARE(buttonTitles(alert), (QStringList { "86版", "98版", "取消" }));
    // The alert may be deleted once it closes, so it is watched through a QPointer. The wait below
    // accepts either outcome, deleted or just hidden.
    QPointer<kit::AlertController> watched = alert;
    // "escape" is this test's own word for the key, not the title of a button; other choices are
    // looked up by title.
    if (choice == "escape")
        QTest::keyClick(alert, Qt::Key_Escape);
    else
        QTest::mouseClick(alert->actionButton(choice), Qt::LeftButton);
    QTRY_VERIFY(!watched || !watched->isVisible());
    // At once, and again after leaving the tab and coming back.
    QCOMPARE(shown.row(0, 1)->detailText(), subtitle);
    QCOMPARE(favorites.defaults.object(KZORUserDefaults::wubiVersionKey()), stored);
    shown.tabs->setSelectedIndex(0);
    shown.tabs->setSelectedIndex(1);
    QTRY_COMPARE(shown.me->appearance(), kit::ViewController::Appearance::Appeared);
    QCOMPARE(shown.row(0, 1)->detailText(), subtitle);
    // The alert is gone and the list answers again.
    QVERIFY(!QApplication::activeModalWidget());
}

// The number in the favourites title is the count of stored characters, one here because pushes()
// saves just 好.
void TestMeScreen::pushes_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    QTest::addRow("favourites") << 0 << 0 << "KZORFavoritesListVC"
                                << "收藏夹(1)";
    QTest::addRow("appearance") << 0 << 2 << "KZORAppearanceVC"
                                << "设置主题";
    QTest::addRow("about") << 2 << 6 << "KZORAboutAppViewController"
                           << "关于Qelvo";
}

void TestMeScreen::pushes()
{
    QFETCH(int, section);
    QFETCH(int, row);
    QFETCH(QString, screen);
    QFETCH(QString, title);
    FavoritesFixture favorites;
    // Saved before the window is built, so the favourites screen has one entry to count.
    favorites.store.saveFavorites({ "好" });
    Shown shown;
    QVERIFY(shown.tabs->tabBar()->isVisible());
    shown.tap(section, row);
    // pushed<kit::ViewController>() accepts any screen, the me screen too. Without this wait it
    // could return before the push.
    QTRY_VERIFY(shown.navigation->topViewController() != shown.me);
    kit::ViewController *top = shown.pushed<kit::ViewController>();
    // The class name must be exact; a cast would also let a subclass through.
    QCOMPARE(top->metaObject()->className(), screen.toLatin1());
    QCOMPARE(top->title(), title);
    QVERIFY(top->hidesBottomBarWhenPushed());
    // The tab bar goes away while the pushed screen is up and has to return after goBack(), so
    // both directions are waited for.
    QTRY_VERIFY(!shown.tabs->tabBar()->isVisible());
    shown.goBack();
    QTRY_VERIFY(shown.tabs->tabBar()->isVisible());
}

// `choice` is the row on the appearance screen: 0 follows the system, 1 is light, 2 is dark.
// Following the system expects dark because the test installs a dark system palette.
void TestMeScreen::appearance_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("subtitle");
    QTest::addRow("深色主题") << 2 << "DarkStyle" << true << "深色主题";
    QTest::addRow("浅色主题") << 1 << "LightStyle" << false << "浅色主题";
    QTest::addRow("跟随系统, a dark desktop") << 0 << "FollowSystem" << true << "跟随系统";
}

// Chooses an appearance with the mouse and checks the mark, the stored word, the palettes and,
// back on the me screen, the subtitle.
void TestMeScreen::appearance()
{
    QFETCH(int, choice);
    QFETCH(QString, stored);
    QFETCH(bool, dark);
    QFETCH(QString, subtitle);
    FavoritesFixture favorites;
    KZORInterfaceStyle::setSystemPaletteReader([] { return KZORInterfaceStyle::darkPalette(); });
    Shown shown;
    // The window is still light under a dark desktop, so in the two dark rows the change seen
    // below comes from the tap.
    QVERIFY(!KZORInterfaceStyle::isDark(shown.window.palette()));
    shown.tap(0, 2);
    auto *screen = shown.pushed<KZORAppearanceVC>();
    QCOMPARE(screen->language(), (QStringList { "跟随系统", "浅色主题", "深色主题" }));
    // Returns all the marked rows rather than the first, so that no mark, or two marks, fails the
    // comparison as well as a wrong one.
    const auto checked = [screen] {
        QList<int> rows;
        for (int row = 0; row < 3; ++row) {
            if (screen->cell(row)->accessoryType() == KZORSettingsRow::Accessory::Checkmark)
                rows.append(row);
        }
        return rows;
    };
    QCOMPARE(checked(), QList<int> { 0 }); // nothing stored: follow the system

    QTest::mouseClick(screen->cell(choice), Qt::LeftButton);
    QCOMPARE(checked(), QList<int> { choice });
    QCOMPARE(favorites.defaults.string(KZORUserDefaults::appAppearanceKey()), stored);
    // The whole window, the screen shown in it included, at once.
    QCOMPARE(KZORInterfaceStyle::isDark(shown.window.palette()), dark);
    QCOMPARE(KZORInterfaceStyle::isDark(screen->palette()), dark);
    // Choosing the checked row again stores it again.
    favorites.defaults.setObject({}, KZORUserDefaults::appAppearanceKey());
    // The key was emptied just before, so a screen that skipped a tap on the row already marked
    // would leave it empty and fail the next check.
    QTest::mouseClick(screen->cell(choice), Qt::LeftButton);
    QCOMPARE(favorites.defaults.string(KZORUserDefaults::appAppearanceKey()), stored);

    shown.goBack();
    QCOMPARE(shown.row(0, 2)->detailText(), subtitle);
}

void TestMeScreen::appearance_choicesAreRadioButtons_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("dark");
    QTest::addRow("深色主题") << 2 << true;
    QTest::addRow("浅色主题") << 1 << false;
    QTest::addRow("跟随系统, a dark desktop") << 0 << true;
}

// A screen reader hears the three choices as radio buttons, the chosen one checked, and its
// press on one is a tap: the window takes it at once and the check moves.
void TestMeScreen::appearance_choicesAreRadioButtons()
{
    // The same choices as in appearance(), made through the accessibility interface instead of the
    // mouse.
    QFETCH(int, choice);
    QFETCH(bool, dark);
    FavoritesFixture favorites;
    KZORInterfaceStyle::setSystemPaletteReader([] { return KZORInterfaceStyle::darkPalette(); });
    Shown shown;
    // Light to start with, so that every choice but the light one changes the window.
    KZORInterfaceStyle::applyAppearance(KZORUserDefaults::shared(), KZORAppearance::lightStyle);
    shown.tap(0, 2);
    auto *screen = shown.pushed<KZORAppearanceVC>();
    // Gives { -1 } as soon as a row is not a checkable radio button. That is no row number, so
    // every comparison below then fails, whatever choice it expects.
    const auto checked = [screen] {
        QList<int> rows;
        for (int row = 0; row < 3; ++row) {
            QAccessibleInterface *choice = QAccessible::queryAccessibleInterface(screen->cell(row));
            if (choice->role() != QAccessible::RadioButton || !choice->state().checkable)
                return QList<int> { -1 };
            if (choice->state().checked)
                rows.append(row);
        }
        return rows;
    };
    // Light was applied before the screen opened, so row 1 starts out checked.
    QCOMPARE(checked(), QList<int> { 1 });
    QAccessibleInterface *option = QAccessible::queryAccessibleInterface(screen->cell(choice));
    QCOMPARE(option->text(QAccessible::Name), screen->language().at(choice));

    // Null for an element that offers no actions, hence the check before it is used.
    QAccessibleActionInterface *actions = option->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(checked(), QList<int> { choice });
    QCOMPARE(KZORInterfaceStyle::isDark(shown.window.palette()), dark);
    // The row number is cast straight to the enumeration, so the enumerators must keep the order
    // of the rows: follow the system, light, dark.
    QCOMPARE(KZORUserDefaults::shared().appAppearance(), KZORAppearance(choice));
}

// In the first year the range is still written with both ends, 2026-2026, and is not shortened to
// a single year. The second date is a 1 January, the first day on which the new year must show.
void TestMeScreen::about_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("rights");
    QTest::addRow("the first year") << QDate(2026, 12, 21) << "Copyright © 2026-2026 Qelvo";
    QTest::addRow("a later year") << QDate(2031, 1, 1) << "Copyright © 2026-2031 Qelvo";
}

void TestMeScreen::about()
{
    QFETCH(QDate, today);
    QFETCH(QString, rights);
    FavoritesFixture favorites;
    KZORAboutAppViewController::setCurrentDateOverride(today);
    Shown shown;
    shown.tap(2, 6);
    auto *about = shown.pushed<KZORAboutAppViewController>();
    QCOMPARE(about->title(), QStringLiteral("关于Qelvo"));
#ifdef Q_OS_LINUX
    QCOMPARE(about->appNameLbl()->text(), QStringLiteral("Qelvo for Linux"));
#endif
    QCOMPARE(about->versionLbl()->text(), QStringLiteral("v") + RVCommonAPI::appVersion());
    // Three groups of digits with dots between them and nothing around them, so a suffix or a
    // missing part fails.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                .match(RVCommonAPI::appVersion())
                .hasMatch());
    QCOMPARE(about->contentLbl()->text(), RVCommonAPI::appIntroText());
    // Sizes are pixels, as on every screen of the program, and the fine print stays legible.
    QCOMPARE(about->contentLbl()->font().pixelSize(), 25);
    // The introduction keeps its line breaks: a paragraph, an empty line, two numbered points.
    const QStringList lines = about->contentLbl()->text().split(u'\n');
    // Splitting at the line breaks gives the paragraph, one empty string for the blank line, and
    // the two points, which therefore sit at 2 and 3.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.at(2).startsWith(QStringLiteral("1、")));
    QVERIFY(lines.at(3).startsWith(QStringLiteral("2、")));
    QCOMPARE(about->copylightLbl()->text(), rights);
    QCOMPARE(about->logoImgView()->width(), 96);
    QVERIFY(qAbs(about->logoCornerRadius() - 27.43) < 0.01);
    // The icon is there, with its corners cut away.
    const QImage logo = about->logoImgView()->pixmap().toImage();
    QVERIFY(!logo.isNull());
    // With a radius of 27.43 the corner's circle is centred about 27 pixels in from both sides.
    // The point (1, 1) lies roughly 37 away from that centre, outside the rounded shape, so it has
    // to be fully transparent.
    QCOMPARE(qAlpha(logo.pixel(1, 1)), 0);
    QVERIFY(qAlpha(logo.pixel(logo.width() / 2, logo.height() / 2)) > 0);
    const QString credits = about->creditsLbl()->text();
    // The list mixes Latin and Chinese text, so the parts are read as UTF-8. The part itself is
    // the failure message, which tells which credit is absent.
    for (const char *part : { "wubi86", "LGPL-3.0", "wubi98", "公有领域", "Unihan",
             "Unicode License", "hanzi-writer-data", "Make Me a Hanzi", "Arphic Public License" })
        QVERIFY2(credits.contains(QString::fromUtf8(part)), part);
    for (QLabel *label : { about->appNameLbl(), about->versionLbl(), about->contentLbl(),
             about->copylightLbl(), about->creditsLbl() }) {
        QVERIFY(label->isVisible());
        QVERIFY2(label->font().pixelSize() >= 13, qPrintable(label->objectName()));
        // Measures the label's text colour against the about screen's background, both taken from
        // palettes, not from drawn pixels. The limit of 4.5 is the WCAG minimum for text of normal
        // size.
        const double contrast = kit::contrastRatio(label->palette().color(label->foregroundRole()),
            about->palette().color(about->backgroundRole()));
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
    }
}

// Follows a tap on the mail row to the finished mailto address and compares its recipients,
// subject and body with the expected text.
void TestMeScreen::feedbackMail()
{
    FavoritesFixture favorites;
    kit::Device::setSystemVersionOverride(QStringLiteral("13.4.1"));
    kit::Device::setMachineIdentifierOverride(QStringLiteral("iPhone12,8"));
    // The shared constants may already hold the real system version, so they are reset after the
    // overrides are set. systemVersionText() keeps the same order.
    resetSharedConstants();
    MailProgram mail("thunderbird.desktop");
    Opened opened;
    Shown shown;
    shown.tap(2, 1);
    // The address arrives after the tap has returned, because the search for a mail program runs
    // in the background.
    QTRY_COMPARE(opened.urls.size(), 1);
    const QUrl url = opened.urls.first();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    // In a mailto address the recipients form the path, joined by commas without spaces. The alert
    // in feedbackMail_withoutMailProgram writes them with a comma and a space instead.
    QCOMPARE(url.path(), KZORLinks::shared().feedbackRecipients.join(u','));
    const QUrlQuery query(url);
    // Full decoding turns %0D%0A and the other percent codes back into characters; by default some
    // of them would stay encoded and the comparison with plain text would fail.
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
        QStringLiteral("Qelvo Feedback"));
    const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    // The overrides show up in reduced form: 13.4.1 is written 13.4, and iPhone12,8 becomes the
    // name it has in the model table.
    const QString expected = QStringLiteral("欢迎来信，写下你的问题吧\r\n\r\n\r\n\r\n")
        + QString(23, QChar(0x2014)) + QStringLiteral("\r\n 当前Qelvo版本：")
        + RVCommonAPI::appVersion()
        + QStringLiteral("， 系统版本：13.4， 设备信息：iPhone SE 2nd Gen");
    QCOMPARE(body, expected);
    // Four line breaks follow the greeting and one follows the dashes. Five breaks make six parts:
    // greeting, three empty lines, dashes, version line.
    QCOMPARE(body.split(QStringLiteral("\r\n")).size(), 6);
    QVERIFY(!QApplication::activeModalWidget());
}

// Four ways to have no mail program: an empty answer, a proper answer with a failing exit code, an
// answer that does not end in .desktop, and a query command that does not exist.
void TestMeScreen::feedbackMail_withoutMailProgram_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("missing");
    QTest::addRow("no default") << QByteArray() << 0 << false;
    QTest::addRow("query fails") << QByteArray("thunderbird.desktop") << 1 << false;
    QTest::addRow("not a desktop file") << QByteArray("thunderbird") << 0 << false;
    QTest::addRow("no xdg-mime at all") << QByteArray() << 0 << true;
}

void TestMeScreen::feedbackMail_withoutMailProgram()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, exitCode);
    QFETCH(bool, missing);
    FavoritesFixture favorites;
    MailProgram mail(answer, exitCode);
    // Set after MailProgram is created, so that this path is the one in force when the row is
    // tapped.
    if (missing)
        kit::MailComposer::setHandlerQuery(QStringLiteral("/nonexistent/xdg-mime"));
    Opened opened;
    Shown shown;
    shown.tap(2, 1);
    // Told so, with the address to write to from any other mail account.
    kit::AlertController *alert = shownAlert();
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("没有找到邮件程序"));
    const QString address = KZORLinks::shared().feedbackRecipients.join(QStringLiteral(", "));
    QVERIFY2(alert->message().contains(address), qPrintable(alert->message()));
    QCOMPARE(buttonTitles(alert), (QStringList { "复制邮件地址", "好" }));
    // No mailto address may go out when there is no program to take it.
    QCOMPARE(opened.urls, QList<QUrl> {});

    // Copying says it did, and leaves the alert open.
    QGuiApplication::clipboard()->clear();
    QPushButton *copy = alert->actionButton(QStringLiteral("复制邮件地址"));
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), address);
    QCOMPARE(copy->text(), QStringLiteral("已复制邮件地址"));
    QVERIFY(alert->isVisible());

    QPointer<kit::AlertController> watched = alert;
    QTest::mouseClick(alert->actionButton(QStringLiteral("好")), Qt::LeftButton);
    QTRY_VERIFY(!watched || !watched->isVisible());
    QCOMPARE(opened.urls, QList<QUrl> {});
    // The screen is still usable, the mail row too.
    shown.tap(2, 1);
    // The same pointer now watches the second alert, which is closed with Escape where the first
    // was closed with its button.
    watched = shownAlert();
    QVERIFY(watched);
    QTest::keyClick(watched, Qt::Key_Escape);
    QTRY_VERIFY(!watched || !watched->isVisible());
    shown.tap(0, 2);
    QVERIFY(shown.pushed<KZORAppearanceVC>());
}

// The question whether there is a mail program is asked in the background: while it waits for
// the answer the window goes on answering, a second tap sends no second mail, and the mail
// goes out once the answer comes.
void TestMeScreen::feedbackMail_windowAnswersWhileAsking()
{
    FavoritesFixture favorites;
    // The last argument makes the query hold its answer until release() is called. That gives the
    // test time to use the window in between.
    MailProgram mail("thunderbird.desktop", 0, true);
    Opened opened;
    Shown shown;
    shown.tap(2, 1);
    // Waits until the query process has really started, so that the second tap falls while it is
    // waiting.
    QTRY_COMPARE(mail.runs().size(), 1);
    shown.tap(2, 1);
    // The version alert opens and closes while the query is still held.
    shown.tap(0, 1);
    kit::AlertController *alert = shownAlert();
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("选择五笔版本"));
    QPointer<kit::AlertController> watched = alert;
    QTest::mouseClick(alert->actionButton(QStringLiteral("98版")), Qt::LeftButton);
    QTRY_VERIFY(!watched || !watched->isVisible());
    QCOMPARE(shown.row(0, 1)->detailText(), QStringLiteral("98版"));
    QCOMPARE(opened.urls, QList<QUrl> {});

    // Until here no address was opened; from here the held answer arrives and the first tap's mail
    // can go out.
    mail.release();
    QTRY_VERIFY_WITH_TIMEOUT(opened.urls.size() == 1, 10000);
    QCOMPARE(opened.urls.first().scheme(), QStringLiteral("mailto"));
    // The next tap asks again; the second tap had asked nothing.
    shown.tap(2, 1);
    QTRY_VERIFY_WITH_TIMEOUT(opened.urls.size() == 2, 10000);
    // Three taps but two queries: the first and the third. A query started by the second tap would
    // make this three.
    QCOMPARE(mail.runs().size(), 2);
}

// A query that gives no answer must end in the same alert as having no mail program, after its
// time limit and with its process gone.
void TestMeScreen::feedbackMail_queryThatHangsCountsAsNone()
{
    FavoritesFixture favorites;
    MailProgram mail("thunderbird.desktop", 0, true); // never released
    Opened opened;
    Shown shown;
    // Started before the tap, so the time measured covers the whole wait of the query and cannot
    // come out shorter than it.
    QElapsedTimer clock;
    clock.start();
    shown.tap(2, 1);
    QTRY_COMPARE(mail.runs().size(), 1);
    // The entries of runs() are process ids, so this folder exists as long as the query's process
    // does. Seeing it now gives its absence at the end a meaning.
    const QString process = QStringLiteral("/proc/%1").arg(mail.runs().first());
    QVERIFY(QFileInfo::exists(process));
    kit::AlertController *alert = nullptr;
    // shownAlert() waits for the default time of the QTRY macros, five seconds. This alert comes
    // after the query's own time limit, so it is given up to 15 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        (alert = qobject_cast<kit::AlertController *>(QApplication::activeModalWidget())), 15000);
    QCOMPARE(alert->title(), QStringLiteral("没有找到邮件程序"));
    // Not before the query had its time to answer (a coarse timer may fire 5% early).
    QVERIFY2(clock.elapsed() >= kit::MailComposer::queryTimeoutMs * 9 / 10,
        qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(opened.urls, QList<QUrl> {});
    // The hung query is ended, not left behind.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(process), 10000);
}

// `dmi` is what the model name file holds, `identifier` what the device reports, and `device` the
// text expected at the end of the mail. A usable model name wins over the identifier. Without one,
// x86_64 and i386 are written after the system's name, and other identifiers go through the model
// table.
void TestMeScreen::feedbackMail_deviceLine_data()
{
    QTest::addColumn<QByteArray>("dmi");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("device");
    // Read from the machine running the test, so the expected text matches on any system.
    const QString system = QSysInfo::prettyProductName();
    QTest::addRow("a phone of the table") << QByteArray() << "iPhone12,8"
                                          << "iPhone SE 2nd Gen";
    QTest::addRow("the model's name") << QByteArray("ThinkPad X1 Carbon Gen 9\n") << "x86_64"
                                      << "ThinkPad X1 Carbon Gen 9";
    // The file can be read, but its text is a filler and counts as no name.
    QTest::addRow("an unnamed x86_64 computer")
        << QByteArray("To Be Filled By O.E.M.\n") << "x86_64" << system + " x86_64";
    QTest::addRow("an unnamed i386 computer") << QByteArray() << "i386" << system + " i386";
    QTest::addRow("another processor") << QByteArray() << "aarch64"
                                       << "aarch64";
}

// The last line of the mail names the machine as it is: never a simulator.
void TestMeScreen::feedbackMail_deviceLine()
{
    QFETCH(QByteArray, dmi);
    QFETCH(QString, identifier);
    QFETCH(QString, device);
    kit::Device::setMachineIdentifierOverride(identifier);
    // Has to live until the body is built; its destructor points the lookup back to a missing
    // file.
    const ModelNameFile modelName(dmi);
    const QString body = RVCommonAPI::feedbackBody();
    QVERIFY2(body.endsWith(QStringLiteral("， 设备信息：") + device), qPrintable(body));
    // modelName() alone answers "Simulator" for x86_64, as modelName_data expects, so this would
    // catch a body that used that answer unchanged.
    QVERIFY(!body.contains(QStringLiteral("Simulator")));
}

// The inputs hold characters with a meaning of their own in an address. Unencoded, the & would end
// the subject, the # would start a fragment, and some programs would read + as a space. The line
// break \n goes out as %0D%0A, the form mail uses.
void TestMeScreen::mailtoAddress_encodesEveryPart()
{
    const QUrl url = kit::MailComposer::mailtoUrl({ "a@example.org", "b+c@example.org" },
        QStringLiteral("Fragen & Antworten?"), QStringLiteral("一行\n#二 = 100%"));
    QVERIFY(url.isValid());
    const QByteArray encoded = url.toEncoded();
    // Compares the encoded bytes, since a decoded form would hide whether a character had been
    // encoded. The @ and the comma between recipients stay as they are.
    QCOMPARE(encoded,
        QByteArray("mailto:a@example.org,b%2Bc@example.org?subject=Fragen%20%26%20Antworten%3F"
                   "&body=%E4%B8%80%E8%A1%8C%0D%0A%23%E4%BA%8C%20%3D%20100%25"));
}

// The version is written with two parts: a third is dropped (13.4.1 gives 13.4) and a lacking
// second is filled with 0 (14 gives 14.0).
void TestMeScreen::systemVersionText_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("written");
    QTest::addRow("13.4.1") << "13.4.1"
                            << "13.4";
    QTest::addRow("14") << "14"
                        << "14.0";
    QTest::addRow("10.15") << "10.15"
                           << "10.15";
    QTest::addRow("Debian 12") << "12"
                               << "12.0";
}

void TestMeScreen::systemVersionText()
{
    QFETCH(QString, system);
    QFETCH(QString, written);
    kit::Device::setSystemVersionOverride(system);
    resetSharedConstants();
    QCOMPARE(RVCommonAPI::systemVersionText(), written);
    // The comma after the version belongs to the check: without it, a body that said 13.4.1 would
    // also contain 13.4 and pass.
    QVERIFY(RVCommonAPI::feedbackBody().contains(QStringLiteral("系统版本：") + written + u'，'));
}

// An identifier is looked up exactly as spelt, case included, and one the table does not hold is
// returned unchanged.
void TestMeScreen::modelName_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("name");
    QTest::addRow("in the table") << "iPhone12,8"
                                  << "iPhone SE 2nd Gen";
    QTest::addRow("newer than the table") << "iPhone14,2"
                                          << "iPhone14,2";
    QTest::addRow("one of several identifiers") << "iPad4,8"
                                                << "iPad Mini 3";
    // The expected name repeats the table's spelling letter for letter, so it changes only
    // together with the table.
    QTest::addRow("spelt as listed") << "iPad13,2"
                                     << "iPad Air 4th Gen (WiFi+Celular)";
    QTest::addRow("a desktop processor") << "x86_64"
                                         << "Simulator";
    QTest::addRow("case matters") << "iphone12,8"
                                  << "iphone12,8";
    // Zero characters in the middle and at the end are taken out before the lookup, so this
    // identifier finds the same entry as "iPhone12,8".
    QTest::addRow("zero bytes left out")
        << (QStringLiteral("iPhone") + QChar(0) + QStringLiteral("12,8") + QChar(0) + QChar(0))
        << "iPhone SE 2nd Gen";
}

// No model name file can be read here, because initTestCase and cleanup point the lookup at a
// missing path. Otherwise the name in it would take the place of the identifier under test.
void TestMeScreen::modelName()
{
    QFETCH(QString, identifier);
    QFETCH(QString, name);
    kit::Device::setMachineIdentifierOverride(identifier);
    QCOMPARE(RVCommonAPI::modelName(), name);
}

// A usable name from the file is returned without its line break. A filler text, a file with just
// a line break and a missing file fall back to the device's identifier, "aarch64".
void TestMeScreen::machineIdentifier_data()
{
    QTest::addColumn<QByteArray>("dmi");
    QTest::addColumn<QString>("identifier");
    QTest::addRow("the model's name")
        << QByteArray("ThinkPad X1 Carbon Gen 9\n") << "ThinkPad X1 Carbon Gen 9";
    QTest::addRow("a placeholder") << QByteArray("To Be Filled By O.E.M.\n") << "aarch64";
    QTest::addRow("empty") << QByteArray("\n") << "aarch64";
    QTest::addRow("unreadable") << QByteArray() << "aarch64";
}

void TestMeScreen::machineIdentifier()
{
    QFETCH(QByteArray, dmi);
    QFETCH(QString, identifier);
    kit::Device::setMachineIdentifierOverride(QStringLiteral("aarch64"));
    const ModelNameFile modelName(dmi);
    QCOMPARE(RVCommonAPI::machineIdentifier(), identifier);
    // Neither the file's name nor "aarch64" is in the model table, so modelName() hands the
    // identifier back as it is.
    QCOMPARE(RVCommonAPI::modelName(), identifier);
}

// Opens the share sheet from its row and checks the picture, the place of the sheet and the text
// its button copies.
void TestMeScreen::shareRow_offersPictureAndText()
{
    FavoritesFixture favorites;
    Shown shown;
    shown.tap(1, 2);
    kit::ShareSheet *sheet = nullptr;
    QTRY_VERIFY((sheet = shown.window.findChild<kit::ShareSheet *>()));
    QTRY_VERIFY(sheet->isVisible());
    QVERIFY(!sheet->picture().isNull());
    // The size is compared with the picture initTestCase copied into the bundle, so another image
    // or a scaled one fails.
    QCOMPARE(
        sheet->picture().size(), QImage(m_fixture->bundle().path("App-share-Icon.png")).size());
    // Near the top right corner of the me screen.
    const QPoint sheetTopRight = sheet->mapTo(&shown.window, QPoint(sheet->width(), 0));
    // Both points are mapped to the window, since the sheet and the me screen each have
    // coordinates of their own. The tolerances below leave room for the sheet's exact offset from
    // its anchor.
    const QPoint anchor = shown.me->mapTo(&shown.window, kit::ShareSheet::popoverAnchor(shown.me));
    QVERIFY(qAbs(sheetTopRight.x() - anchor.x()) < 120);
    QVERIFY(qAbs(sheetTopRight.y() - anchor.y()) < 60);

    QPushButton *copyText = sheet->copyTextButton();
    QVERIFY(copyText && copyText->isVisible());
    // Emptied first, so that text left by an earlier test cannot pass for the copied one.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(copyText, Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied, RVCommonAPI::appShareText());
    QVERIFY(copied.startsWith(QStringLiteral("Hello, Qelvo 是一款五笔学习的工具")));
    // The download page the link opens, named for no platform it is not.
    QVERIFY(copied.endsWith(QStringLiteral("下载链接：") + KZORLinks::shared().storePageAddress));
    QVERIFY(!copied.contains(QStringLiteral("iOS")));
}

// The expected addresses come from the same KZORLinks the screen uses, so this checks which row
// opens which link, not the links themselves.
void TestMeScreen::linkRows_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("address");
    const KZORLinks &links = KZORLinks::shared();
    QTest::addRow("store page") << 1 << 1 << links.storePageAddress;
    // The feedback row opens the store page with one more parameter. It is joined with &, so the
    // store address has to carry a query already.
    QTest::addRow("feedback review") << 2 << 0 << links.storePageAddress + "&action=write-review";
    QTest::addRow("licence") << 2 << 2 << links.licenceAddress;
    QTest::addRow("source") << 2 << 3 << links.sourceRepositoryAddress;
    QTest::addRow("author") << 2 << 4 << links.authorWebSiteAddress;
}

// Addresses reach `opened` because initTestCase names a plugin folder without a web view, and
// pages then go to the system's browser.
void TestMeScreen::linkRows()
{
    QFETCH(int, section);
    QFETCH(int, row);
    QFETCH(QString, address);
    FavoritesFixture favorites;
    Opened opened;
    Shown shown;
    shown.tap(section, row);
    QTRY_COMPARE(opened.urls.size(), 1);
    QCOMPARE(opened.urls.first().toString(), address);
}

void TestMeScreen::furtherReadingRow()
{
    FavoritesFixture favorites;
    Shown shown;
    KZORSettingsRow *row = shown.row(2, 5);
    QCOMPARE(row->text(), QStringLiteral("更多学习"));
    QVERIFY(row->isEnabled());
    shown.tap(2, 5);
    QTRY_VERIFY(shown.navigation->topViewController() != shown.me);
    auto *top = shown.pushed<RVAdvancelDetailViewController>();
    QVERIFY(top);
    QCOMPARE(top->title(), QStringLiteral("更多学习"));
    QVERIFY(top->hidesBottomBarWhenPushed());
}

// Drags the list up and then down, and checks that it scrolls and that no row takes the drag for a
// tap.
void TestMeScreen::dragScrollsWithoutChoosing()
{
    FavoritesFixture favorites;
    Shown shown;
    // At 480 pixels the list no longer fits, which gives the scroll bar a range to move in.
    shown.window.resize(700, 480);
    QScrollBar *bar = shown.me->tableView()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
    // A hand's slow drag up from the favourites row, through the window.
    KZORSettingsRow *first = shown.row(0, 0);
    // The events go to the window and find their widget by position, as real ones do. tap() in
    // contrast sends its click directly to the cell.
    QWindow *handle = shown.window.windowHandle();
    const QPoint start = first->mapTo(&shown.window, first->rect().center());
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    // Twenty steps of 10 pixels, each after a pause of 20 ms, so that the movement looks like a
    // hand's and not like a single jump.
    for (int dy = 10; dy <= 200; dy += 10)
        QTest::mouseMove(handle, start - QPoint(0, dy), 20);
    // The last argument is waited out before the button comes up, so the pointer rests at its
    // final place for 200 ms.
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start - QPoint(0, 200), 200);
    // The drag covers 200 pixels, but the list may start to move a little late, so 150 are enough.
    QTRY_VERIFY(bar->value() >= 150);
    // Leaves time for a screen pushed late by mistake to show before the next check.
    QTest::qWait(50);
    QCOMPARE(shown.navigation->topViewController(), shown.me);
    QVERIFY(!first->isDown());
    // And back down again, from wherever the finger lands.
    const int scrolled = bar->value();
    // Starts at a fixed height in the window, not at a certain row, since the rows have moved. The
    // drag ends at 350, still inside the 480 pixels.
    const QPoint again(start.x(), 200);
    QTest::mousePress(handle, Qt::LeftButton, {}, again);
    for (int dy = 10; dy <= 150; dy += 10)
        QTest::mouseMove(handle, again + QPoint(0, dy), 20);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, again + QPoint(0, 150), 200);
    // The same allowance as on the way up: at least 100 of the 150 pixels. The next wait lets the
    // list come to rest at its top.
    QTRY_VERIFY(bar->value() <= scrolled - 100);
    QTRY_COMPARE(bar->value(), bar->minimum());
    QCOMPARE(shown.navigation->topViewController(), shown.me);
    // Rows are still taps; a tap while the list still moves only stops it, as on a phone.
    QTRY_VERIFY((shown.tap(2, 6), shown.navigation->topViewController() != shown.me));
}

void TestMeScreen::ratingRow_asksForARatingInPlace()
{
    FavoritesFixture favorites;
    // The prompt counts its showings in the standard preferences (the test mode's folder);
    // earlier runs of this test must not use up its allowance.
    kit::UserDefaults::standard().setObject({}, kit::StoreReview::promptDatesKey());
    // Writes the cleared dates out at once rather than at some later time.
    kit::UserDefaults::standard().synchronize();
    Opened opened;
    Shown shown;
    shown.tap(1, 0);
    QPushButton *later = nullptr;
    // The prompt is recognised by the object name of its refusing button, so that name must stay
    // the same in the prompt.
    QTRY_VERIFY((later = shown.window.findChild<QPushButton *>(QStringLiteral("notNowButton")))
        && later->isVisible());
    // The prompt, never the store page.
    QCOMPARE(opened.urls, QList<QUrl> {});
    QTest::mouseClick(later, Qt::LeftButton);
    // Choosing to answer later has to remove the prompt from the window altogether, not just hide
    // it.
    QTRY_VERIFY(!shown.window.findChild<QPushButton *>(QStringLiteral("notNowButton")));
}

// Crosses both appearances with both dialogs, which makes four rows.
void TestMeScreen::dialogs_edgeSeenOverThePage_data()
{
    QTest::addColumn<KZORAppearance>("appearance");
    QTest::addColumn<bool>("rating");
    for (const bool dark : { false, true }) {
        const KZORAppearance appearance
            = dark ? KZORAppearance::darkStyle : KZORAppearance::lightStyle;
        QTest::addRow("%s, version alert", dark ? "dark" : "light") << appearance << false;
        QTest::addRow("%s, rating prompt", dark ? "dark" : "light") << appearance << true;
    }
}

// A dialog has an edge of its own: its outermost pixels stand out from the page under it as
// a control's outline must (3:1), also where the dialog and the page share their colour.
void TestMeScreen::dialogs_edgeSeenOverThePage()
{
    QFETCH(KZORAppearance, appearance);
    QFETCH(bool, rating);
    FavoritesFixture favorites;
    kit::UserDefaults::standard().setObject({}, kit::StoreReview::promptDatesKey());
    kit::UserDefaults::standard().synchronize();
    Opened opened;
    Shown shown;
    KZORInterfaceStyle::apply(appearance);
    // The rating prompt comes from section 1, row 0, and the version alert from section 0, row 1.
    shown.tap(rating ? 1 : 0, rating ? 0 : 1);
    QWidget *dialog = nullptr;
    QTRY_VERIFY((dialog = QApplication::activeModalWidget()) && dialog->isVisible());
    const QImage shot = dialog->grab().toImage();
    // The page's colour is taken from its palette, because the page itself may be dimmed or
    // covered while the dialog is up.
    const QColor page = shown.me->palette().color(shown.me->backgroundRole());
    // The middle of the left, right, top and bottom side, in pixels of the picture. The last
    // column and row are at size minus one.
    const QPoint edges[] = { { 0, shot.height() / 2 }, { shot.width() - 1, shot.height() / 2 },
        { shot.width() / 2, 0 }, { shot.width() / 2, shot.height() - 1 } };
    for (const QPoint &edge : edges) {
        // A ratio of 1 means equal colours, so an edge drawn in the page's own colour fails. The
        // message names the point and both colours.
        const double contrast = kit::contrastRatio(shot.pixelColor(edge), page);
        QVERIFY2(contrast >= 3,
            qPrintable(QStringLiteral("%1,%2: %3 over %4")
                           .arg(edge.x())
                           .arg(edge.y())
                           .arg(shot.pixelColor(edge).name(), page.name())));
    }
    // Escape closes either dialog, and the wait makes sure none stays modal for the next test.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    KZORInterfaceStyle::apply(KZORAppearance::lightStyle);
}

// `size` is the nominal size of a row's title; the test rounds it to whole pixels before drawing
// its reference.
void TestMeScreen::rows_textDrawnAtItsSizeInPixels_data()
{
    QTest::addColumn<bool>("appearanceScreen");
    QTest::addColumn<qreal>("size");
    // The me list takes the larger sizes of a tablet, which the desktop is.
    QTest::addRow("me") << false << (isPad() ? 20.0 : 16.5);
    QTest::addRow("appearance") << true << 16.5;
}

// A row's title of size 16.5 is drawn 17 pixels high, as the learning rows are: its glyphs are
// as tall as the same text drawn in a 17 pixel font, not a third taller as points would be.
void TestMeScreen::rows_textDrawnAtItsSizeInPixels()
{
    // Draws the row's title a second time in a font of the expected pixel size and compares the
    // heights of the two inks.
    QFETCH(bool, appearanceScreen);
    QFETCH(qreal, size);
    FavoritesFixture favorites;
    Shown shown;
    KZORSettingsRow *row = shown.row(0, 2);
    if (appearanceScreen) {
        shown.tap(0, 2);
        row = shown.pushed<KZORAppearanceVC>()->cell(0);
    }
    QVERIFY(row);
    QTRY_VERIFY(row->isVisible());
    // The rows holding the title's ink in the left part of a picture (near the text colour:
    // not the row's icon, not its separator).
    const QColor ink = row->palette().color(QPalette::Text);
    // Looks at the left third of the picture, where the title begins, and counts a pixel as ink
    // when its contrast with the text colour is below 1.6, that is, nearly the same colour. The
    // same measure is used for both pictures, so the faint edges of the glyphs drop out of both
    // alike.
    const auto inkHeight = [&ink](const QImage &image) {
        return inkRows(image, QRect(0, 0, image.width() / 3, image.height()),
            [&ink](const QColor &pixel) { return kit::contrastRatio(pixel, ink) < 1.6; })
            .height();
    };
    QImage shot = row->grab().toImage();
    // On a scaled display the grabbed picture carries a ratio above 1. Setting it to 1 makes every
    // size below count real pixels, as the reference picture does.
    shot.setDevicePixelRatio(1);
    const QColor ground = shot.pixelColor(shot.width() / 2, 2);
    // As large as the grabbed picture and filled with the row's own background, so that the left
    // third and the blending of the glyph edges are the same in both.
    QImage reference(shot.size(), QImage::Format_RGB32);
    reference.fill(ground);
    {
        // The painter ends with this block, before the reference is read.
        QPainter painter(&reference);
        QFont font = row->font();
        // Rounded twice: 16.5 becomes 17 first and is then scaled, which gives 17 at a ratio of 1,
        // 26 at 1.5 (25.5 rounded up) and 34 at 2.
        font.setPixelSize(qRound(qRound(size) * row->devicePixelRatioF()));
        painter.setFont(font);
        painter.setPen(row->palette().color(QPalette::Text));
        // The left margin of 16 need not match the row's, since the height of the ink is compared
        // and not its place.
        painter.drawText(
            reference.rect().adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, row->text());
    }
    const int drawn = inkHeight(shot);
    const int expected = inkHeight(reference);
    // Requiring some ink in the reference keeps two empty measurements from counting as equal. One
    // pixel of difference is allowed for rounding.
    QVERIFY2(expected > 0 && qAbs(drawn - expected) <= 1,
        qPrintable(QStringLiteral("%1: %2 px of ink, %3 expected")
                       .arg(row->text())
                       .arg(drawn)
                       .arg(expected)));
}

// Supplies main() with a QApplication and runs the class. The .moc file has to be included after
// it because classes with Q_OBJECT, Opened among them, are defined in this source file.
QTEST_MAIN(TestMeScreen)
#include "tst_mescreen.moc"
