// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "browse/KZORVersionHomeViewController.h"
#include "browse/KZORWordListViewController.h"
#include "kit/NavigationBar.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"
#include "learn/KZORLearnViewController.h"
#include "me/KZORMeViewController.h"

#include "support/BundleFixture.h"
#include "support/PrivateHome.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QtTest/QtTest>

#include <memory>

using namespace Qt::StringLiterals;

#include <dlfcn.h>

// Checks the main window from inside this process and the installed program from outside.
// initTestCase() builds one window, without a dataset, that the window, home screen and bar tests
// share, so the selected tab carries over from one to the next. The program and lookup tests start
// qelvo as a child process, each in its own PrivateHome, and steer it through environment
// variables that name the dataset and plugin folders. They judge it by its output, its exit code
// and the files it leaves.
class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void window_holdsFourTabsInOrder();
    void homeScreens_showCategoryTitlesWithoutDataset();
    void bars_styledOnceForEveryBar();
    void program_startsAndQuitsWhateverTheDataset_data();
    void program_startsAndQuitsWhateverTheDataset();
    void program_keepsUnreadablePreferencesAside();
    void lookup_printsBuiltPhraseCode();
    void lookup_runsWithoutGuiLibraries();
    void program_withoutGuiPart_saysSoAndFails_data();
    void program_withoutGuiPart_saysSoAndFails();

private:
    // Held for the whole run, because the shared model may be read at any time while the window
    // lives. Declared before the window, it is destroyed after it.
    std::unique_ptr<BundleFixture> m_emptyBundle;
    std::unique_ptr<kit::Window> m_window;
};

