// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "store/KZORUserDefaults.h"

#include "kit/UserDefaults.h"

#include "support/StoreFixture.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QStandardPaths>
#include <QtTest/QtTest>

namespace {

// Names the favourites array in the cloud file. keysAndRawValues() compares it with the store's
// own favoritesKey(), so the JSON literals below that spell the key out are known to match what
// the store looks for.
const QString favoritesKey = QStringLiteral("app.qelvo.favorites");

// Reads the file from disk instead of asking the store, so a value the store merely remembers
// cannot pass for one it wrote. A missing key gives an undefined value, which differs from an
// empty array; comparing with [] therefore also proves that the key was written.
QJsonValue cloudFavorites(const StoreFixture &fixture)
{
    return StoreFixture::readObject(fixture.cloudPath()).value(favoritesKey);
}

// The same look past the store, at the local copy in the settings file. Tests compare it with
// cloudFavorites() to see whether a save reached both files.
QJsonValue localFavorites(const StoreFixture &fixture)
{
    return StoreFixture::readObject(fixture.settingsPath()).value("KZORFavoritesItemsKey");
}

} // namespace

// Checks the settings and favourites store against real files: a test puts raw JSON in place,
// opens the store on it, then compares what the getters say with what is on disk afterwards. Files
// must be written before open(), so that the store meets them as found. Settings live in one local
// file; favourites live in a cloud file with a local copy beside it, and the later tests settle
// which of the two is read, when both are written and how changes from elsewhere arrive.
class TestKZORUserDefaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void keysAndRawValues();
    void isWubi86_data();
    void isWubi86();
    void savedVersionIsReadBack();
    void appAppearance_data();
    void appAppearance();
    void saveValueOfNothingRemovesTheKey();
    void filesOfTheCurrentFormatReadTheSame_data();
    void filesOfTheCurrentFormatReadTheSame();
    void eachSettingTellsItsListeners_data();
    void eachSettingTellsItsListeners();

    void favoritesItems_data();
    void favoritesItems();
    void addedFavoritesReachBothStores();
    void addingAFavoriteTwiceWritesNothing();
    void removingWritesBothStoresEvenWhenAbsent();
    void removingDropsEveryOccurrence();
    void emptyCloudListEmptiesLocalCopyOnNextSave();
    void unusableCloudKeepsLocalCopy_data();
    void unusableCloudKeepsLocalCopy();
    void favoritesOfTwoDevicesMeetInAConflictCopy();
    void listenersHearLocalAndCloudChanges();
};

// Qt Test calls this once, before the first test. From then on QStandardPaths gives test
// locations, so code asking for a default folder does not land on the user's own settings.
void TestKZORUserDefaults::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// Runs after each test function and each data row, failed ones included, so a shared store set
// during one row is not still there for the next.
void TestKZORUserDefaults::cleanup()
{
    KZORUserDefaults::setShared(nullptr);
}

// The expected strings are written out because they are the file format: a renamed key or raw
// value would leave existing files unread, and comparing the constants with themselves would not
// show it.
void TestKZORUserDefaults::keysAndRawValues()
{
    QCOMPARE(KZORUserDefaults::wubiVersionKey(), "KZORWubiVersionKey");
    QCOMPARE(KZORUserDefaults::appAppearanceKey(), "KZORAppAppearanceKey");
    QCOMPARE(KZORUserDefaults::favoritesItemsKey(), "KZORFavoritesItemsKey");
    StoreFixture fixture;
    QCOMPARE(fixture.open().favoritesKey(), favoritesKey);
    QCOMPARE(rawValue(KZORAppearance::followSystem), "FollowSystem");
    QCOMPARE(rawValue(KZORAppearance::lightStyle), "LightStyle");
    QCOMPARE(rawValue(KZORAppearance::darkStyle), "DarkStyle");
}

