// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/CloudKeyValueStore.h"
#include "kit/UserDefaults.h"

#include "support/FileContents.h"
#include "support/PrivateRuntime.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <algorithm>

#include <unistd.h>

using kit::CloudKeyValueStore;

namespace {

// Long enough for a file-system event to arrive and settle when one is coming.
constexpr int quietMilliseconds = 400;

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// Gives the file a modification time `seconds` in the past.
bool ageFile(const QString &path, int seconds)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(
            QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime);
}

// How another device's sync tool or another process may change the file.
enum class ExternalWrite { renamedOver, editedInPlace };

bool writeExternally(ExternalWrite how, const QString &path, const QByteArray &bytes)
{
    if (how == ExternalWrite::editedInPlace)
        return writeBytes(path, bytes);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The file watches the process holds (Linux): each is an inotify descriptor.
int fileWatchCount()
{
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot))
        count += fd.symLinkTarget().endsWith(QLatin1String("anon_inode:inotify"));
    return count;
}

class EnvironmentVariable
{
public:
    EnvironmentVariable(const char *name, const QByteArray &value)
        : m_name(name), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentVariable()
    {
        if (m_old.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, m_old);
    }

private:
    const char *m_name;
    QByteArray m_old;
};

} // namespace

class TestCloudKeyValueStore : public QObject
{
    Q_OBJECT

    // Where the stores keep their lock files while the test runs.
    PrivateRuntime m_runtime;

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void synchronizedValueReachesAnotherStore();
    void fileIsFirstReadWhenUsed();
    void unusableFileReadsEmptyAndIsKeptAsideOnSave_data();
    void unusableFileReadsEmptyAndIsKeptAsideOnSave();
    void fileStillBeingWrittenIsMergedOnceWhole();
    void unreadableFileReadsEmpty();
    void missingFolderIsCreatedOnSave();
    void unwritableFolderKeepsValueInMemory();
    void saveKeepsKeysWrittenElsewhere();
    void reloadKeepsValuesNotYetWritten_data();
    void reloadKeepsValuesNotYetWritten();
    void fileWrittenInStepsIsReadOnceWhole_data();
    void fileWrittenInStepsIsReadOnceWhole();
    void externalChangeIsAnnounced_data();
    void externalChangeIsAnnounced();
    void fileCreatedInMissingFolderIsAnnounced();
    void ownWritesAreNotAnnounced();
    void defaultFolder_data();
    void defaultFolder();
};

void TestCloudKeyValueStore::synchronizedValueReachesAnotherStore()
{
    QTemporaryDir dir;
    CloudKeyValueStore writer(dir.path());
    writer.setObject(QStringList { "好", "中" }, "list");
    writer.setObject(true, "flag");
    QVERIFY(writer.synchronize());

    const CloudKeyValueStore reader(dir.path());
    QCOMPARE(reader.array("list"), std::optional(QVariantList { "好", "中" }));
    QCOMPARE(reader.object("flag"), QVariant(true));
    QVERIFY(!reader.array("flag"));
    QVERIFY(!reader.array("missing"));
    QVERIFY(!reader.object("missing").isValid());
    QCOMPARE(readObject(writer.filePath()).value("list"), QJsonValue(QJsonArray { "好", "中" }));
}

void TestCloudKeyValueStore::fileIsFirstReadWhenUsed()
{
    QTemporaryDir dir;
    const int watchesBefore = fileWatchCount();
    CloudKeyValueStore store(dir.path());
    // A store made at launch and first used later reads what was written meanwhile, and
    // holds no file watch until then.
    if (QDir(QStringLiteral("/proc/self/fd")).exists())
        QCOMPARE(fileWatchCount(), watchesBefore);
    QVERIFY(writeExternally(ExternalWrite::renamedOver, store.filePath(), R"({"k": "v"})"));
    QCOMPARE(store.string("k"), std::optional<QString>("v"));
    if (QDir(QStringLiteral("/proc/self/fd")).exists())
        QCOMPARE(fileWatchCount(), watchesBefore + 1);
}

void TestCloudKeyValueStore::unusableFileReadsEmptyAndIsKeptAsideOnSave_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("unreadable");
    QTest::addRow("truncated") << QByteArray(R"({"list": ["好", "中)") << false;
    QTest::addRow("trailing comma") << QByteArray(R"({"list": ["好"],})") << false;
    QTest::addRow("not json") << QByteArray("\x89PNG\r\n\x1a\n") << false;
    QTest::addRow("array") << QByteArray(R"(["好"])") << false;
    QTest::addRow("string") << QByteArray(R"("好")") << false;
    QTest::addRow("null") << QByteArray("null") << false;
    QTest::addRow("no read permission") << QByteArray(R"({"list": ["好"]})") << true;
}

