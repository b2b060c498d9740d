// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The whole window driven by a long run of random user actions from a fixed seed, while a
// second process keeps changing the favourites in the cloud folder. Under the sanitizers (the
// asan preset) any memory fault ends the run; at the end no screen that was closed is still
// alive, and both copies of the favourites are whole and equal. Among the actions, faults from
// outside: a program of the user killed while saving leaves empty lock files and half-written
// temporary files, and a sync tool floods the cloud folder with conflict copies; the window goes
// on saving, the copies are all merged, the temporaries cleared.
//
// QELVO_SOAK_ACTIONS sets the number of actions (default 250), QELVO_SOAK_SEED the seed.
#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "browse/KZORVersionHomeViewController.h"
#include "browse/KZORWordListViewController.h"
#include "browse/RVPageContentView.h"
#include "browse/RVPageTitleView.h"
#include "detail/KZORWordDetailViewController.h"
#include "drill/KZORDrillViewController.h"
#include "drill/KZORPracticeStore.h"
#include "favorites/KZORFavoritesListVC.h"
#include "kit/CloudKeyValueStore.h"
#include "kit/ImageViewer.h"
#include "kit/JsonObjectFile.h"
#include "kit/NavigationController.h"
#include "kit/ShareSheet.h"
#include "kit/TabBarController.h"
#include "kit/UserDefaults.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "learn/KZORLearnDetailViewController.h"
#include "learn/KZORLearnViewController.h"
#include "me/KZORMeViewController.h"
#include "me/KZORSettingsRow.h"
#include "practice/ScheduleFile.h"
#include "rows/RVQuestionListView.h"
#include "search/KZORSearchViewController.h"
#include "store/KZORInterfaceStyle.h"
#include "store/KZORUserDefaults.h"

#include "support/PrivateRuntime.h"
#include "support/StoredList.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void randomActionsLeaveNothingBehind();
    void cleanupTestCase();

private:
    // One row of the table the run draws from. A false result sends the run to another draw. It
    // can mean that the action did not fit the screen, but also that the click was made and the
    // expected change did not come in time.
    struct Action
    {
        // Also the key under which finished actions are counted. The last check of the run looks
        // up "open detail" and "star" by these words, so renaming either row means changing that
        // check too.
        const char *name;
        int weight; // how often it is drawn, against the others
        // Does the action if it can be done on what is shown; false when it cannot.
        std::function<bool()> run;
    };
    QList<Action> actions();

    kit::NavigationController *shownNavigation() const;
    KZORVersionHomeViewController *shownHome() const;
    KZORWordDetailViewController *shownDetail() const;
    KZORSearchViewController *shownSearch() const;
    template <typename Screen> Screen *shownTab() const;
    QStringList randomText();
    // Clicks a row of `section` drawn at random, once it is scrolled into sight.
    bool clickRandomRow(QTreeView *tree, const QModelIndex &section);
    void track();
    bool settle();

    // Plants in the cloud folder what outside faults leave there.
    bool leaveKilledWritersFiles();
    bool floodWithConflictCopies();
    QStringList conflictCopies() const;

    PrivateRuntime m_runtime;
    QTemporaryDir m_dir;
    std::unique_ptr<kit::Window> m_window;
    QStringList m_temporaries; // half-written temporary files planted, the stores' own
    int m_floods = 0;
    // Borrowed: the root controller of m_window, not to be deleted here and not to be used once
    // the window is reset.
    kit::TabBarController *m_tabs = nullptr;
    // The one source of chance for drawing actions and for the choices inside them. Most actions
    // draw further numbers only when they fit the screen, so adding a draw or a row shifts
    // everything that follows, even with the same seed.
    QRandomGenerator m_random;
    // The pointers serve as keys. An entry leaves the set when its object is destroyed, so
    // whatever is still in here may be dereferenced.
    QSet<const QObject *> m_alive; // every screen seen, until it is destroyed
    // Counts pictures saved so far and numbers the next file.
    int m_shares = 0;
};