// Only a JSON boolean counts; anything else falls back to true. The text "false" and the number 0
// would both turn into false under QVariant::toBool(), so those two rows catch a loose conversion.
// The row with a real false is the one that proves the file is read at all.
void TestKZORUserDefaults::isWubi86_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("expected");
    QTest::addRow("nothing stored") << QByteArray("{}") << true;
    QTest::addRow("false") << QByteArray(R"({"KZORWubiVersionKey": false})") << false;
    QTest::addRow("true") << QByteArray(R"({"KZORWubiVersionKey": true})") << true;
    QTest::addRow("string false") << QByteArray(R"({"KZORWubiVersionKey": "false"})") << true;
    QTest::addRow("zero") << QByteArray(R"({"KZORWubiVersionKey": 0})") << true;
    QTest::addRow("98 as number") << QByteArray(R"({"KZORWubiVersionKey": 98})") << true;
    // Cut off inside the word false: the whole file fails to parse, so the default applies and the
    // half-read value is not guessed at.
    QTest::addRow("corrupt file") << QByteArray(R"({"KZORWubiVersionKey": fal)") << true;
}

void TestKZORUserDefaults::isWubi86()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, expected);
    StoreFixture fixture;
    QVERIFY(StoreFixture::write(fixture.settingsPath(), settings));
    QCOMPARE(fixture.open().isWubi86(), expected);
}

void TestKZORUserDefaults::savedVersionIsReadBack()
{
    StoreFixture fixture;
    KZORUserDefaults &store = fixture.open();
    // Shows that the store starts at true, so the false seen below can only come from the save.
    QVERIFY(store.isWubi86());
    store.saveValue(false, KZORUserDefaults::wubiVersionKey());
    QVERIFY(!store.isWubi86());
    QCOMPARE(StoreFixture::readObject(fixture.settingsPath()).value("KZORWubiVersionKey"),
        QJsonValue(false));
}

void TestKZORUserDefaults::appAppearance_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<KZORAppearance>("expected");
    // The value goes in as raw JSON, so quotes belong to the argument: row("number", "2", ...)
    // stores {"KZORAppAppearanceKey": 2}, while the text rows bring their own quotes.
    const auto row = [](const char *name, const char *value, KZORAppearance expected) {
        QTest::addRow("%s", name) << (QByteArray(R"({"KZORAppAppearanceKey": )") + value + '}')
                                  << expected;
    };
    QTest::addRow("nothing stored") << QByteArray("{}") << KZORAppearance::followSystem;
    row("dark", R"("DarkStyle")", KZORAppearance::darkStyle);
    row("light", R"("LightStyle")", KZORAppearance::lightStyle);
    row("follow", R"("FollowSystem")", KZORAppearance::followSystem);
    // Names are matched exactly, without folding case or trimming blanks; a near miss counts as
    // nothing stored and follows the system.
    row("wrong case", R"("darkstyle")", KZORAppearance::followSystem);
    row("padded", R"(" DarkStyle")", KZORAppearance::followSystem);
    row("number", "2", KZORAppearance::followSystem);
    row("list", R"(["DarkStyle"])", KZORAppearance::followSystem);
}

void TestKZORUserDefaults::appAppearance()
{
    QFETCH(QByteArray, settings);
    QFETCH(KZORAppearance, expected);
    StoreFixture fixture;
    QVERIFY(StoreFixture::write(fixture.settingsPath(), settings));
    QCOMPARE(fixture.open().appAppearance(), expected);
}

// An invalid QVariant means "remove this key". The file starts with false, so isWubi86() can turn
// true only by falling back to the default.
void TestKZORUserDefaults::saveValueOfNothingRemovesTheKey()
{
    StoreFixture fixture;
    QVERIFY(StoreFixture::write(fixture.settingsPath(),
        R"({"KZORWubiVersionKey": false, "KZORAppAppearanceKey": "DarkStyle"})"));
    KZORUserDefaults &store = fixture.open();
    store.saveValue(QVariant(), KZORUserDefaults::wubiVersionKey());
    QVERIFY(store.isWubi86());
    // The getter alone cannot tell a removed key from a stored null, as both read as true; the
    // file can. The other key must come through the rewrite untouched.
    const QJsonObject onDisk = StoreFixture::readObject(fixture.settingsPath());
    QVERIFY(!onDisk.contains("KZORWubiVersionKey"));
    QCOMPARE(onDisk.value("KZORAppAppearanceKey"), QJsonValue("DarkStyle"));
}