// What cannot be read is never replaced by our keys alone: a save keeps it beside the new
// file, byte for byte, says so, and reports that the old content was not merged.
void TestCloudKeyValueStore::unusableFileReadsEmptyAndIsKeptAsideOnSave()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, unreadable);
    if (unreadable && ::geteuid() == 0)
        QSKIP("root reads any file");
    QTemporaryDir dir;
    const QString path = dir.filePath(CloudKeyValueStore::fileNameInFolder());
    QVERIFY(writeBytes(path, content));
    if (unreadable)
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    // Written a while ago: nobody is writing it now.
    QVERIFY(ageFile(path, 60));

    CloudKeyValueStore store(dir.path());
    QVERIFY(store.keys().isEmpty());
    QVERIFY(!store.array("list"));
    QVERIFY(!store.synchronize());
    store.setObject(QStringList { "新" }, "list");
    QCOMPARE(readBytes(path), content);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("keyvalues\\.json.*broken-"));
    QVERIFY(!store.synchronize());
    QCOMPARE(readObject(path), QJsonObject({ { "list", QJsonArray { "新" } } }));
    const QStringList aside = QDir(dir.path()).entryList({ "keyvalues.json.broken-*" });
    QCOMPARE(aside.size(), 1);
    if (unreadable)
        QVERIFY(QFile::setPermissions(dir.filePath(aside.first()), QFileDevice::ReadOwner));
    QCOMPARE(readBytes(dir.filePath(aside.first())), content);

    // From then on the file is ours again and saves succeed.
    store.setObject(QStringList { "新", "又" }, "list");
    QVERIFY(store.synchronize());
    QCOMPARE(QDir(dir.path()).entryList({ "keyvalues.json.broken-*" }).size(), 1);

    // An empty file holds nothing to lose and is simply replaced.
    QVERIFY(writeBytes(path, ""));
    QVERIFY(ageFile(path, 60));
    CloudKeyValueStore another(dir.path());
    another.setObject("v", "k");
    QVERIFY(another.synchronize());
    QCOMPARE(readObject(path), QJsonObject({ { "k", "v" } }));
}

// A sync tool that writes the file in place is seen half-way, its closing brace missing. The
// save waits for it rather than replace it, and once the file is whole, both its keys and
// ours are in it.
void TestCloudKeyValueStore::fileStillBeingWrittenIsMergedOnceWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(CloudKeyValueStore::fileNameInFolder());
    QFile tool(path);
    QVERIFY(tool.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(tool.write(R"({"app.qelvo.favorites": ["甲", "乙"], "other": )") > 0);
    QVERIFY(tool.flush());

    CloudKeyValueStore store(dir.path());
    store.setObject(QStringList { "本机" }, "mine");
    QVERIFY(!store.synchronize());
    QCOMPARE(store.array("mine"), std::optional(QVariantList { "本机" }));

    // The tool finishes its write on the file it opened.
    QVERIFY(tool.write(R"("value"})") > 0);
    tool.close();

    QTRY_COMPARE_WITH_TIMEOUT(
        readObject(path).value("mine"), QJsonValue(QJsonArray { "本机" }), 10000);
    const QJsonObject onDisk = readObject(path);
    QCOMPARE(onDisk.value("app.qelvo.favorites"), QJsonValue(QJsonArray { "甲", "乙" }));
    QCOMPARE(onDisk.value("other"), QJsonValue("value"));
    QCOMPARE(store.string("other"), std::optional<QString>("value"));
    QVERIFY(QDir(dir.path()).entryList({ "keyvalues.json.broken-*" }).isEmpty());
}

// A folder where the file should be cannot be read as a file (root reads any file, so a
// permission bit would not do).
void TestCloudKeyValueStore::unreadableFileReadsEmpty()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(CloudKeyValueStore::fileNameInFolder()));
    CloudKeyValueStore store(dir.path());
    QVERIFY(store.keys().isEmpty());
    store.setObject("x", "k");
    QVERIFY(!store.synchronize());
    QCOMPARE(store.string("k"), std::optional<QString>("x"));
}

void TestCloudKeyValueStore::missingFolderIsCreatedOnSave()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("a/b/cloud");
    CloudKeyValueStore store(folder);
    QVERIFY(!QFileInfo::exists(folder));
    store.setObject(QStringList { "好" }, "list");
    QVERIFY(store.synchronize());
    QCOMPARE(readObject(store.filePath()).value("list"), QJsonValue(QJsonArray { "好" }));
}

