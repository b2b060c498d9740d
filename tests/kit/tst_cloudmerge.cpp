// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// Lists in the cloud store that two devices change at the same time, conflict copies that a
// sync tool leaves beside the file, and a file that vanishes for a moment.
#include "kit/CloudKeyValueStore.h"

#include "support/FileContents.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QtTest>

#include <thread>

using kit::CloudKeyValueStore;

namespace {

// Runs the store against real JSON files in temporary folders, where a folder stands for one
// device's synced directory and a file written beside the main one plays the sync tool. A test
// prepares that state through a store and change(), or as raw bytes when it needs exact times or
// no times at all. It then opens or synchronizes a store and compares three views: the list the
// store reports, the list on disk, and the file names left in the folder. Where the store has to
// notice something by itself, the waiting macros keep the event loop running.
const QString listKey = QStringLiteral("app.qelvo.favorites");

// QSaveFile writes to a temporary file and renames it on commit(), so a store watching the folder
// doesn't meet a half-written file.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // The order matters: a failed open or a short write stops before commit(), and the destination
    // then stays as it was.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Asks the store object, not the disk. A missing list and an empty one both come back as an empty
// list.
QStringList listIn(const CloudKeyValueStore &store)
{
    QStringList items;
    for (const QVariant &item : store.array(listKey).value_or(QVariantList()))
        items.append(item.toString());
    return items;
}

// Goes past the store to what was really saved. A missing key or a value that is not an array
// reads as an empty list.
QStringList listInFile(const QString &path)
{
    QStringList items;
    for (const QJsonValue item : readObject(path).value(listKey).toArray())
        items.append(item.toString());
    return items;
}

// "+word" adds a word at the end of the list, "-word" removes it; each is one save.
void change(CloudKeyValueStore &store, const QStringList &changes)
{
    for (const QString &change : changes) {
        // The list is read anew for each change, so a change builds on the save before it: from 中,
        // 国 the changes "-中", "+中" give 国 and then 国, 中.
        QStringList items = listIn(store);
        if (change.startsWith(u'+'))
            items.append(change.mid(1));
        else
            items.removeAll(change.mid(1));
        store.setList(items, listKey);
        // A failure here leaves only this helper; the calling test goes on, with the failure
        // recorded.
        QVERIFY(store.synchronize());
        // Later changes carry later times, also on a fast machine.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // The clock must move strictly on: two changes in the same millisecond would tie, and the
        // tie rules would decide instead of the order of saving.
        QTRY_VERIFY(QDateTime::currentMSecsSinceEpoch() > now);
    }
}

// Counts every listed file except the main one, whatever its name, so an empty result also rules
// out other leftovers. Hidden files are not listed.
QStringList conflictCopiesIn(const QString &folder)
{
    QStringList copies;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        if (name != CloudKeyValueStore::fileNameInFolder())
            copies.append(name);
    }
    return copies;
}

} // namespace

class TestCloudMerge : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the first test, so that paths looked up through QStandardPaths point to test
    // locations and not to the user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void conflictCopyIsMergedAndDeleted_data();
    void conflictCopyIsMergedAndDeleted();
    void tiesAreBrokenAlikeOnEveryDevice_data();
    void tiesAreBrokenAlikeOnEveryDevice();
    void arrayOnlyFileReadsAsItIs();
    void arrayOnlyCopyKeepsItsWords();
    void copyOnlyKeysAreTakenIn();
    void conflictCopyAloneIsMergedOnArrival();
    void thousandsOfConflictCopiesAreMergedInSteps();
    void copyNamesOfSyncTools_data();
    void copyNamesOfSyncTools();
    void fileGoneForAMomentIsNotEmpty();
    void saveWhileFileIsGoneKeepsOtherKeys_data();
    void saveWhileFileIsGoneKeepsOtherKeys();
};