// A preferences file as the program writes it: every key, its stored type, read through the
// table of settings and through the getters alike; writing one setting keeps the rest as it was.
void TestKZORUserDefaults::filesOfTheCurrentFormatReadTheSame_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("is86");
    QTest::addColumn<KZORAppearance>("appearance");
    QTest::addColumn<QStringList>("favorites");
    QTest::addRow("98, dark, favourites")
        << QByteArray("{\n    \"KZORAppAppearanceKey\": \"DarkStyle\",\n"
                      "    \"KZORFavoritesItemsKey\": [\n        \"我\",\n        \"们\"\n    ],\n"
                      "    \"KZORWubiVersionKey\": false\n}\n")
        << false << KZORAppearance::darkStyle << QStringList { "我", "们" };
    // The unknown key is here for the second half of the test: rewriting the file for one setting
    // must not drop entries the store does not know.
    QTest::addRow("86, light, a key of another program")
        << QByteArray(R"({"KZORAppAppearanceKey": "LightStyle", "KZORWubiVersionKey": true,)"
                      R"( "SomethingElse": 3})")
        << true << KZORAppearance::lightStyle << QStringList();
    // Holds no version key, so 86 is expected from the default, and the setter later has to add
    // the key instead of replacing it.
    QTest::addRow("follow system written out")
        << QByteArray(R"({"KZORAppAppearanceKey": "FollowSystem"})") << true
        << KZORAppearance::followSystem << QStringList();
}

void TestKZORUserDefaults::filesOfTheCurrentFormatReadTheSame()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, is86);
    QFETCH(KZORAppearance, appearance);
    QFETCH(QStringList, favorites);
    StoreFixture fixture;
    QVERIFY(StoreFixture::write(fixture.settingsPath(), settings));
    KZORUserDefaults &store = fixture.open();
    QCOMPARE(store.isWubi86(), is86);
    QCOMPARE(store.value(KZORSetting::wubiVersion), QVariant(is86));
    QCOMPARE(store.appAppearance(), appearance);
    QCOMPARE(store.value(KZORSetting::appAppearance), QVariant(rawValue(appearance)));
    QCOMPARE(store.favoritesItems(), favorites);

    const QJsonObject before = StoreFixture::readObject(fixture.settingsPath());
    store.setWubi86(!is86);
    QJsonObject after = StoreFixture::readObject(fixture.settingsPath());
    QCOMPARE(after.value("KZORWubiVersionKey"), QJsonValue(!is86));
    // The changed key is taken out of both sides and everything else must be equal. Where the file
    // had no version key to begin with, the second removal does nothing.
    after.remove("KZORWubiVersionKey");
    QJsonObject rest = before;
    rest.remove("KZORWubiVersionKey");
    QCOMPARE(after, rest);
}

// Storing a setting, through its own setter or the stored key, tells its listeners once; other
// keys tell none of them.
void TestKZORUserDefaults::eachSettingTellsItsListeners_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    // An int and not a KZORSetting, because -1 stands for "none of the settings", which the enum
    // has no value for.
    QTest::addColumn<int>("setting");
    QTest::addRow("version") << "KZORWubiVersionKey" << QVariant(false)
                             << int(KZORSetting::wubiVersion);
    // The store starts without this key, yet its removal is still expected to signal once:
    // listeners are told of the save, whether or not the value read back differs.
    QTest::addRow("version removed")
        << "KZORWubiVersionKey" << QVariant() << int(KZORSetting::wubiVersion);
    QTest::addRow("appearance") << "KZORAppAppearanceKey" << QVariant(QString("DarkStyle"))
                                << int(KZORSetting::appAppearance);
    QTest::addRow("another key") << "KZORFavoritesItemsKey" << QVariant(QStringList { "我" }) << -1;
}

void TestKZORUserDefaults::eachSettingTellsItsListeners()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(int, setting);
    StoreFixture fixture;
    KZORUserDefaults &store = fixture.open();
    QSignalSpy changed(&store, &KZORUserDefaults::settingChanged);
    QSignalSpy version(&store, &KZORUserDefaults::wubiVersionChanged);
    QSignalSpy appearance(&store, &KZORUserDefaults::appAppearanceChanged);
    store.saveValue(value, key);
    // Has to return here: -1 names no setting, so it must not be cast and looked up with
    // settingSpec() below.
    if (setting < 0) {
        QVERIFY(changed.isEmpty() && version.isEmpty() && appearance.isEmpty());
        return;
    }
    const auto which = KZORSetting(setting);
    // One save gives one general signal carrying the setting, plus one from that setting's own
    // signal; the other setting's signal stays silent. For the version row the three counts are 1,
    // 1 and 0.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().value<KZORSetting>(), which);
    QCOMPARE(version.size(), which == KZORSetting::wubiVersion ? 1 : 0);
    QCOMPARE(appearance.size(), which == KZORSetting::appAppearance ? 1 : 0);
    QCOMPARE(settingSpec(which).key, key);
    // After a removal the store has to answer with the default from the table, not with an invalid
    // value.
    if (value.isValid())
        QCOMPARE(store.value(which), value);
    else
        QCOMPARE(store.value(which), settingSpec(which).defaultValue);
}

