// Qelvo: learn and look up Wubi codes.
#include "kit/CloudKeyValueStore.h"
#include "kit/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using kit::CloudKeyValueStore;

namespace {

// Long enough for a file-system event to arrive and settle when one is coming.
constexpr int quietMilliseconds = 400;

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QJsonObject readObject(const QString &path)
{
    return QJsonDocument::fromJson(readBytes(path)).object();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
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

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void synchronizedValueReachesAnotherStore();
    void fileIsFirstReadWhenUsed();
    void unusableFileReadsEmptyAndIsKeptUntilSave_data();
    void unusableFileReadsEmptyAndIsKeptUntilSave();
    void unreadableFileReadsEmpty();
    void missingFolderIsCreatedOnSave();
    void unwritableFolderKeepsValueInMemory();
    void saveKeepsKeysWrittenElsewhere();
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

void TestCloudKeyValueStore::unusableFileReadsEmptyAndIsKeptUntilSave_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addRow("empty") << QByteArray("");
    QTest::addRow("truncated") << QByteArray(R"({"list": ["好", "中)");
    QTest::addRow("not json") << QByteArray("\x89PNG\r\n\x1a\n");
    QTest::addRow("array") << QByteArray(R"(["好"])");
    QTest::addRow("string") << QByteArray(R"("好")");
    QTest::addRow("null") << QByteArray("null");
}

void TestCloudKeyValueStore::unusableFileReadsEmptyAndIsKeptUntilSave()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(CloudKeyValueStore::fileNameInFolder());
    QVERIFY(writeBytes(path, content));

    CloudKeyValueStore store(dir.path());
    QVERIFY(store.keys().isEmpty());
    QVERIFY(!store.array("list"));
    QVERIFY(store.synchronize());
    store.setObject(QStringList { "新" }, "list");
    QCOMPARE(readBytes(path), content);

    QVERIFY(store.synchronize());
    QCOMPARE(readObject(path), QJsonObject({ { "list", QJsonArray { "新" } } }));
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

void TestCloudKeyValueStore::saveKeepsKeysWrittenElsewhere()
{
    QTemporaryDir dir;
    CloudKeyValueStore first(dir.path());
    CloudKeyValueStore second(dir.path());
    first.setObject("one", "first");
    QVERIFY(first.synchronize());
    second.setObject("two", "second");
    QVERIFY(second.synchronize());

    const QJsonObject onDisk = readObject(second.filePath());
    QCOMPARE(onDisk.value("first"), QJsonValue("one"));
    QCOMPARE(onDisk.value("second"), QJsonValue("two"));
    QCOMPARE(second.string("first"), std::optional<QString>("one"));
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