// The expected lists follow from one rule: for each word the latest change wins, and the words
// that remain are ordered by the time they were added.
void TestCloudMerge::conflictCopyIsMergedAndDeleted_data()
{
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QStringList>("first"); // changes on the first device, earlier
    QTest::addColumn<QStringList>("second"); // changes on the second device, later
    QTest::addColumn<QString>("copyName");
    QTest::addColumn<QStringList>("expected");

    const QString syncthing = "keyvalues.sync-conflict-20261221-101530-ABCDEFG.json";
    const QString nextcloud = "keyvalues (conflicted copy 2026-12-21 101530).json";
    const QString dropbox = "keyvalues (Laptop's conflicted copy 2026-12-21).json";
    QTest::addRow("concurrent adds")
        << QStringList { "中" } << QStringList { "+国" } << QStringList { "+人" } << syncthing
        << QStringList { "中", "国", "人" };
    // With an empty start, every word comes from one side only. The first device's changes are all
    // saved before the second's, which gives 甲, 乙, 丙, 丁.
    QTest::addRow("several adds each")
        << QStringList {} << QStringList { "+甲", "+乙" } << QStringList { "+丙", "+丁" }
        << nextcloud << QStringList { "甲", "乙", "丙", "丁" };
    // The second device's version still holds 国, so simply uniting the two lists would bring the
    // removed word back.
    QTest::addRow("removal against an add of another word")
        << QStringList { "中", "国" } << QStringList { "-国" } << QStringList { "+人" } << dropbox
        << QStringList { "中", "人" };
    QTest::addRow("both remove the same word")
        << QStringList { "中", "国" } << QStringList { "-国" } << QStringList { "-国" } << syncthing
        << QStringList { "中" };
    // Adding 中 again gives it a new time, later than 国 but earlier than the other device's 人, so
    // it moves from first place to the middle.
    QTest::addRow("removed, then added again on the same device")
        << QStringList { "中", "国" } << QStringList { "-中", "+中" } << QStringList { "+人" }
        << nextcloud << QStringList { "国", "中", "人" };
    // Three changes to 中 compete: the first device's removal, then the second's removal, then its
    // add. The add is the latest, so 中 stays, now behind 国.
    QTest::addRow("removed on one device, later added again on the other")
        << QStringList { "中", "国" } << QStringList { "-中" } << QStringList { "-中", "+中" }
        << dropbox << QStringList { "国", "中" };
    // Both devices add 国, but the removal on the second is later than either add, so the first
    // device's add doesn't save the word.
    QTest::addRow("added on one device, later removed on the other")
        << QStringList { "中" } << QStringList { "+国" } << QStringList { "+国", "-国" }
        << syncthing << QStringList { "中" };
}

// Two devices start from the same file and change it apart; each then finds the other's
// version as a conflict copy. Both end with the same list, byte for byte, and no copy.
void TestCloudMerge::conflictCopyIsMergedAndDeleted()
{
    QFETCH(QStringList, start);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QString, copyName);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString a = dir.filePath("a");
    const QString b = dir.filePath("b");
    {
        // The block closes this store before its file is copied, so only deviceA works in the
        // folder afterwards.
        CloudKeyValueStore origin(a);
        origin.setList(start, listKey);
        // A key that is not a list travels along in both versions, to show that merging the list
        // leaves it alone.
        origin.setObject("kept", "other");
        QVERIFY(origin.synchronize());
    }
    QVERIFY(QDir().mkpath(b));
    // A byte copy gives both devices the same starting list with the same recorded times.
    // QFile::copy() doesn't create folders, hence the mkpath() before it.
    QVERIFY(QFile::copy(a + "/keyvalues.json", b + "/keyvalues.json"));

    CloudKeyValueStore deviceA(a);
    CloudKeyValueStore deviceB(b);
    // All of the first device's changes come before any of the second's; the expected orders in
    // the data rows depend on this.
    change(deviceA, first);
    change(deviceB, second);
    // Both versions are read before either folder gets a copy, so each device receives the other's
    // state from before the merge.
    const QByteArray versionA = readBytes(deviceA.filePath());
    const QByteArray versionB = readBytes(deviceB.filePath());
    QVERIFY(writeBytes(a + u'/' + copyName, versionB));
    QVERIFY(writeBytes(b + u'/' + copyName, versionA));

    QVERIFY(deviceA.synchronize());
    QVERIFY(deviceB.synchronize());
    QCOMPARE(listIn(deviceA), expected);
    QCOMPARE(listIn(deviceB), expected);
    QCOMPARE(listInFile(deviceA.filePath()), expected);
    // The two devices merged with main file and copy in swapped roles. Equal bytes show that the
    // roles don't matter and leave a sync tool nothing new to conflict about.
    QCOMPARE(readBytes(deviceA.filePath()), readBytes(deviceB.filePath()));
    QCOMPARE(conflictCopiesIn(a), QStringList());
    QCOMPARE(conflictCopiesIn(b), QStringList());
    QCOMPARE(deviceA.string("other"), std::optional<QString>("kept"));

    // A store opened later reads the merged list as it is.
    CloudKeyValueStore later(a);
    QCOMPARE(listIn(later), expected);
}