// Which copy of the favourites is read, for the cloud file and the local copy as found.
void TestKZORUserDefaults::favoritesItems_data()
{
    QTest::addColumn<QByteArray>("cloud");
    QTest::addColumn<QByteArray>("local");
    QTest::addColumn<QStringList>("expected");

    const QByteArray local = R"({"KZORFavoritesItemsKey": ["本", "地"]})";
    const auto cloud = [](const char *value) -> QByteArray {
        return QByteArray(R"({"app.qelvo.favorites": )") + value + '}';
    };
    QTest::addRow("cloud list wins")
        << cloud(R"(["云", "端"])") << local << QStringList { "云", "端" };
    // An empty array is a usable list, not a missing one; falling back here would bring removed
    // favourites back from the local copy.
    QTest::addRow("empty cloud list wins") << cloud("[]") << local << QStringList {};
    QTest::addRow("no cloud value")
        << QByteArray(R"({"other": ["x"]})") << local << QStringList { "本", "地" };
    // A null QByteArray means the file is not created at all. QByteArray("") in a row below is
    // empty but not null, so there the file exists with no content.
    QTest::addRow("no cloud file") << QByteArray() << local << QStringList { "本", "地" };
    // One element that is not a string rejects the whole list. The result is the local 本, 地 and
    // not the 云 that could have been picked out.
    QTest::addRow("non-string element")
        << cloud(R"(["云", 3])") << local << QStringList { "本", "地" };
    QTest::addRow("null element") << cloud(R"(["云", null])") << local
                                  << QStringList { "本", "地" };
    QTest::addRow("cloud string") << cloud(R"("云")") << local << QStringList { "本", "地" };
    QTest::addRow("cloud truncated")
        << QByteArray(R"({"app.qelvo.favorites": ["云")") << local << QStringList { "本", "地" };
    QTest::addRow("cloud empty file") << QByteArray("") << local << QStringList { "本", "地" };
    QTest::addRow("cloud not an object")
        << QByteArray(R"([["云"]])") << local << QStringList { "本", "地" };
    QTest::addRow("nothing anywhere") << QByteArray() << QByteArray() << QStringList {};
    // The local copy follows the same all-or-nothing rule, but has nothing behind it to fall back
    // on: ["本", true] gives an empty list, not 本 alone.
    QTest::addRow("local copy mixed")
        << QByteArray() << QByteArray(R"({"KZORFavoritesItemsKey": ["本", true]})")
        << QStringList {};
    QTest::addRow("local copy a string")
        << QByteArray() << QByteArray(R"({"KZORFavoritesItemsKey": "本"})") << QStringList {};
}

void TestKZORUserDefaults::favoritesItems()
{
    QFETCH(QByteArray, cloud);
    QFETCH(QByteArray, local);
    QFETCH(QStringList, expected);
    StoreFixture fixture;
    // isNull() and not isEmpty(), or the row with the empty cloud file would run without any file.
    if (!cloud.isNull())
        QVERIFY(StoreFixture::write(fixture.cloudPath(), cloud));
    if (!local.isNull())
        QVERIFY(StoreFixture::write(fixture.settingsPath(), local));
    QCOMPARE(fixture.open().favoritesItems(), expected);
    // Reading never repairs or replaces a file.
    if (!cloud.isNull())
        QCOMPARE(StoreFixture::read(fixture.cloudPath()), cloud);
}

// New favourites go to the end, and both files have to hold the same list in the same order.
void TestKZORUserDefaults::addedFavoritesReachBothStores()
{
    StoreFixture fixture;
    KZORUserDefaults &store = fixture.open();
    store.addFavorite("好");
    store.addFavorite("中国");
    QCOMPARE(store.favoritesItems(), QStringList({ "好", "中国" }));
    QCOMPARE(cloudFavorites(fixture), QJsonValue(QJsonArray { "好", "中国" }));
    QCOMPARE(localFavorites(fixture), QJsonValue(QJsonArray { "好", "中国" }));
}