void TestCloudKeyValueStore::unwritableFolderKeepsValueInMemory()
{
    QTemporaryDir dir;
    // A plain file where the folder should be: nothing can be created under it.
    const QString blocker = dir.filePath("cloud");
    QVERIFY(writeBytes(blocker, "not a folder"));
    CloudKeyValueStore store(blocker);
    store.setObject(QStringList { "好" }, "list");
    QVERIFY(!store.synchronize());
    QCOMPARE(store.array("list"), std::optional(QVariantList { "好" }));
    QCOMPARE(readBytes(blocker), QByteArray("not a folder"));

    // Once the folder can be made, the pending value is written.
    QVERIFY(QFile::remove(blocker));
    QVERIFY(store.synchronize());
    QCOMPARE(readObject(store.filePath()).value("list"), QJsonValue(QJsonArray { "好" }));
}

// Both stores have read the file before either writes; the second save, made before any
// change notice could arrive, merges onto the file as it is now.
void TestCloudKeyValueStore::saveKeepsKeysWrittenElsewhere()
{
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath(CloudKeyValueStore::fileNameInFolder()), R"({"old": 1})"));
    CloudKeyValueStore first(dir.path());
    CloudKeyValueStore second(dir.path());
    QCOMPARE(first.keys(), QStringList { "old" });
    QCOMPARE(second.keys(), QStringList { "old" });

    first.setObject("one", "first");
    QVERIFY(first.synchronize());
    second.setObject("two", "second");
    QVERIFY(second.synchronize());

    const QJsonObject onDisk = readObject(second.filePath());
    QCOMPARE(onDisk.value("first"), QJsonValue("one"));
    QCOMPARE(onDisk.value("second"), QJsonValue("two"));
    QCOMPARE(onDisk.value("old"), QJsonValue(1));
    QCOMPARE(second.string("first"), std::optional<QString>("one"));
}

void TestCloudKeyValueStore::reloadKeepsValuesNotYetWritten_data()
{
    QTest::addColumn<bool>("saveFailed");
    QTest::addRow("not yet synchronised") << false;
    QTest::addRow("after a failed save") << true;
}

// A change from elsewhere arrives while a value set here is not yet in the file: what is read
// back holds both.
void TestCloudKeyValueStore::reloadKeepsValuesNotYetWritten()
{
    QFETCH(bool, saveFailed);
    QTemporaryDir dir;
    const QString folder = dir.filePath("cloud");
    if (saveFailed)
        QVERIFY(writeBytes(folder, "not a folder yet"));
    else
        QVERIFY(QDir().mkpath(folder));
    CloudKeyValueStore store(folder);
    QSignalSpy changed(&store, &CloudKeyValueStore::didChangeExternally);
    store.setObject(QStringList { "新" }, "app.qelvo.favorites");
    if (saveFailed) {
        QVERIFY(!store.synchronize());
        // The sync tool makes the folder and brings another device's file.
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkpath(folder));
    }
    QVERIFY(writeExternally(ExternalWrite::renamedOver, store.filePath(),
        R"({"app.qelvo.favorites": ["旧"], "other": "theirs"})"));

    QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 1, 2000);
    QCOMPARE(store.string("other"), std::optional<QString>("theirs"));
    QCOMPARE(store.array("app.qelvo.favorites"), std::optional(QVariantList { "新" }));
    QVERIFY(store.synchronize());
    const QJsonObject onDisk = readObject(store.filePath());
    QCOMPARE(onDisk.value("app.qelvo.favorites"), QJsonValue(QJsonArray { "新" }));
    QCOMPARE(onDisk.value("other"), QJsonValue("theirs"));
}

void TestCloudKeyValueStore::fileWrittenInStepsIsReadOnceWhole_data()
{
    QTest::addColumn<ExternalWrite>("how");
    QTest::addRow("renamed over") << ExternalWrite::renamedOver;
    QTest::addRow("edited in place") << ExternalWrite::editedInPlace;
}

// A sync tool that brings a file in several steps, each shorter than the settle time but
// together longer, gives one notice, with what it wrote last.
void TestCloudKeyValueStore::fileWrittenInStepsIsReadOnceWhole()
{
    QFETCH(ExternalWrite, how);
    const QByteArrayList steps = { R"({"step": )", R"({"step": "1"})", R"({"step": "2", )",
        R"({"step": "3"})", R"({"step": "last"})" };
    // A busy machine may stall the writer for longer than the settle time between two steps,
    // and then two notices are right; such a try tells nothing and is made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QTemporaryDir dir;
        CloudKeyValueStore store(dir.path());
        store.setObject("start", "step");
        QVERIFY(store.synchronize());
        QSignalSpy changed(&store, &CloudKeyValueStore::didChangeExternally);

        QElapsedTimer elapsed;
        elapsed.start();
        qint64 longestGap = 0;
        qint64 last = 0;
        for (const QByteArray &step : steps) {
            QVERIFY(writeExternally(how, store.filePath(), step));
            longestGap = std::max(longestGap, elapsed.elapsed() - last);
            last = elapsed.elapsed();
            QTest::qWait(15);
        }
        QVERIFY2(elapsed.elapsed() > 50, "the steps must span more than the settle time");

        QVERIFY(changed.wait(2000));
        QCOMPARE(store.string("step"), std::optional<QString>("last"));
        QTest::qWait(quietMilliseconds);
        if (longestGap >= 25)
            continue;
        QCOMPARE(changed.count(), 1);
        return;
    }
    QSKIP("the machine was too busy to write the steps in time");
}