// The times are written by hand, because change() waits between saves and so can't produce a tie.
void TestCloudMerge::tiesAreBrokenAlikeOnEveryDevice_data()
{
    QTest::addColumn<QByteArray>("main");
    QTest::addColumn<QByteArray>("copy");
    QTest::addColumn<QStringList>("expected");

    // Changes at the same millisecond: the writer id decides, the same way on both sides.
    QTest::addRow("removal by the later writer id wins")
        << QByteArray(R"({"app.qelvo.favorites": ["中"], "app.qelvo.listChanges":
            {"app.qelvo.favorites": {"中": {"added": 1000, "addedBy": "a"}}}})")
        << QByteArray(R"({"app.qelvo.favorites": [], "app.qelvo.listChanges":
            {"app.qelvo.favorites": {"中": {"added": 900, "addedBy": "a",
                                            "removed": 1000, "removedBy": "b"}}}})")
        << QStringList {};
    // The mirror of the row above: removal and add both carry 1000, but now the add has the later
    // writer id, "b" against "a", so 中 stays.
    QTest::addRow("add by the later writer id wins")
        << QByteArray(R"({"app.qelvo.favorites": [], "app.qelvo.listChanges":
            {"app.qelvo.favorites": {"中": {"added": 900, "addedBy": "x",
                                            "removed": 1000, "removedBy": "a"}}}})")
        << QByteArray(R"({"app.qelvo.favorites": ["中"], "app.qelvo.listChanges":
            {"app.qelvo.favorites": {"中": {"added": 1000, "addedBy": "b"}}}})")
        << QStringList { "中" };
    // Here the main file holds the winning add and the copy the losing removal, so the result
    // can't come from simply preferring the copy.
    QTest::addRow("removal by the earlier writer id loses")
        << QByteArray(R"({"app.qelvo.favorites": ["中"], "app.qelvo.listChanges":
            {"app.qelvo.favorites": {"中": {"added": 1000, "addedBy": "b"}}}})")
        << QByteArray(R"({"app.qelvo.favorites": [], "app.qelvo.listChanges":
            {"app.qelvo.favorites": {"中": {"added": 900, "addedBy": "b",
                                            "removed": 1000, "removedBy": "a"}}}})")
        << QStringList { "中" };
    // All three adds carry 1000. Writer "a" puts 丙 first; 乙 and 甲 share writer "b", so their text
    // decides, and 乙 (U+4E59) sorts before 甲 (U+7532).
    QTest::addRow("adds at the same time are ordered by writer id, then text")
        << QByteArray(R"({"app.qelvo.favorites": ["乙", "甲"], "app.qelvo.listChanges":
            {"app.qelvo.favorites": {"乙": {"added": 1000, "addedBy": "b"},
                                     "甲": {"added": 1000, "addedBy": "b"}}}})")
        << QByteArray(R"({"app.qelvo.favorites": ["丙"], "app.qelvo.listChanges":
            {"app.qelvo.favorites": {"丙": {"added": 1000, "addedBy": "a"}}}})")
        << QStringList { "丙", "乙", "甲" };
}