void TestSoak::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QStandardPaths::setTestModeEnabled(true);
    qputenv("QELVO_CLOUD_DIR", QFile::encodeName(m_dir.filePath("cloud")));
    // The run drives the program's own screens; the web articles' pages are QtWebEngine's,
    // which the web tests drive, and whose Chromium trips the sanitizers' checks on its own
    // allocations. So the window runs without its web view plugin, as it did from the start.
    QVERIFY(QDir().mkpath(m_dir.filePath("no-plugins")));
    qputenv("QELVO_PLUGIN_DIR", QFile::encodeName(m_dir.filePath("no-plugins")));
    QFile::remove(kit::UserDefaults::standard().fileName());
    AppDelegate delegate;
    QVERIFY(delegate.applicationDidFinishLaunching());
    m_window.reset(MainInterface::makeWindow());
    AppDelegate::buildMenu(m_window.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The key commands (Ctrl+F opens the search) reach the active window only.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_tabs = qobject_cast<kit::TabBarController *>(m_window->rootViewController());
    QVERIFY(m_tabs);
    const int seed = qEnvironmentVariableIntValue("QELVO_SOAK_SEED");
    m_random.seed(quint32(seed > 0 ? seed : 1));
}

// The window must go here and not with the test object. Members are destroyed in reverse order, so
// m_alive would be gone before m_window, and the handlers that track() connects would then remove
// screens from a dead set.
void TestSoak::cleanupTestCase()
{
    m_window.reset();
}

// Null when the selected tab holds no navigation stack. It does not look at presented screens, so
// it still returns the stack lying underneath a search or a picture; callers that care check for
// that themselves.
kit::NavigationController *TestSoak::shownNavigation() const
{
    return qobject_cast<kit::NavigationController *>(m_tabs->selectedViewController());
}

// Null as soon as anything is presented over the tabs, or when another screen has been pushed on
// top of the home screen.
KZORVersionHomeViewController *TestSoak::shownHome() const
{
    kit::NavigationController *navigation
        = m_tabs->presentedViewController() ? nullptr : shownNavigation();
    return navigation
        ? qobject_cast<KZORVersionHomeViewController *>(navigation->topViewController())
        : nullptr;
}

// Sees a detail pushed in a tab only. One opened from a search result sits in the search's own
// stack, where something is presented over the tabs, so the answer is null.
KZORWordDetailViewController *TestSoak::shownDetail() const
{
    kit::NavigationController *navigation
        = m_tabs->presentedViewController() ? nullptr : shownNavigation();
    return navigation
        ? qobject_cast<KZORWordDetailViewController *>(navigation->topViewController())
        : nullptr;
}

KZORSearchViewController *TestSoak::shownSearch() const
{
    // The search is presented over the tab bar, inside a navigation stack of its own.
    for (kit::ViewController *shown = m_tabs->presentedViewController(); shown;
         shown = shown->presentedViewController()) {
        if (auto *navigation = qobject_cast<kit::NavigationController *>(shown)) {
            // Looks at the root of the stack, not its top, so the search is found even while a
            // result's detail covers it. On an empty stack value(0) gives null and the cast fails
            // quietly.
            if (auto *search
                = qobject_cast<KZORSearchViewController *>(navigation->viewControllers().value(0)))
                return search;
        }
        // Ends the walk if a controller names itself as the one it presents; the loop would
        // otherwise never finish.
        if (shown->presentedViewController() == shown)
            break;
    }
    return nullptr;
}

// Casts the top of the selected tab's stack to the screen asked for, and gives null when another
// kind of screen is there. Callers therefore use it both to find a screen and to wait for one to
// appear or leave.
template <typename Screen> Screen *TestSoak::shownTab() const
{
    // Nothing of a tab is shown under the search or a picture presented over the tabs.
    if (shownSearch() || m_tabs->presentedViewController())
        return nullptr;
    kit::NavigationController *navigation = shownNavigation();
    return navigation ? qobject_cast<Screen *>(navigation->topViewController()) : nullptr;
}