void TestCloudKeyValueStore::externalChangeIsAnnounced_data()
{
    QTest::addColumn<ExternalWrite>("how");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QVariant>("expected");

    const QByteArray list = R"({"list": ["好", "中"]})";
    QTest::addRow("renamed over") << ExternalWrite::renamedOver << list
                                  << QVariant(QVariantList { "好", "中" });
    QTest::addRow("edited in place")
        << ExternalWrite::editedInPlace << list << QVariant(QVariantList { "好", "中" });
    QTest::addRow("made corrupt") << ExternalWrite::renamedOver << QByteArray("{\"list\": [")
                                  << QVariant();
}

void TestCloudKeyValueStore::externalChangeIsAnnounced()
{
    QFETCH(ExternalWrite, how);
    QFETCH(QByteArray, content);
    QFETCH(QVariant, expected);

    QTemporaryDir dir;
    CloudKeyValueStore store(dir.path());
    store.setObject(QStringList { "旧" }, "list");
    QVERIFY(store.synchronize());
    QSignalSpy changed(&store, &CloudKeyValueStore::didChangeExternally);

    QVERIFY(writeExternally(how, store.filePath(), content));
    QVERIFY(changed.wait(2000));
    QCOMPARE(store.object("list"), expected);

    // The watch survives the change: a second one is announced too.
    QVERIFY(writeExternally(how, store.filePath(), R"({"list": ["再"]})"));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 2000);
    QCOMPARE(store.array("list"), std::optional(QVariantList { "再" }));
}

void TestCloudKeyValueStore::fileCreatedInMissingFolderIsAnnounced()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("synced/cloud");
    CloudKeyValueStore store(folder);
    QSignalSpy changed(&store, &CloudKeyValueStore::didChangeExternally);

    // Another process makes the folder first and the file a moment later.
    QVERIFY(QDir().mkpath(folder));
    QTest::qWait(100);
    QVERIFY(writeExternally(ExternalWrite::renamedOver, store.filePath(), R"({"k": "v"})"));
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 1, 2000);
    QCOMPARE(store.string("k"), std::optional<QString>("v"));
}

void TestCloudKeyValueStore::ownWritesAreNotAnnounced()
{
    QTemporaryDir dir;
    CloudKeyValueStore store(dir.path());
    QSignalSpy changed(&store, &CloudKeyValueStore::didChangeExternally);
    for (int i = 0; i < 3; ++i) {
        store.setObject(QStringList { QString::number(i) }, "list");
        QVERIFY(store.synchronize());
    }
    store.removeObject("list");
    QVERIFY(store.synchronize());
    QTest::qWait(quietMilliseconds);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!readObject(store.filePath()).contains("list"));
}

void TestCloudKeyValueStore::defaultFolder_data()
{
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<QString>("expected");

    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QTest::addRow("nothing chosen") << QByteArray() << QVariant() << data + "/cloud";
    QTest::addRow("empty environment") << QByteArray("") << QVariant() << data + "/cloud";
    QTest::addRow("setting") << QByteArray() << QVariant("/sync/qelvo") << "/sync/qelvo";
    QTest::addRow("setting of another type") << QByteArray() << QVariant(7) << data + "/cloud";
    QTest::addRow("home in setting")
        << QByteArray() << QVariant("~/Sync") << QDir::homePath() + "/Sync";
    QTest::addRow("environment wins")
        << QByteArray("/env/cloud") << QVariant("/sync/qelvo") << "/env/cloud";
}

void TestCloudKeyValueStore::defaultFolder()
{
    QFETCH(QByteArray, environment);
    QFETCH(QVariant, setting);
    QFETCH(QString, expected);

    const EnvironmentVariable variable("QELVO_CLOUD_DIR", environment);
    kit::UserDefaults &defaults = kit::UserDefaults::standard();
    defaults.setObject(setting, "CloudKeyValueStoreFolder");
    QCOMPARE(CloudKeyValueStore::defaultFolder(), expected);
    defaults.removeObject("CloudKeyValueStoreFolder");
}

QTEST_GUILESS_MAIN(TestCloudKeyValueStore)
#include "tst_cloudkeyvaluestore.moc"