void TestCloudMerge::tiesAreBrokenAlikeOnEveryDevice()
{
    QFETCH(QByteArray, main);
    QFETCH(QByteArray, copy);
    QFETCH(QStringList, expected);

    const QString copyName = "keyvalues.sync-conflict-20261221-101530-ABCDEFG.json";
    QTemporaryDir dir;
    QByteArray merged[2];
    // Side 0 has the files as the row names them, side 1 has them swapped, as the other device
    // would see them.
    for (int side = 0; side < 2; ++side) {
        const QString folder = dir.filePath(QString::number(side));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeBytes(folder + "/keyvalues.json", side == 0 ? main : copy));
        QVERIFY(writeBytes(folder + u'/' + copyName, side == 0 ? copy : main));
        // No synchronize() follows: opening the store and reading the list must be enough to merge
        // the copy, save the result and delete the copy.
        CloudKeyValueStore store(folder);
        QCOMPARE(listIn(store), expected);
        merged[side] = readBytes(store.filePath());
        QCOMPARE(conflictCopiesIn(folder), QStringList());
    }
    // Checking one side's file is enough, since the next line requires the other to have the same
    // bytes.
    QCOMPARE(listInFile(dir.filePath("0/keyvalues.json")), expected);
    QCOMPARE(merged[0], merged[1]);
}

// A file of an older version holds the array alone: it reads as it is, keeps its order when
// changed, and stays an array of words under its key.
void TestCloudMerge::arrayOnlyFileReadsAsItIs()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keyvalues.json");
    QVERIFY(writeBytes(path, R"({"app.qelvo.favorites": ["乙", "甲", "丙"]})"));
    CloudKeyValueStore store(dir.path());
    QCOMPARE(listIn(store), (QStringList { "乙", "甲", "丙" }));

    // The list goes from 乙, 甲, 丙 to 乙, 甲, 丙, 丁 and then to 乙, 丙, 丁: words without recorded times
    // keep their places, and the new one goes last.
    change(store, { "+丁", "-甲" });
    QCOMPARE(listIn(store), (QStringList { "乙", "丙", "丁" }));
    // Compares the raw JSON value, because listInFile() would turn an element that is not a string
    // into an empty string and hide what it was.
    QCOMPARE(readObject(path).value(listKey),
        QJsonValue(QJsonArray::fromStringList({ "乙", "丙", "丁" })));

    // An older version that writes the array alone again is taken at its word.
    QJsonObject older = readObject(path);
    // Only the array is replaced; whatever else the store saved stays in the object. 戊 thus stands
    // in the array with no recorded change, and must still count.
    older.insert(listKey, QJsonArray::fromStringList({ "乙", "丙", "丁", "戊" }));
    QVERIFY(writeBytes(path, QJsonDocument(older).toJson()));
    CloudKeyValueStore next(dir.path());
    change(next, { "+己" });
    QCOMPARE(listIn(next), (QStringList { "乙", "丙", "丁", "戊", "己" }));
}

void TestCloudMerge::arrayOnlyCopyKeepsItsWords()
{
    QTemporaryDir dir;
    {
        // This store records times for 中 and 国, which the copy below lacks.
        CloudKeyValueStore store(dir.path());
        change(store, { "+中", "+国" });
    }
    // The copy has no 国 and no record of a removal. A word merely missing from such a copy is not
    // taken as removed, so 国 must survive.
    QVERIFY(writeBytes(dir.filePath("keyvalues (conflicted copy 2026-12-21 101530).json"),
        R"({"app.qelvo.favorites": ["中", "人"]})"));
    CloudKeyValueStore store(dir.path());
    // The older version's words carry no times: they count as the oldest.
    QCOMPARE(listIn(store), (QStringList { "人", "中", "国" }));
    QCOMPARE(conflictCopiesIn(dir.path()), QStringList());
}