QStringList TestSoak::randomText()
{
    // Letters, CJK, emoji (one joined by ZWJ) and combining marks, mixed.
    static const QStringList pieces { u"a"_s, u"g"_s, u"q"_s, u"y"_s, u"z"_s, u"中"_s, u"国"_s,
        u"人"_s, u"王"_s, u"😀"_s, u"👍🏽"_s, u"👨\u200D👩\u200D👧"_s, u"\u0301"_s, u"\u0308"_s };
    QStringList text;
    // bounded(5) gives 0 to 4, so a text has one to five pieces. They are drawn with repetition,
    // and a combining mark may come first with no letter before it.
    const int length = 1 + int(m_random.bounded(5));
    for (int i = 0; i < length; ++i)
        text.append(pieces.at(int(m_random.bounded(pieces.size()))));
    // Returned as separate pieces, not joined, because the caller sends each as one key event; a
    // joined emoji must arrive whole.
    return text;
}

// Scrolls first and measures afterwards, since visualRect() is relative to the current scroll
// position. A true result says only that the click was sent; whether a screen opened is for the
// caller to wait for.
bool TestSoak::clickRandomRow(QTreeView *tree, const QModelIndex &section)
{
    const int rows = tree->model()->rowCount(section);
    if (rows == 0)
        return false;
    const QModelIndex row = tree->model()->index(int(m_random.bounded(rows)), 0, section);
    tree->scrollTo(row);
    const QRect rect = tree->visualRect(row);
    if (!tree->viewport()->rect().contains(rect.center()))
        return false;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    return true;
}

void TestSoak::track()
{
    for (kit::ViewController *screen : m_window->findChildren<kit::ViewController *>()) {
        // A screen already known must not be connected again. Once destroyed it leaves the set, so
        // a new screen that happens to get the same address is tracked afresh.
        if (m_alive.contains(screen))
            continue;
        m_alive.insert(screen);
        // The captured pointer is used as a key and never followed: when destroyed() is emitted,
        // the derived parts of the object are already gone.
        connect(screen, &QObject::destroyed, this, [this, screen] { m_alive.remove(screen); });
    }
}