// The two copies differ on purpose: a write would make the local copy equal to the cloud's.
void TestKZORUserDefaults::addingAFavoriteTwiceWritesNothing()
{
    StoreFixture fixture;
    const QByteArray cloud = R"({"app.qelvo.favorites": ["好"]})";
    const QByteArray local = R"({"KZORFavoritesItemsKey": ["旧"]})";
    QVERIFY(StoreFixture::write(fixture.cloudPath(), cloud));
    QVERIFY(StoreFixture::write(fixture.settingsPath(), local));
    // Whether 好 is already a favourite is judged by the cloud list, as the local copy does not
    // hold it. The files are then compared byte for byte, so even a rewrite with equal content but
    // other spacing would show.
    fixture.open().addFavorite("好");
    QCOMPARE(StoreFixture::read(fixture.cloudPath()), cloud);
    QCOMPARE(StoreFixture::read(fixture.settingsPath()), local);
}

// Unlike adding a favourite twice, removing one that is not there still saves. 不在 is in neither
// list, yet the local copy goes from 旧 to 好, 中: the list written is the one read from the cloud.
void TestKZORUserDefaults::removingWritesBothStoresEvenWhenAbsent()
{
    StoreFixture fixture;
    QVERIFY(StoreFixture::write(fixture.cloudPath(), R"({"app.qelvo.favorites": ["好", "中"]})"));
    QVERIFY(StoreFixture::write(fixture.settingsPath(), R"({"KZORFavoritesItemsKey": ["旧"]})"));
    fixture.open().removeFavorite("不在");
    QCOMPARE(cloudFavorites(fixture), QJsonValue(QJsonArray { "好", "中" }));
    QCOMPARE(localFavorites(fixture), QJsonValue(QJsonArray { "好", "中" }));
}

// A file may hold duplicates although addFavorite() makes none. Removing just the first 好 would
// leave 中, 好, 好.
void TestKZORUserDefaults::removingDropsEveryOccurrence()
{
    StoreFixture fixture;
    QVERIFY(StoreFixture::write(
        fixture.cloudPath(), R"({"app.qelvo.favorites": ["好", "中", "好", "好"]})"));
    KZORUserDefaults &store = fixture.open();
    store.removeFavorite("好");
    QCOMPARE(store.favoritesItems(), QStringList { "中" });
    QCOMPARE(localFavorites(fixture), QJsonValue(QJsonArray { "中" }));
}

// The empty cloud list already hides 旧 from readers while the local file still holds it. Removing
// 旧 takes nothing from the cloud's list but saves it, and that save overwrites the stale copy.
// Both keys must hold [] afterwards, not vanish.
void TestKZORUserDefaults::emptyCloudListEmptiesLocalCopyOnNextSave()
{
    StoreFixture fixture;
    QVERIFY(StoreFixture::write(fixture.cloudPath(), R"({"app.qelvo.favorites": []})"));
    QVERIFY(StoreFixture::write(fixture.settingsPath(), R"({"KZORFavoritesItemsKey": ["旧"]})"));
    KZORUserDefaults &store = fixture.open();
    QCOMPARE(store.favoritesItems(), QStringList {});
    store.removeFavorite("旧");
    QCOMPARE(localFavorites(fixture), QJsonValue(QJsonArray {}));
    QCOMPARE(cloudFavorites(fixture), QJsonValue(QJsonArray {}));
}

void TestKZORUserDefaults::unusableCloudKeepsLocalCopy_data()
{
    QTest::addColumn<bool>("folderIsAFile");
    // Root reads any file, so something of the wrong kind stands in the way instead.
    QTest::addRow("cloud folder is a file") << true;
    // mkpath() creates a folder at the very path where the cloud file belongs, so the cloud folder
    // is fine and only the file cannot be opened.
    QTest::addRow("cloud file is a folder") << false;
}