// Keys that are not lists keep the main file's value; those only a copy has are taken in.
void TestCloudMerge::copyOnlyKeysAreTakenIn()
{
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("keyvalues.json"), R"({"both": "main", "mainOnly": 1})"));
    QVERIFY(writeBytes(dir.filePath("keyvalues.sync-conflict-20261221-101530-ABCDEFG.json"),
        R"({"both": "copy", "copyOnly": 2})"));
    CloudKeyValueStore store(dir.path());
    QCOMPARE(store.keys(), (QStringList { "both", "copyOnly", "mainOnly" }));
    QCOMPARE(store.string("both"), std::optional<QString>("main"));
    const QJsonObject onDisk = readObject(store.filePath());
    // Checked on disk as well: the copy is deleted after the merge, so a value held only in memory
    // would be lost with the store.
    QCOMPARE(onDisk.value("copyOnly"), QJsonValue(2));
    QCOMPARE(conflictCopiesIn(dir.path()), QStringList());
}

// A sync tool that lost track of the file leaves thousands of conflict copies, each the list
// with a word added on another device. An add on the main thread merges a few of them; the rest
// follow while the event loop runs, and no word is lost.
void TestCloudMerge::thousandsOfConflictCopiesAreMergedInSteps()
{
    QTemporaryDir dir;
    {
        CloudKeyValueStore store(dir.path());
        change(store, { "+中" });
    }
    const QJsonObject base = readObject(dir.filePath("keyvalues.json"));
    const QString changesKey = QStringLiteral("app.qelvo.listChanges");
    constexpr int copies = 1000;
    // Order is not tested here; both sides are sorted before comparing, so this list says only
    // which words must exist, each once.
    QStringList expected { "中", "国" };
    for (int n = 0; n < copies; ++n) {
        const QString word = QStringLiteral("w%1").arg(n);
        expected.append(word);
        // Each copy starts from the same base and adds one word of its own, so skipping a single
        // copy would lose exactly one word.
        QJsonObject copy = base;
        QJsonArray list = copy.value(listKey).toArray();
        list.append(word);
        copy.insert(listKey, list);
        QJsonObject changes = copy.value(changesKey).toObject();
        QJsonObject listChanges = changes.value(listKey).toObject();
        // Each word gets its own time and writer id, so no two of them tie. The base's records are
        // kept beside the new one.
        listChanges.insert(word,
            QJsonObject { { "added", 1000000 + n }, { "addedBy", QStringLiteral("d%1").arg(n) } });
        changes.insert(listKey, listChanges);
        copy.insert(changesKey, changes);
        QVERIFY(writeBytes(
            dir.filePath(QStringLiteral("keyvalues.sync-conflict-20261221-101530-D%1.json").arg(n)),
            QJsonDocument(copy).toJson()));
    }
    expected.sort();

    CloudKeyValueStore store(dir.path());
    // The spy starts after the store is opened, so it counts only what is announced from here on.
    QSignalSpy changed(&store, &CloudKeyValueStore::didChangeExternally);
    // The list may already hold words from copies merged so far; the new word is appended to
    // whatever is there.
    QStringList items = listIn(store);
    items.append(QStringLiteral("国"));
    store.setList(items, listKey);
    QVERIFY(store.synchronize());
    // Counted before the event loop gets to run again, so it shows how much the opening and the
    // save did by themselves.
    const qsizetype left = conflictCopiesIn(dir.path()).size();
    // More than 500 of the 1000 copies must be left. With 400 left the test would fail and report
    // that 600 were merged at once.
    QVERIFY2(left > copies / 2,
        qPrintable(
            QStringLiteral("%1 of %2 copies were merged at once").arg(copies - left).arg(copies)));
    // The user's own add must be on disk now, without waiting for the remaining copies, and must
    // not appear twice.
    QCOMPARE(listInFile(store.filePath()).count(QStringLiteral("国")), 1);

    // Waiting this way runs the event loop, which the remaining merges need; the limit is two
    // minutes.
    QTRY_VERIFY_WITH_TIMEOUT(conflictCopiesIn(dir.path()).isEmpty(), 120000);
    QStringList inFile = listInFile(store.filePath());
    inFile.sort();
    // The sorted lists must match exactly, 1002 words, so a duplicate fails the test just as a
    // lost word does.
    QCOMPARE(inFile, expected);
    QStringList inStore = listIn(store);
    inStore.sort();
    QCOMPARE(inStore, expected);
    QVERIFY(!changed.isEmpty());
}