// Runs three rounds because deleting one screen can queue the deletion of others. Tracking comes
// last, so that it records what survived. The result is always true, and the callers ignore it.
bool TestSoak::settle()
{
    // Transitions run on timers; what they leave behind goes with the deferred deletes.
    for (int i = 0; i < 3; ++i) {
        QTest::qWait(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    track();
    return true;
}

QList<TestSoak::Action> TestSoak::actions()
{
    // One row per thing a user does; a new screen adds its rows here.
    return {
        { "switch tab", 2,
            [this] {
                if (m_tabs->presentedViewController())
                    return false;
                const int index = int(m_random.bounded(m_tabs->tabBar()->count()));
                QAbstractButton *button = m_tabs->tabBar()->button(index);
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                return m_tabs->selectedIndex() == index;
            } },
        { "turn page", 2,
            [this] {
                KZORVersionHomeViewController *home = shownHome();
                if (!home)
                    return false;
                const QList<QLabel *> titles = home->pageTitleView()->titleLabels();
                QLabel *title = titles.at(int(m_random.bounded(titles.size())));
                QTest::mouseClick(title, Qt::LeftButton, {}, title->rect().center());
                return true;
            } },
        { "open detail", 5,
            [this] {
                KZORVersionHomeViewController *home = shownHome();
                if (!home)
                    return false;
                auto *list = qobject_cast<KZORWordListViewController *>(
                    home->pageContentView()->currentViewController());
                if (!list || list->tableView()->model()->rowCount() == 0)
                    return false;
                RVQuestionListView *table = list->tableView();
                const int rows = std::min(table->model()->rowCount(), 8);
                const QRect row
                    = table->visualRect(table->model()->index(int(m_random.bounded(rows)), 0));
                if (!table->viewport()->rect().contains(row.center()))
                    return false;
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center());
                return QTest::qWaitFor([this] { return shownDetail() != nullptr; }, 3000);
            } },
        { "close detail", 3,
            [this] {
                if (!shownDetail())
                    return false;
                shownNavigation()->popViewController(m_random.bounded(2) == 0);
                return QTest::qWaitFor([this] { return shownDetail() == nullptr; }, 3000);
            } },
        { "star", 5,
            [this] {
                KZORWordDetailViewController *detail = shownDetail();
                if (!detail || !detail->favoritesButton())
                    return false;
                QAbstractButton *star = detail->favoritesButton();
                const bool was = star->isChecked();
                QTest::mouseClick(star, Qt::LeftButton, {}, star->rect().center());
                return star->isChecked() != was;
            } },
        { "appearance", 1,
            [this] {
                const KZORAppearance appearances[] = { KZORAppearance::followSystem,
                    KZORAppearance::lightStyle, KZORAppearance::darkStyle };
                KZORInterfaceStyle::applyAppearance(
                    KZORUserDefaults::shared(), appearances[m_random.bounded(3)]);
                return true;
            } },
        { "share and save", 2,
            [this] {
                KZORWordDetailViewController *detail = shownDetail();
                if (!detail || !detail->shareItem())
                    return false;
                detail->shareItem()->trigger();
                kit::ShareSheet *sheet = nullptr;
                if (!QTest::qWaitFor(
                        [&] {
                            sheet = m_window->findChild<kit::ShareSheet *>();
                            return sheet && sheet->isVisible();
                        },
                        3000))
                    return false;
                const QString path = m_dir.filePath(QStringLiteral("share-%1.png").arg(m_shares));
                QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
                QFileDialog *dialog = nullptr;
                (void)QTest::qWaitFor(
                    [&] {
                        dialog
                            = m_window->findChild<QFileDialog *>(QStringLiteral("shareSaveDialog"));
                        return dialog && dialog->isVisible();
                    },
                    3000);
                if (!dialog)
                    return false;
                dialog->selectFile(path);
                QMetaObject::invokeMethod(dialog, "accept");
                const bool saved = QTest::qWaitFor([&] { return QFile::exists(path); }, 3000);
                sheet->close();
                (void)QTest::qWaitFor([&] { return !sheet || !sheet->isVisible(); }, 3000);
                m_shares += saved;
                return saved;
            } },
        { "open search", 2,
            [this] {
                if (shownSearch())
                    return false;
                // A dialog closed since (the share's file dialog) may have taken the activation.
                m_window->activateWindow();
                if (!QTest::qWaitForWindowActive(m_window.get(), 1000))
                    return false;
                QWidget *focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : m_window.get(), Qt::Key_F, Qt::ControlModifier);
                return QTest::qWaitFor([this] { return shownSearch() != nullptr; }, 3000);
            } },
        { "type in search", 4,
            [this] {
                KZORSearchViewController *search = shownSearch();
                if (!search || search->navigationController()->topViewController() != search)
                    return false;
                QLineEdit *field = search->searchBar();
                if (m_random.bounded(3) == 0)
                    field->clear();
                // Each piece as the text of one key, as an input method delivers it.
                for (const QString &piece : randomText())
                    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, piece, {});
                return true;
            } },
        { "switch search mode or version", 2,
            [this] {
                KZORSearchViewController *search = shownSearch();
                if (!search || search->navigationController()->topViewController() != search)
                    return false;
                const Qt::Key keys[] = { Qt::Key_T, Qt::Key_8, Qt::Key_9 };
                QTest::keyClick(
                    search->searchBar(), keys[m_random.bounded(3)], Qt::ControlModifier);
                return true;
            } },
        { "open search result", 2,
            [this] {
                KZORSearchViewController *search = shownSearch();
                if (!search || search->navigationController()->topViewController() != search
                    || search->tableView()->model()->rowCount() == 0)
                    return false;
                RVQuestionListView *table = search->tableView();
                const QRect row = table->visualRect(table->model()->index(0, 0));
                if (!table->viewport()->rect().contains(row.center()))
                    return false;
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center());
                kit::NavigationController *navigation = search->navigationController();
                return QTest::qWaitFor(
                    [&] { return navigation->topViewController() != search; }, 3000);
            } },
        { "close search", 2,
            [this] {
                KZORSearchViewController *search = shownSearch();
                if (!search)
                    return false;
                kit::NavigationController *navigation = search->navigationController();
                if (navigation->topViewController() != search) {
                    navigation->popViewController(false);
                    return QTest::qWaitFor(
                        [&] { return navigation->topViewController() == search; }, 3000);
                }
                QPointer<KZORSearchViewController> closing = search;
                QTest::keyClick(search->searchBar(), Qt::Key_Escape);
                return QTest::qWaitFor([&] { return !closing; }, 3000);
            } },
        { "open article", 2,
            [this] {
                auto *learn = shownTab<KZORLearnViewController>();
                if (!learn || !learn->tableView())
                    return false;
                QTreeView *tree = learn->tableView();
                // The articles follow the program's own sections, practice and the tools.
                const int own = 2;
                const int sections = tree->model()->rowCount();
                if (sections <= own)
                    return false;
                const QModelIndex section
                    = tree->model()->index(own + int(m_random.bounded(sections - own)), 0);
                if (!clickRandomRow(tree, section))
                    return false;
                return QTest::qWaitFor(
                    [this] { return shownTab<KZORLearnDetailViewController>() != nullptr; }, 3000);
            } },
        { "open drill", 2,
            [this] {
                auto *learn = shownTab<KZORLearnViewController>();
                if (!learn || !learn->tableView())
                    return false;
                // The practice section comes first: its decks, then the statistics.
                QTreeView *tree = learn->tableView();
                if (!clickRandomRow(tree, tree->model()->index(0, 0)))
                    return false;
                return QTest::qWaitFor(
                    [this] { return shownNavigation()->viewControllers().size() > 1; }, 3000);
            } },
        { "type in drill", 4,
            [this] {
                auto *drill = shownTab<KZORDrillViewController>();
                if (!drill || QApplication::focusWidget() != drill)
                    return false;
                // Letters, and now and then Space, Return or Backspace, as a learner types.
                static const Qt::Key keys[]
                    = { Qt::Key_A, Qt::Key_G, Qt::Key_H, Qt::Key_K, Qt::Key_Q, Qt::Key_R, Qt::Key_Y,
                          Qt::Key_Space, Qt::Key_Return, Qt::Key_Backspace };
                for (int i = 0, n = 1 + int(m_random.bounded(6)); i < n; ++i)
                    QTest::keyClick(drill, keys[m_random.bounded(int(std::size(keys)))]);
                return true;
            } },
        { "leave drill", 1,
            [this] {
                auto *drill = shownTab<KZORDrillViewController>();
                if (!drill || QApplication::focusWidget() != drill)
                    return false;
                QPointer<KZORDrillViewController> leaving = drill;
                QTest::keyClick(drill, Qt::Key_Escape);
                return QTest::qWaitFor(
                    [&] { return !leaving || shownTab<KZORDrillViewController>() != leaving; },
                    3000);
            } },
        { "close picture", 2,
            [this] {
                auto *viewer = qobject_cast<kit::ImageViewer *>(m_tabs->presentedViewController());
                if (!viewer)
                    return false;
                QPointer<kit::ImageViewer> closing = viewer;
                QWidget *focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : viewer, Qt::Key_Escape);
                return QTest::qWaitFor(
                    [&] { return !closing || m_tabs->presentedViewController() != closing; }, 3000);
            } },
        { "open favourites", 1,
            [this] {
                auto *me = shownTab<KZORMeViewController>();
                if (!me || !me->cell(0, 0))
                    return false;
                KZORSettingsRow *row = me->cell(0, 0);
                if (!row->isVisible())
                    return false;
                QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
                return QTest::qWaitFor(
                    [this] { return shownTab<KZORFavoritesListVC>() != nullptr; }, 3000);
            } },
        { "leave a killed writer's files", 1, [this] { return leaveKilledWritersFiles(); } },
        { "flood of conflict copies", 1, [this] { return floodWithConflictCopies(); } },
        { "go back", 2,
            [this] {
                kit::NavigationController *navigation = shownNavigation();
                if (shownSearch() || !navigation || navigation->viewControllers().size() < 2
                    || shownDetail())
                    return false;
                const qsizetype depth = navigation->viewControllers().size();
                navigation->popViewController(m_random.bounded(2) == 0);
                return QTest::qWaitFor(
                    [&] { return navigation->viewControllers().size() < depth; }, 3000);
            } },
    };
}