void TestShell::initTestCase()
{
    // The window built here keeps its preferences in the test location, and its cloud folder
    // there too, whatever cloud folder the developer's own environment names.
    QStandardPaths::setTestModeEnabled(true);
    qunsetenv("QELVO_CLOUD_DIR");
    // Before anything reads the shared model: this process runs without a dataset.
    m_emptyBundle = std::make_unique<BundleFixture>();
    AppDelegate delegate;
    QVERIFY(delegate.applicationDidFinishLaunching());
    m_window.reset(MainInterface::makeWindow());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestShell::window_holdsFourTabsInOrder()
{
    auto *tabs = qobject_cast<kit::TabBarController *>(m_window->rootViewController());
    QVERIFY(tabs);
    const QList<kit::ViewController *> children = tabs->viewControllers();
    QCOMPARE(children.size(), 4);
    QList<kit::ViewController *> roots;
    for (kit::ViewController *child : children) {
        auto *navigation = qobject_cast<kit::NavigationController *>(child);
        QVERIFY(navigation);
        // Each tab wraps its screen in a navigation controller, so the screen types are checked on
        // the roots collected here.
        roots.append(navigation->rootViewController());
    }
    QVERIFY(qobject_cast<KZOR86WordViewController *>(roots.at(0)));
    QVERIFY(qobject_cast<KZOR98WordViewController *>(roots.at(1)));
    QVERIFY(qobject_cast<KZORLearnViewController *>(roots.at(2)));
    QVERIFY(qobject_cast<KZORMeViewController *>(roots.at(3)));
    QCOMPARE(tabs->selectedIndex(), 0);
    QCOMPARE(tabs->tabBar()->count(), 4);
    // Every tab is reachable with a click on its button.
    for (int i : { 3, 1, 0 }) {
        // The clicks go to 3, 1 and 0, starting from tab 0, so each one changes the selection and
        // the last brings the first tab back.
        QTest::mouseClick(tabs->tabBar()->button(i), Qt::LeftButton);
        QCOMPARE(tabs->selectedIndex(), i);
        QTRY_VERIFY(roots.at(i)->isVisible());
    }
}

void TestShell::homeScreens_showCategoryTitlesWithoutDataset()
{
    auto *tabs = qobject_cast<kit::TabBarController *>(m_window->rootViewController());
    const QStringList expected[] = {
        { "86版", "86一级简码", "86二级简码", "86三级编码", "86四级编码" },
        { "98版", "98一级简码", "98二级简码", "98三级编码", "98四级编码" },
    };
    // The tab index also selects the row of expected titles: 0 for version 86, 1 for 98.
    for (int tab : { 0, 1 }) {
        tabs->setSelectedIndex(tab);
        auto *home = qobject_cast<KZORVersionHomeViewController *>(
            qobject_cast<kit::NavigationController *>(tabs->viewControllers().at(tab))
                ->rootViewController());
        QVERIFY(home);
        QTRY_VERIFY(home->isVisible());
        QStringList shown;
        for (const QLabel *label : home->pageTitleView()->titleLabels()) {
            QVERIFY(label->isVisible());
            // Collected in display order, so the comparison checks the order of the titles as well
            // as their text.
            shown.append(label->text());
        }
        QCOMPARE(shown, expected[tab]);
        // One empty word list per category.
        const QList<kit::ViewController *> lists = home->pageContentView()->childVcs();
        QCOMPARE(lists.size(), 5);
        for (kit::ViewController *list : lists)
            QCOMPARE(qobject_cast<KZORWordListViewController *>(list)->rows().size(), 0);
    }
}

void TestShell::bars_styledOnceForEveryBar()
{
    auto *tabs = qobject_cast<kit::TabBarController *>(m_window->rootViewController());
    QCOMPARE(tabs->tabBar()->titleFont().pixelSize(), 18);
    for (kit::ViewController *child : tabs->viewControllers()) {
        const kit::NavigationBar *bar
            = qobject_cast<kit::NavigationController *>(child)->navigationBar();
        QCOMPARE(bar->barTintColor(), QColor::fromRgbF(0.979f, 0.322f, 0.0f));
        QCOMPARE(bar->tintColor(), QColor(Qt::white));
    }
    // A bar made later, as for a screen presented modally, looks the same.
    kit::NavigationController later(new kit::ViewController);
    QCOMPARE(later.navigationBar()->barTintColor(), QColor::fromRgbF(0.979f, 0.322f, 0.0f));
    QCOMPARE(later.navigationBar()->tintColor(), QColor(Qt::white));
}

void TestShell::program_startsAndQuitsWhateverTheDataset_data()
{
    QTest::addColumn<QByteArray>("dataset"); // null: no dataset at all
    QTest::addColumn<QByteArray>("line");
    QTest::addRow("missing") << QByteArray() << QByteArray("no find json file\n");
    // Truncated JSON. The empty line here means that the exact message is not fixed; the test asks
    // only for a single line other than "JSON is invalid".
    QTest::addRow("not JSON") << QByteArray("{\"86\": ") << QByteArray();
    QTest::addRow("wrong shape") << QByteArray(R"({"86": [], "98": {}})")
                                 << QByteArray("JSON is invalid\n");
    // "real" is a marker, not file content: the program uses its own dataset and must print
    // nothing.
    QTest::addRow("real") << QByteArray("real") << QByteArray("");
}

void TestShell::program_startsAndQuitsWhateverTheDataset()
{
    QFETCH(QByteArray, dataset);
    QFETCH(QByteArray, line);
    QTemporaryDir bundle;
    const PrivateHome home;
    QProcessEnvironment env = home.environment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (dataset != "real") {
        // The bundle folder is named even when no dataset is written to it; the empty folder is
        // what makes the "missing" case.
        env.insert("QELVO_BUNDLE_DIR", bundle.path());
        if (!dataset.isNull()) {
            // The file object ends with this block, which closes it and flushes the data before
            // the program starts.
            QFile file(bundle.filePath("Qelvo_code.json"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(dataset);
        }
    } else {
        env.remove("QELVO_BUNDLE_DIR");
    }
    QProcess qelvo;
    qelvo.setProcessEnvironment(env);
    // The rows, and the dataset they read, come once the first frame is up.
    qelvo.start(QStringLiteral(QELVO_BIN_DIR "/qelvo"), { "--quit-after-launch" });
    QVERIFY(qelvo.waitForFinished(30000));
    // Checked before the exit code, which is not valid after a crash.
    QCOMPARE(qelvo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(qelvo.exitCode(), 0);
    const QByteArray out = qelvo.readAllStandardOutput();
    // Only the "not JSON" row comes through here: "missing" has a null dataset, "wrong shape" has
    // a fixed line and "real" is excluded by name. Those three are compared exactly.
    if (line.isEmpty() && !dataset.isNull() && dataset != "real")
        QVERIFY2(out.count('\n') == 1 && !out.contains("JSON is invalid"), out.constData());
    else
        QCOMPARE(out, line);
    // The launch stores the appearance, in the test's folder and nowhere else.
    QFile preferences(home.preferencesPath());
    QVERIFY2(preferences.open(QIODevice::ReadOnly), qPrintable(home.preferencesPath()));
    // The program was given no appearance, so the stored value is its default.
    QCOMPARE(QJsonDocument::fromJson(preferences.readAll()).object().value("KZORAppAppearanceKey"),
        QJsonValue("FollowSystem"));
}

// A hand-edited preferences file one comma off: the program starts with the defaults, keeps the
// file for the user, and says so once.
void TestShell::program_keepsUnreadablePreferencesAside()
{
    const PrivateHome home;
    const QByteArray handEdited = R"({
    "CloudKeyValueStoreFolder": "~/Sync/qelvo",
    "KZORFavoritesItemsKey": ["好", "中国"],
    "KZORAppAppearanceKey": "DarkStyle",
})";
    // Opening a QFile for writing does not create missing folders, and this home is new.
    QVERIFY(QDir().mkpath(QFileInfo(home.preferencesPath()).absolutePath()));
    QFile file(home.preferencesPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Comparing the byte count makes sure that the program meets the whole text, not a shortened
    // one that would be broken for another reason.
    QCOMPARE(file.write(handEdited), handEdited.size());
    file.close();

    QProcessEnvironment env = home.environment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("QELVO_BUNDLE_DIR");
    QProcess qelvo;
    qelvo.setProcessEnvironment(env);
    qelvo.start(QStringLiteral(QELVO_BIN_DIR "/qelvo"), { "--quit-after-first-paint" });
    QVERIFY(qelvo.waitForFinished(30000));
    QCOMPARE(qelvo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(qelvo.exitCode(), 0);

    const QDir folder = QFileInfo(home.preferencesPath()).absoluteDir();
    // The unreadable file stays in the same folder under a new name with a varying ending, hence
    // the pattern. Exactly one copy may exist.
    const QStringList kept = folder.entryList({ "Qelvo.json.broken-*" });
    QCOMPARE(kept.size(), 1);
    QFile keptFile(folder.filePath(kept.first()));
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    // Compared byte for byte: the user's text must not be reformatted or repaired.
    QCOMPARE(keptFile.readAll(), handEdited);
    const QByteArray errors = qelvo.readAllStandardError();
    // The message has to name the kept file, and counting the name shows that it is reported once.
    QCOMPARE(errors.count(kept.first().toUtf8()), 1);
    // The path is the original one, but the file there now is the one this run wrote.
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The new file holds what this run stored: the appearance, and the window as it quit.
    QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    // take() removes each key as it is checked. The last comparison then proves that nothing else
    // was stored, and that neither DarkStyle nor the favorites were picked up from the broken
    // file.
    QVERIFY(stored.take("MainWindowGeometry").isString());
    QCOMPARE(stored.take("MainWindowSelectedTab"), QJsonValue(0));
    QCOMPARE(stored, QJsonObject({ { "KZORAppAppearanceKey", "FollowSystem" } }));
}

void TestShell::lookup_printsBuiltPhraseCode()
{
    // The real dataset, in a process with no display at all.
    const PrivateHome home;
    QProcessEnvironment env = home.environment();
    env.remove("QELVO_BUNDLE_DIR");
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    QProcess qelvo;
    qelvo.setProcessEnvironment(env);
    qelvo.start(QStringLiteral(QELVO_BIN_DIR "/qelvo"), { "lookup", "--phrase", "中华人民共和国" });
    QVERIFY(qelvo.waitForFinished(30000));
    QCOMPARE(qelvo.exitCode(), 0);
    // A phrase of four or more characters takes the first letter of its first three characters and
    // of its last: 中 K, 华 W, 人 W and 国 L give KWWL.
    QCOMPARE(
        QString::fromUtf8(qelvo.readAllStandardOutput()), QStringLiteral("中华人民共和国\tKWWL\n"));
}

// The lookup answers from a process that has not loaded the GUI libraries, and needs no GUI
// part at all.
void TestShell::lookup_runsWithoutGuiLibraries()
{
    const PrivateHome home;
    QTemporaryDir noPlugins;
    QProcessEnvironment env = home.environment();
    env.remove("QELVO_BUNDLE_DIR");
    // The plugin folder is empty, so a lookup that tried to load the GUI part would not find it
    // there.
    env.insert("QELVO_PLUGIN_DIR", noPlugins.path());
    QProcess qelvo;
    qelvo.setProcessEnvironment(env);
    // Without a word among the arguments, lookup reads words from standard input, one per line.
    qelvo.start(QStringLiteral(QELVO_BIN_DIR "/qelvo"), { "lookup" });
    QVERIFY(qelvo.waitForStarted());
    qelvo.write("中\n");
    // The wait also ends when the program exits, so an early failure shows at once instead of
    // after 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(qelvo.canReadLine() || qelvo.state() != QProcess::Running, 30000);
    QCOMPARE(QString::fromUtf8(qelvo.readLine()), QStringLiteral("中\tK KH KHK\n"));

    // Still running, waiting for the next line: what it has loaded is all it will load.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(qelvo.processId()));
    // Linux lists the files mapped into a process here, libraries included. The entry is readable
    // only while the process lives, which is why the input is still open.
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    // Shows that the list was really read. On empty data the checks for absent libraries below
    // would pass without proving anything.
    QVERIFY(mapped.contains("libQt6Core.so"));
    for (const char *library : { "libQt6Gui.so", "libQt6Widgets.so", "libqelvo_gui.so" })
        QVERIFY2(!mapped.contains(library), library);

    // Closing the channel gives the program the end of its input, on which it has to quit
    // normally.
    qelvo.closeWriteChannel();
    QVERIFY(qelvo.waitForFinished(30000));
    QCOMPARE(qelvo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(qelvo.exitCode(), 0);
}

// Without its GUI part the program says what it could not load, on one line, and fails; the
// lookup still works.
void TestShell::program_withoutGuiPart_saysSoAndFails_data()
{
    QTest::addColumn<QString>("moduleSource"); // copied in as the GUI part; empty for none
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("reason");

    // A text file, and a real shared library without the entry point: Qt Core, wherever this
    // test loaded it from.
    const QString notALibrary = QFINDTESTDATA("tst_shell.cpp");
    Dl_info qtCore {};
    QVERIFY(::dladdr(reinterpret_cast<void *>(&qVersion), &qtCore) && qtCore.dli_fname);
    QTest::addRow("missing, window")
        << QString() << QStringList { "--quit-after-first-paint" } << "No such file"_ba;
    QTest::addRow("missing, strokes")
        << QString() << QStringList { "strokes", "口", "-o", "x.png" } << "No such file"_ba;
    // The card's help needs no GUI part; the card itself does.
    QTest::addRow("missing, card")
        << QString() << QStringList { "card", "好", "-o", "x.png" } << "No such file"_ba;
    QTest::addRow("not a library")
        << notALibrary << QStringList { "--quit-after-first-paint" } << "libqelvo_gui.so"_ba;
    QTest::addRow("no entry point")
        << QFile::decodeName(qtCore.dli_fname) << QStringList { "--quit-after-first-paint" }
        << "qelvoGuiMain"_ba;
}

void TestShell::program_withoutGuiPart_saysSoAndFails()
{
    QFETCH(QString, moduleSource);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, reason);

    const PrivateHome home;
    QTemporaryDir plugins;
    if (!moduleSource.isEmpty())
        QVERIFY(QFile::copy(moduleSource, plugins.filePath("libqelvo_gui.so")));
    QProcessEnvironment env = home.environment();
    // With the offscreen platform a missing display cannot be the cause of the failure.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("QELVO_BUNDLE_DIR");
    env.insert("QELVO_PLUGIN_DIR", plugins.path());
    QProcess qelvo;
    qelvo.setProcessEnvironment(env);
    qelvo.setWorkingDirectory(plugins.path());
    qelvo.start(QStringLiteral(QELVO_BIN_DIR "/qelvo"), arguments);
    QVERIFY(qelvo.waitForFinished(30000));
    QCOMPARE(qelvo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(qelvo.exitCode(), 1);
    // The complaint belongs on standard error alone; standard output stays empty for callers that
    // read results from it.
    QCOMPARE(qelvo.readAllStandardOutput(), QByteArray());
    const QByteArray error = qelvo.readAllStandardError();
    QVERIFY2(error.startsWith("qelvo: cannot load the GUI part of the program: "), error);
    // One newline, at the very end, means exactly one line, even when the loader's own reason is
    // part of it.
    QVERIFY2(error.count('\n') == 1 && error.endsWith('\n'), error);
    QVERIFY2(error.contains(reason), error);
    QVERIFY(!QFileInfo::exists(plugins.filePath("x.png")));

    // The same QProcess is started again, so the environment and the unusable plugin folder still
    // apply to the lookup.
    qelvo.start(QStringLiteral(QELVO_BIN_DIR "/qelvo"), { "lookup", "--98", "中" });
    QVERIFY(qelvo.waitForFinished(30000));
    QCOMPARE(qelvo.exitCode(), 0);
    // Version 98 lists two codes for 中, K and KHK, where the default lookup in
    // lookup_runsWithoutGuiLibraries() also gives KH. The difference shows that --98 took effect.
    QCOMPARE(QString::fromUtf8(qelvo.readAllStandardOutput()), QStringLiteral("中\tK KHK\n"));
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