// The sync tool brings only a conflict copy; the main file stays as it was.
void TestCloudMerge::conflictCopyAloneIsMergedOnArrival()
{
    QTemporaryDir dir;
    QTemporaryDir other;
    {
        CloudKeyValueStore store(dir.path());
        change(store, { "+中" });
    }
    // The second device starts from the same file, so its version differs only by the later add of
    // 国.
    QVERIFY(QFile::copy(dir.filePath("keyvalues.json"), other.filePath("keyvalues.json")));
    {
        CloudKeyValueStore device(other.path());
        change(device, { "+国" });
    }

    CloudKeyValueStore store(dir.path());
    QSignalSpy changed(&store, &CloudKeyValueStore::didChangeExternally);
    // Reading the list first fixes the starting point: the copy's word can only come in through
    // the arrival below.
    QCOMPARE(listIn(store), QStringList { "中" });
    // The main file is not touched, so the new file in the folder is all the store has to notice.
    QVERIFY(writeBytes(dir.filePath("keyvalues.sync-conflict-20261221-101530-ABCDEFG.json"),
        readBytes(other.filePath("keyvalues.json"))));
    // Nothing calls synchronize(); the store must merge and announce the change by itself while
    // this line runs the event loop.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(listIn(store), (QStringList { "中", "国" }));
    QCOMPARE(listInFile(store.filePath()), (QStringList { "中", "国" }));
    // Polled instead of checked once, which allows the copy to disappear a little after the
    // signal.
    QTRY_COMPARE(conflictCopiesIn(dir.path()), QStringList());
}

void TestCloudMerge::copyNamesOfSyncTools_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isCopy");
    QTest::addRow("Syncthing") << "keyvalues.sync-conflict-20261221-101530-ABCDEFG.json" << true;
    QTest::addRow("Nextcloud, ownCloud")
        << "keyvalues (conflicted copy 2026-12-21 101530).json" << true;
    QTest::addRow("Dropbox") << "keyvalues (Laptop's conflicted copy 2026-12-21).json" << true;
    // The same form of name as above, but with U+2019 in place of the plain apostrophe; both must
    // be recognised.
    QTest::addRow("Dropbox, typographic apostrophe")
        << "keyvalues (Laptop\u2019s conflicted copy 2026-12-21).json" << true;
    // Starting with the main file's full name is not enough to be a conflict copy, and this file
    // must not be deleted.
    QTest::addRow("a file kept aside") << "keyvalues.json.broken-20261221-101530" << false;
    QTest::addRow("Syncthing's temporary file") << ".syncthing.keyvalues.json.tmp" << false;
    // The conflict marker alone is not enough either: the part before it must belong to the
    // store's own file.
    QTest::addRow("a copy of another file")
        << "notes.sync-conflict-20261221-101530-ABCDEFG.json" << false;
}