bool TestSoak::leaveKilledWritersFiles()
{
    // Its lock files, made but not yet written into (a live holder's are left alone), and the
    // temporary files of its atomic writes, an hour old.
    for (const QString &lock : QStringList { kit::CloudKeyValueStore::defaultStore().lockFilePath(),
             kit::UserDefaults::standard().fileName() + QStringLiteral(".lock") }) {
        QFile file(lock);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.close();
    }
    const QString tag = QStringLiteral(".Sk%1").arg(m_temporaries.size(), 4, 10, QLatin1Char('0'));
    for (const QString &stored : QStringList { kit::CloudKeyValueStore::defaultStore().filePath(),
             kit::UserDefaults::standard().fileName() }) {
        QFile file(stored + tag);
        if (!file.open(QIODevice::WriteOnly) || file.write("{\"half") < 0 || !file.flush()
            || !file.setFileTime(
                QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime))
            return false;
        m_temporaries.append(file.fileName());
    }
    return true;
}

bool TestSoak::floodWithConflictCopies()
{
    // A sync tool that lost track of the file: hundreds of copies, each with a word of its own.
    const QJsonObject file
        = kit::JsonObjectFile::read(kit::CloudKeyValueStore::defaultStore().filePath()).object;
    if (m_floods >= 2 || file.isEmpty())
        return false;
    const QString key = KZORUserDefaults::shared().favoritesKey();
    for (int n = 0; n < 300; ++n) {
        QJsonObject copy = file;
        QJsonArray list = copy.value(key).toArray();
        list.append(QStringLiteral("flood%1-%2").arg(m_floods).arg(n));
        copy.insert(key, list);
        QFile written(m_dir.filePath(
            QStringLiteral("cloud/keyvalues.sync-conflict-20261221-101530-F%1N%2.json")
                .arg(m_floods)
                .arg(n)));
        if (!written.open(QIODevice::WriteOnly) || written.write(QJsonDocument(copy).toJson()) < 0)
            return false;
    }
    ++m_floods;
    return true;
}