void TestKZORUserDefaults::unusableCloudKeepsLocalCopy()
{
    QFETCH(bool, folderIsAFile);
    StoreFixture fixture;
    if (folderIsAFile)
        QVERIFY(StoreFixture::write(fixture.cloudFolder(), "in the way"));
    else
        QVERIFY(QDir().mkpath(fixture.cloudPath()));
    QVERIFY(StoreFixture::write(fixture.settingsPath(), R"({"KZORFavoritesItemsKey": ["旧"]})"));

    KZORUserDefaults &store = fixture.open();
    QCOMPARE(store.favoritesItems(), QStringList { "旧" });
    // With no usable cloud list the addition builds on the local one, giving 旧, 新, and the local
    // save must go through although the cloud file cannot be written.
    store.addFavorite("新");
    QCOMPARE(store.favoritesItems(), QStringList({ "旧", "新" }));
    QCOMPARE(localFavorites(fixture), QJsonValue(QJsonArray { "旧", "新" }));
    // Whatever blocks the cloud path belongs to someone else: the store must neither overwrite the
    // file nor replace the folder.
    if (folderIsAFile)
        QCOMPARE(StoreFixture::read(fixture.cloudFolder()), QByteArray("in the way"));
    else
        QVERIFY(QFileInfo(fixture.cloudPath()).isDir());
}

// Two devices start from one file of an older version (the array alone) and each changes its
// favourites; the sync tool keeps the first device's file and leaves the second's beside it.
void TestKZORUserDefaults::favoritesOfTwoDevicesMeetInAConflictCopy()
{
    const QByteArray older = R"({"app.qelvo.favorites": ["中国", "人民"]})";
    StoreFixture laptop;
    StoreFixture desktop;
    QVERIFY(StoreFixture::write(laptop.cloudPath(), older));
    QVERIFY(StoreFixture::write(desktop.cloudPath(), older));
    // After these changes the laptop lists 中国, 人民, 工人 and the desktop lists 中国, 你好, each in its
    // own cloud folder.
    laptop.open().addFavorite("工人");
    desktop.open().removeFavorite("人民");
    desktop.store().addFavorite("你好");

    QVERIFY(StoreFixture::write(
        laptop.cloudFolder() + "/keyvalues.sync-conflict-20261221-101530-DESKTOP.json",
        StoreFixture::read(desktop.cloudPath())));
    KZORUserDefaults &merged = laptop.open();
    // The desktop's removal of 人民 has to win over the laptop's untouched entry; a plain union
    // would bring it back. By the arrays alone 人民 and 工人 look alike, both found only on the
    // laptop, so the merge needs to know what each device changed.
    const QStringList expected { "中国", "工人", "你好" };
    QCOMPARE(merged.favoritesItems(), expected);
    // The array under its key stays what older versions read.
    QCOMPARE(StoreFixture::readObject(laptop.cloudPath()).value("app.qelvo.favorites"),
        QJsonValue(QJsonArray::fromStringList(expected)));
    // Once merged, the conflict copy must be gone, leaving the store's own file as the single one
    // in the folder.
    QCOMPARE(QDir(laptop.cloudFolder()).entryList(QDir::Files),
        QStringList { kit::CloudKeyValueStore::fileNameInFolder() });
}

void TestKZORUserDefaults::listenersHearLocalAndCloudChanges()
{
    StoreFixture fixture;
    KZORUserDefaults &store = fixture.open();
    QSignalSpy changes(&store, &KZORUserDefaults::favoritesChanged);
    store.addFavorite("好");
    QCOMPARE(changes.size(), 1);
    store.addFavorite("好"); // already there: nothing written, nothing to hear
    QCOMPARE(changes.size(), 1);
    store.removeFavorite("好");
    QCOMPARE(changes.size(), 2);

    // Another program of the same user, sharing the cloud folder.
    QTemporaryDir otherConfig;
    // The second store gets a settings file of its own and shares nothing but the cloud folder, so
    // the change can reach the first store only through the cloud file.
    kit::UserDefaults otherDefaults(otherConfig.filePath("Qelvo.json"));
    kit::CloudKeyValueStore otherCloud(fixture.cloudFolder());
    KZORUserDefaults other(otherDefaults, otherCloud);
    other.addFavorite("中国");
    // News of the other store's write comes through the event loop, so the test waits up to ten
    // seconds but goes on as soon as the signal arrives. The cloud list was empty after the
    // removal above, which leaves 中国 alone.
    QVERIFY(changes.wait(10000));
    QCOMPARE(store.favoritesItems(), QStringList { "中国" });
}

// No widgets are used here, so a QCoreApplication is enough: it supplies the event loop that the
// wait for cloud changes needs, without a display.
QTEST_GUILESS_MAIN(TestKZORUserDefaults)
#include "tst_kzoruserdefaults.moc"