// Each tool's copy is merged and deleted; other files in the folder are left alone.
void TestCloudMerge::copyNamesOfSyncTools()
{
    QFETCH(QString, name);
    QFETCH(bool, isCopy);
    // The name rule is tested alone first, so a failure here is told apart from one in the merge
    // below.
    QCOMPARE(CloudKeyValueStore::isConflictCopyName(name), isCopy);

    QTemporaryDir dir;
    {
        CloudKeyValueStore store(dir.path());
        change(store, { "+中" });
    }
    // Every row writes the same content, so the name alone decides whether 人 is taken in.
    QVERIFY(writeBytes(dir.filePath(name), R"({"app.qelvo.favorites": ["中", "人"]})"));
    CloudKeyValueStore store(dir.path());
    QCOMPARE(listIn(store).contains("人"), isCopy);
    QCOMPARE(QFile::exists(dir.filePath(name)), !isCopy);
}

// Another device's sync tool deletes the file and renames its new version into place a moment
// later: the readers never see an empty list.
void TestCloudMerge::fileGoneForAMomentIsNotEmpty()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keyvalues.json");
    QVERIFY(writeBytes(path, R"({"app.qelvo.favorites": ["中"]})"));
    CloudKeyValueStore store(dir.path());
    // Holds the list as it stood at each signal, so a brief empty state would be kept here even if
    // it were soon corrected.
    QStringList seen;
    connect(&store, &CloudKeyValueStore::didChangeExternally, this,
        [&] { seen.append(listIn(store).join(u',')); });
    QCOMPARE(listIn(store), QStringList { "中" });

    QVERIFY(QFile::remove(path));
    // Runs the event loop while the file is missing, giving the store time to notice and, if it
    // were wrong, to announce an empty list.
    QTest::qWait(250);
    QVERIFY(writeBytes(path, R"({"app.qelvo.favorites": ["中", "国"]})"));
    QTRY_COMPARE(listIn(store), (QStringList { "中", "国" }));
    // Exactly one signal with the full list is allowed; an empty entry from the gap or a second
    // announcement would fail.
    QCOMPARE(seen, QStringList { "中,国" });
}

void TestCloudMerge::saveWhileFileIsGoneKeepsOtherKeys_data()
{
    QTest::addColumn<bool>("comesBack");
    QTest::addRow("file renamed into place a moment later") << true;
    QTest::addRow("file stays away") << false;
}

void TestCloudMerge::saveWhileFileIsGoneKeepsOtherKeys()
{
    QFETCH(bool, comesBack);
    QTemporaryDir dir;
    const QString path = dir.filePath("keyvalues.json");
    QVERIFY(writeBytes(path, R"({"other": 1, "app.qelvo.favorites": ["中"]})"));
    CloudKeyValueStore store(dir.path());
    QCOMPARE(listIn(store), QStringList { "中" });

    QVERIFY(QFile::remove(path));
    // Starts without a thread and is joinable only in the row where the file comes back.
    std::thread syncTool;
    if (comesBack) {
        syncTool = std::thread([&] {
            // The delay lets the save below begin while the file is still missing. The main thread
            // makes no use of the event loop meanwhile.
            QThread::msleep(100);
            writeBytes(path, R"({"other": 1, "new": 2, "app.qelvo.favorites": ["中", "人"]})");
        });
    }
    store.setList({ "中", "国" }, listKey);
    // The result is kept and checked only after the join: QVERIFY returns on failure, and
    // destroying a std::thread that is still joinable ends the whole program.
    const bool saved = store.synchronize();
    if (syncTool.joinable())
        syncTool.join();
    QVERIFY(saved);

    const QJsonObject onDisk = readObject(path);
    // Holds in both rows. If the file stays away, this value can only come from what the store
    // read before the file was removed.
    QCOMPARE(onDisk.value("other"), QJsonValue(1));
    if (comesBack) {
        QCOMPARE(onDisk.value("new"), QJsonValue(2));
        // 人 comes from an array without times and so counts as older than the 国 just added, which
        // puts it in the middle.
        QCOMPARE(listInFile(path), (QStringList { "中", "人", "国" }));
    } else {
        QCOMPARE(listInFile(path), (QStringList { "中", "国" }));
    }
}

// Sets up a QCoreApplication, which gives the waiting macros and the store an event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestCloudMerge)
#include "tst_cloudmerge.moc"