QStringList TestSoak::conflictCopies() const
{
    QStringList copies;
    for (const QString &name : QDir(m_dir.filePath("cloud")).entryList(QDir::Files)) {
        if (kit::CloudKeyValueStore::isConflictCopyName(name))
            copies.append(name);
    }
    return copies;
}

void TestSoak::randomActionsLeaveNothingBehind()
{
    const int count = qEnvironmentVariableIntValue("QELVO_SOAK_ACTIONS") > 0
        ? qEnvironmentVariableIntValue("QELVO_SOAK_ACTIONS")
        : 250;
    // The other device: saves the favourites over and over, a new list each time.
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QStringLiteral(QELVO_BIN_DIR "/cloudpeer"),
        { QStringLiteral("save"), m_dir.filePath("cloud"), m_dir.filePath("peer/Qelvo.json"),
            QString::number(count * 4), QStringLiteral("peer-") });
    QVERIFY(peer.waitForStarted());

    const QList<Action> table = actions();
    int weights = 0;
    for (const Action &action : table)
        weights += action.weight;
    QHash<QByteArray, int> done;
    // Each step draws actions until one can be done on what is shown.
    for (int i = 0; i < count; ++i) {
        const char *name = "nothing";
        for (int attempt = 0; attempt < 10; ++attempt) {
            int draw = int(m_random.bounded(weights));
            qsizetype pick = 0;
            while (draw >= table.at(pick).weight)
                draw -= table.at(pick++).weight;
            const Action &action = table.at(pick);
            name = action.name;
            if (action.run()) {
                ++done[action.name];
                break;
            }
        }
        settle();
        QVERIFY2(m_window->isVisible(), name);
    }
    peer.kill();
    peer.waitForFinished();

    // Back to the root of every tab: every detail opened is closed, and so is the search.
    if (KZORSearchViewController *search = shownSearch()) {
        QPointer<KZORSearchViewController> closing = search;
        search->navigationController()->dismiss(false);
        QTRY_VERIFY(!closing);
    }
    for (int tab = 0; tab < m_tabs->viewControllers().size(); ++tab) {
        if (auto *navigation
            = qobject_cast<kit::NavigationController *>(m_tabs->viewControllers().at(tab)))
            navigation->popToRootViewController(false);
    }
    // Closed screens go with the deferred deletes of the transitions' last rounds.
    QStringList leftBehind;
    const bool allGone = QTest::qWaitFor(
        [&] {
            settle();
            leftBehind.clear();
            const QList<kit::ViewController *> shown
                = m_window->findChildren<kit::ViewController *>();
            for (const QObject *screen : std::as_const(m_alive)) {
                if (!shown.contains(static_cast<const kit::ViewController *>(screen)))
                    leftBehind.append(QString::fromLatin1(screen->metaObject()->className()));
            }
            return leftBehind.isEmpty();
        },
        20000);
    QVERIFY2(allGone, qPrintable(leftBehind.join(u',')));
    // A detail closed while its push was still moving goes once that animation ends.
    QTRY_VERIFY(m_window->findChildren<KZORWordDetailViewController *>().isEmpty());

    // One more save after the other device stopped: both copies whole and equal.
    KZORUserDefaults &store = KZORUserDefaults::shared();
    store.addFavorite(QStringLiteral("\u672b"));
    const std::optional<QStringList> cloud
        = storedList(kit::CloudKeyValueStore::defaultStore().filePath(), store.favoritesKey());
    const std::optional<QStringList> local
        = storedList(kit::UserDefaults::standard().fileName(), store.favoritesItemsKey());
    QVERIFY(cloud && local);
    QCOMPARE(*local, *cloud);
    QVERIFY(cloud->contains(QStringLiteral("\u672b")));
    // Every conflict copy merged, every temporary file of a killed writer gone.
    QTRY_COMPARE_WITH_TIMEOUT(conflictCopies(), QStringList(), 60000);
    for (const QString &temporary : std::as_const(m_temporaries))
        QVERIFY2(!QFile::exists(temporary), qPrintable(temporary));
    // The drills' schedule, once what is pending is written as on quitting, is whole and
    // holds every card drilled.
    KZORPracticeStore &practice = KZORPracticeStore::shared();
    QVERIFY(practice.save());
    const qsizetype drilled
        = practice.schedule().cardCount(true) + practice.schedule().cardCount(false);
    if (drilled > 0) {
        QCOMPARE(
            kit::JsonObjectFile::read(practice.path()).state, kit::JsonObjectFile::State::object);
        const practice::Schedule stored = practice::ScheduleFile(practice.path()).load();
        QCOMPARE(stored.cardCount(true) + stored.cardCount(false), drilled);
    }

    QStringList summary;
    for (auto it = done.begin(); it != done.end(); ++it)
        summary.append(QStringLiteral("%1 %2").arg(QString::fromLatin1(it.key())).arg(it.value()));
    summary.sort();
    qInfo("%d actions, seed %u; done: %s; %lld screens alive at the end; %lld cards drilled", count,
        qEnvironmentVariableIntValue("QELVO_SOAK_SEED") > 0
            ? quint32(qEnvironmentVariableIntValue("QELVO_SOAK_SEED"))
            : 1u,
        qPrintable(summary.join(QStringLiteral(", "))),
        qlonglong(m_window->findChildren<kit::ViewController *>().size()), qlonglong(drilled));
    QVERIFY(done.value("open detail") > 0 && done.value("star") > 0);
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
