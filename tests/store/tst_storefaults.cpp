// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The stored files under faults from outside: a writer killed at any moment, a disk that fills
// up, a cloud folder that turns read-only or goes away and comes back, the process out of file
// descriptors, a file it may not read, lock files planted by another user or held by another
// program, temporary files of killed writers.
#include "kit/CloudKeyValueStore.h"
#include "kit/JsonObjectFile.h"
#include "kit/SaveFailures.h"
#include "kit/StoreLock.h"
#include "kit/UserDefaults.h"
#include "practice/ScheduleFile.h"

#include "support/FileContents.h"
#include "support/PrivateHome.h"
#include "support/StoredList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest/QtTest>

#include <csignal>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString favoritesKey = QStringLiteral("app.qelvo.favorites");
const QString localKey = QStringLiteral("KZORFavoritesItemsKey");

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

QString peerProgram()
{
    return QStringLiteral(QELVO_BIN_DIR "/cloudpeer");
}

struct Device
{
    QString cloud;
    QString settings;
};

Device deviceIn(const QTemporaryDir &dir)
{
    return { dir.filePath("cloud"), dir.filePath("device/Qelvo.json") };
}

QString cloudFile(const Device &device)
{
    return device.cloud + u'/' + kit::CloudKeyValueStore::fileNameInFolder();
}

/** A running device of its own: "+word" adds a favourite, each answered with "done". */
class Peer
{
public:
    explicit Peer(const Device &device, std::function<void()> childSetup = {},
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        if (childSetup)
            m_process.setChildProcessModifier(childSetup);
        m_process.start(
            peerProgram(), { QStringLiteral("serve"), device.cloud, device.settings, "-" });
    }
    ~Peer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished();
    }
    bool waitFor(const QByteArray &line)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            if (m_process.canReadLine()) {
                if (m_process.readLine().trimmed() == line)
                    return true;
                continue;
            }
            if (!m_process.waitForReadyRead(int(20000 - timer.elapsed())))
                return false;
        }
        return false;
    }
    bool add(const QString &word)
    {
        m_process.write(QByteArray("+") + word.toUtf8() + '\n');
        return waitFor("done");
    }
    QByteArray errors() { return m_process.readAllStandardError(); }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

/**
 * One of the three stored files (the practice schedule, the preferences, the cloud key-value
 * file) through its own store in this process: open() reads it as at first use, save() records
 * one change more and saves it, held() lists what the store holds (cards or keys).
 */
struct Store
{
    QString path;
    std::function<void()> open;
    std::function<bool()> save;
    std::function<QStringList()> held;
};

const QDateTime reviewTime = QDateTime(QDate(2026, 12, 21), QTime(9, 0));
const QStringList reviewed { "一", "地", "在", "要", "工" };

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// A store of `kind` over a file in `folder`, the file holding one item ("一" or "seed") already.
void makeStoreWithOneItem(const QString &kind, const QString &folder, Store &store)
{
    if (kind == u"practice") {
        store.path = folder + QStringLiteral("/practice.json");
        auto file = std::make_shared<practice::ScheduleFile>(store.path);
        auto schedule = std::make_shared<practice::Schedule>(QStringLiteral("here"));
        practice::Schedule first(QStringLiteral("here"));
        first.record(true, reviewed.at(0), true, 500, reviewTime);
        QVERIFY(file->save(first));
        auto count = std::make_shared<int>(0);
        store.open = [=] { *schedule = file->load(); };
        store.save = [=] {
            schedule->record(true, reviewed.at(++*count), true, 500, reviewTime);
            return file->save(*schedule);
        };
        store.held = [=] { return sorted(schedule->reviewedCharacters(true)); };
    } else if (kind == u"preferences") {
        store.path = folder + QStringLiteral("/Qelvo.json");
        QVERIFY(writeFile(store.path, R"({"seed": 1})"));
        auto defaults = std::make_shared<kit::UserDefaults>(store.path);
        auto count = std::make_shared<int>(0);
        store.open = [=] { defaults->object(QStringLiteral("seed")); };
        store.save = [=] {
            const int n = ++*count;
            defaults->setObject(n, QStringLiteral("k%1").arg(n));
            return defaults->synchronize();
        };
        store.held = [=] {
            QStringList keys;
            for (const char *key : { "seed", "k1", "k2", "k3" }) {
                if (defaults->object(QString::fromLatin1(key)).isValid())
                    keys.append(QString::fromLatin1(key));
            }
            return sorted(keys);
        };
    } else {
        store.path = folder + u'/' + kit::CloudKeyValueStore::fileNameInFolder();
        QVERIFY(writeFile(store.path, R"({"seed": 1})"));
        auto cloud = std::make_shared<kit::CloudKeyValueStore>(folder);
        auto count = std::make_shared<int>(0);
        store.open = [=] { cloud->keys(); };
        store.save = [=] {
            const int n = ++*count;
            cloud->setObject(n, QStringLiteral("k%1").arg(n));
            return cloud->synchronize();
        };
        store.held = [=] { return cloud->keys(); };
    }
}

// What a store of `kind` holds after `saves` saves over the file with one item.
QStringList heldAfter(const QString &kind, int saves)
{
    if (kind == u"practice")
        return sorted(reviewed.mid(0, saves + 1));
    QStringList keys { "seed" };
    for (int n = 1; n <= saves; ++n)
        keys.append(QStringLiteral("k%1").arg(n));
    return sorted(keys);
}

QStringList keptAside(const QString &path)
{
    return QDir(QFileInfo(path).path()).entryList({ QFileInfo(path).fileName() + ".broken-*" });
}

/**
 * Every file descriptor of this process in use, under a lowered limit, until release(); then
 * `free` are given back, so that exactly that many files can be opened.
 */
class DescriptorsUsedUp
{
public:
    explicit DescriptorsUsedUp(int free = 0)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        const rlimit lowered { std::min<rlim_t>(m_limit.rlim_cur, 512), m_limit.rlim_max };
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_fds.append(fd);
        m_full = errno == EMFILE;
        for (int n = 0; n < free && !m_fds.isEmpty(); ++n)
            ::close(m_fds.takeLast());
    }
    ~DescriptorsUsedUp() { release(); }
    bool isFull() const { return m_full; }
    void release()
    {
        for (const int fd : std::as_const(m_fds))
            ::close(fd);
        m_fds.clear();
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }

private:
    rlimit m_limit {};
    QList<int> m_fds;
    bool m_full = false;
};

// The lock file that the program before this one took in the shared temporary folder, under a
// name anyone could work out.
QString lockInSharedTemp(const QString &kind, const QString &guarded)
{
    return QStringLiteral("/tmp/qelvo-%1-").arg(kind)
        + QString::fromLatin1(QCryptographicHash::hash(
            QFileInfo(guarded).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1)
                                  .toHex()
                                  .left(20))
        + QStringLiteral(".lock");
}

constexpr uid_t nobody = 65534;

} // namespace

class TestStoreFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writerKilledAtAnyMomentLeavesOldOrNewList();
    void fullDiskFailsVisiblyAndLosesNothing();
    void readOnlyCloudFolderKeepsLocalCopyAndResyncs();
    void cloudFolderThatGoesAndComesBackResyncs();
    void transientReadErrorLeavesTheFileAlone_data();
    void transientReadErrorLeavesTheFileAlone();
    void lockFilesPlantedByAnotherUserHoldNothingUp();
    void lockHeldByAnotherProgramFailsAndSaysSo();
    void staleTemporariesGoAtTheNextSave_data();
    void staleTemporariesGoAtTheNextSave();
    void favoriteTheCloudMissedReachesItLater();

private:
    // The runtime folder of this test and its children, where the stores keep their locks.
    PrivateHome m_home;
};

void TestStoreFaults::initTestCase()
{
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home.runtimeFolder()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.path("cache")));
    // The practice schedule keeps this device's id in the preferences.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path("config")));
}

void TestStoreFaults::writerKilledAtAnyMomentLeavesOldOrNewList()
{
    // Each round starts a writer that saves the favourites over and over and kills it at a
    // moment drawn from a fixed seed; what both copies hold is then one of the lists it saved.
    QRandomGenerator random(15);
    const int rounds = qEnvironmentVariableIntValue("QELVO_KILL_ROUNDS") > 0
        ? qEnvironmentVariableIntValue("QELVO_KILL_ROUNDS")
        : 25;
    QTemporaryDir dir;
    const Device device = deviceIn(dir);
    int killedWhileWriting = 0;
    // The files a writer has saved once; until then a round may end before its first save (a
    // busy machine can take longer than the drawn moment to start the writer at all).
    QSet<QString> saved;
    for (int round = 0; round < rounds; ++round) {
        const QString tag = QStringLiteral("r%1-").arg(round);
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(peerProgram(),
            { QStringLiteral("save"), device.cloud, device.settings, "100000", tag });
        QVERIFY(writer.waitForStarted());
        QTest::qSleep(int(random.bounded(20, 120)));
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished());
        killedWhileWriting += writer.exitStatus() == QProcess::CrashExit;

        for (const auto &[path, key] :
            { std::pair(cloudFile(device), favoritesKey), std::pair(device.settings, localKey) }) {
            const std::optional<QStringList> list = storedList(path, key);
            if (!list && !saved.contains(path) && !QFile::exists(path))
                continue; // killed before its first save
            saved.insert(path);
            QVERIFY2(list,
                qPrintable(path
                    + (QFile::exists(path) ? QStringLiteral(" is not whole in round ")
                                           : QStringLiteral(" is gone in round "))
                    + QString::number(round)));
            // A saved list is <tag><i> and <tag>, of this round or of an earlier one, in the
            // order of their first addition.
            QCOMPARE(list->size(), 2);
            const QString &tagOf = list->at(0).endsWith(u'-') ? list->at(0) : list->at(1);
            const QString &word = list->at(0).endsWith(u'-') ? list->at(1) : list->at(0);
            QVERIFY2(
                word.startsWith(tagOf) && word.size() > tagOf.size(), qPrintable(list->join(u',')));
        }
        // Both files moved past nothing but whole writes; leftovers of a write in progress go.
        const QStringList stray = QDir(device.cloud).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : stray)
            QVERIFY2(name == kit::CloudKeyValueStore::fileNameInFolder()
                    || name.startsWith(kit::CloudKeyValueStore::fileNameInFolder()),
                qPrintable(name));
    }
    QVERIFY(killedWhileWriting > rounds / 2);
}

void TestStoreFaults::fullDiskFailsVisiblyAndLosesNothing()
{
    // A file size limit stands in for a full disk: writes past it fail as they would with no
    // space left, and the limit can be lifted again while the program runs.
    QTemporaryDir dir;
    const Device device = deviceIn(dir);
    constexpr rlim_t limit = 1500;
    Peer peer(device, [] {
        std::signal(SIGXFSZ, SIG_IGN); // a failed write, not the end of the program
        const rlimit small { limit, RLIM_INFINITY };
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    QVERIFY(peer.waitFor("ready"));
    QVERIFY(peer.add(QStringLiteral("first")));
    const std::optional<QStringList> savedCloud = storedList(cloudFile(device), favoritesKey);
    const std::optional<QStringList> savedLocal = storedList(device.settings, localKey);
    QCOMPARE(savedCloud, QStringList { "first" });
    QCOMPARE(savedLocal, QStringList { "first" });
    const QByteArray cloudBefore = kit::JsonObjectFile::read(cloudFile(device)).bytes;
    peer.errors();

    // Long words fill the files past the limit.
    const QString longWord = QString(2000, u'x');
    QVERIFY(peer.add(longWord));
    const QByteArray errors = peer.errors();
    // Neither file is cut short at the limit: both keep what they held.
    QCOMPARE(kit::JsonObjectFile::read(cloudFile(device)).bytes, cloudBefore);
    QCOMPARE(storedList(device.settings, localKey), QStringList { "first" });
    QCOMPARE(QDir(device.cloud).entryList(QDir::Files).size(), 1);
    QVERIFY2(errors.contains("cannot be written"), errors.constData());

    // Space returns: the next save writes everything, the word that failed included.
    const rlimit unlimited { RLIM_INFINITY, RLIM_INFINITY };
    QCOMPARE(::prlimit(pid_t(peer.process().processId()), RLIMIT_FSIZE, &unlimited, nullptr), 0);
    QVERIFY(peer.add(QStringLiteral("third")));
    const QStringList all { "first", longWord, "third" };
    QCOMPARE(storedList(cloudFile(device), favoritesKey), all);
    QCOMPARE(storedList(device.settings, localKey), all);
}

void TestStoreFaults::readOnlyCloudFolderKeepsLocalCopyAndResyncs()
{
    QTemporaryDir dir;
    const Device device = deviceIn(dir);
    QVERIFY(QDir().mkpath(device.cloud) && QDir().mkpath(QFileInfo(device.settings).path()));
    // Permissions do not hold for root: the writer then runs as nobody, in folders it may use.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        for (const QString &folder :
            { dir.path(), device.cloud, QFileInfo(device.settings).path() })
            QVERIFY(QFile::setPermissions(folder, all));
    }
    const QFile::Permissions writable = QFileInfo(device.cloud).permissions();
    // The other user keeps its locks in a folder of its own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (asRoot) {
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath("cache-of-nobody"));
    }
    auto peer = std::make_unique<Peer>(
        device,
        [asRoot] {
            if (asRoot && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(70);
        },
        environment);
    QVERIFY(peer->waitFor("ready"));
    QVERIFY(peer->add(QStringLiteral("a")));
    QCOMPARE(storedList(cloudFile(device), favoritesKey), QStringList { "a" });

    QVERIFY(QFile::setPermissions(
        device.cloud, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    QVERIFY(peer->add(QStringLiteral("b")));
    // The cloud copy stays as it was; the local copy has the new favourite.
    QCOMPARE(storedList(cloudFile(device), favoritesKey), QStringList { "a" });
    QCOMPARE(storedList(device.settings, localKey), QStringList({ "a", "b" }));

    // Writable again: what could not be written reaches the cloud, at the latest as the
    // program ends.
    QVERIFY(QFile::setPermissions(device.cloud, writable));
    peer.reset();
    QCOMPARE(storedList(cloudFile(device), favoritesKey), QStringList({ "a", "b" }));
    QCOMPARE(storedList(device.settings, localKey), QStringList({ "a", "b" }));
}

void TestStoreFaults::cloudFolderThatGoesAndComesBackResyncs()
{
    // The cloud folder is a sync tool's mount: while it is unmounted its path is an empty
    // folder, and what is written there is hidden once the mount is back.
    QTemporaryDir dir;
    const Device device = deviceIn(dir);
    const QString mounted = dir.filePath("mounted");
    QVERIFY(QDir().mkpath(mounted));
    QVERIFY(QFile::link(mounted, device.cloud));
    auto peer = std::make_unique<Peer>(device);
    QVERIFY(peer->waitFor("ready"));
    QVERIFY(peer->add(QStringLiteral("a")));
    QCOMPARE(storedList(cloudFile(device), favoritesKey), QStringList { "a" });

    // Unmounted: an empty folder at the path.
    QVERIFY(QFile::remove(device.cloud));
    QVERIFY(QDir().mkpath(device.cloud));
    QVERIFY(peer->add(QStringLiteral("b")));
    QCOMPARE(storedList(device.settings, localKey), QStringList({ "a", "b" }));

    // Mounted again: the folder's file is the one from before, without "b".
    QVERIFY(QDir(device.cloud).removeRecursively());
    QVERIFY(QFile::link(mounted, device.cloud));
    // The store sees the file change, keeps "b" and writes it back by itself.
    QTRY_COMPARE_WITH_TIMEOUT(
        storedList(cloudFile(device), favoritesKey), QStringList({ "a", "b" }), 10000);
    QVERIFY(peer->add(QStringLiteral("c")));
    const QStringList all { "a", "b", "c" };
    QCOMPARE(storedList(cloudFile(device), favoritesKey), all);
    QCOMPARE(storedList(device.settings, localKey), all);
}

void TestStoreFaults::transientReadErrorLeavesTheFileAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("readBefore");
    for (const char *kind : { "practice", "preferences", "cloud" }) {
        for (const char *fault : { "out of descriptors", "no permission" }) {
            QTest::addRow("%s, %s, first read under it", kind, fault) << kind << fault << false;
            QTest::addRow("%s, %s, read before", kind, fault) << kind << fault << true;
        }
    }
}

void TestStoreFaults::transientReadErrorLeavesTheFileAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, fault);
    QFETCH(bool, readBefore);
    const bool permissions = fault == u"no permission";
    if (permissions && ::geteuid() == 0)
        QSKIP("permissions do not hold for root");
    QTemporaryDir dir;
    Store store;
    makeStoreWithOneItem(kind, dir.path(), store);
    if (QTest::currentTestFailed())
        return;
    const QByteArray before = readBytes(store.path);
    QVERIFY(!before.isEmpty());
    if (readBefore) {
        store.open();
        QCOMPARE(store.held(), heldAfter(kind, 0));
    }

    // The sanitizers check an object's type through a pipe the first time they meet it, which
    // they cannot make while the descriptors are used up: the failures' teller tells once first.
    QTest::ignoreMessage(QtWarningMsg, "told before the descriptors run out");
    kit::SaveFailures::report(QStringLiteral("told before the descriptors run out"));
    {
        // Out of descriptors: none at the first read, one at the save, which its lock takes.
        std::unique_ptr<DescriptorsUsedUp> used;
        if (permissions) {
            QVERIFY(QFile::setPermissions(store.path, {}));
        } else {
            used = std::make_unique<DescriptorsUsedUp>();
            QVERIFY(used->isFull());
        }
        if (!readBefore)
            store.open();
        if (used) {
            used.reset();
            used = std::make_unique<DescriptorsUsedUp>(1);
        }
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(
                QStringLiteral("not saved: it cannot be read now \\(%1\\)")
                    .arg(permissions ? "Permission denied" : "Too many open files")));
        const bool saved = store.save();
        used.reset();
        QVERIFY(!saved);
    }
    // Untouched, nothing kept aside, and what the store had read it still has.
    QCOMPARE(keptAside(store.path), QStringList());
    if (permissions)
        QVERIFY(QFile::setPermissions(store.path, QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(readBytes(store.path), before);
    if (readBefore)
        QVERIFY(store.held().contains(heldAfter(kind, 0).first()));

    // Readable again: the next save keeps what the file held, and both changes.
    QVERIFY(store.save());
    QCOMPARE(store.held(), heldAfter(kind, 2));
    QCOMPARE(keptAside(store.path), QStringList());
}

void TestStoreFaults::lockFilesPlantedByAnotherUserHoldNothingUp()
{
    if (::geteuid() != 0)
        QSKIP("needs root, to plant lock files as another user (nobody)");
    const PrivateHome home;
    const QString cloud = home.cloudFolder();
    const QString practicePath = cloud + QStringLiteral("/practice.json");
    QProcessEnvironment environment = home.environment();
    const QString settings = home.preferencesPath();
    const QStringList planted { lockInSharedTemp("cloud", cloud),
        lockInSharedTemp("practice", practicePath) };
    const auto cleanUp = qScopeGuard([&] {
        for (const QString &path : planted)
            QFile::remove(path);
    });

    // The other user makes every lock file it can: in the shared temporary folder, and where
    // this user's programs keep theirs.
    QStringList targets = planted;
    {
        kit::CloudKeyValueStore store(cloud);
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.runtimeFolder()));
        targets.append(store.lockFilePath());
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    QProcess other;
    other.start(QStringLiteral("setpriv"),
        QStringList { QStringLiteral("--reuid=%1").arg(nobody),
            QStringLiteral("--regid=%1").arg(nobody), QStringLiteral("--clear-groups"),
            QStringLiteral("/bin/sh"), QStringLiteral("-c"),
            QStringLiteral("for f; do touch \"$f\" 2>/dev/null; done; true"), QStringLiteral("sh") }
            + targets);
    QVERIFY(other.waitForFinished(20000));
    QCOMPARE(other.exitCode(), 0);
    for (const QString &path : planted)
        QVERIFY2(QFileInfo(path).ownerId() == nobody, qPrintable(path));
    QVERIFY(!QFile::exists(targets.last()));

    // A favourite added by a program of this user is saved in both places, and says so.
    QProcess add;
    add.setProcessEnvironment(environment);
    add.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    add.start(peerProgram(), { QStringLiteral("add"), cloud, settings, QStringLiteral("好") });
    QVERIFY(add.waitForFinished(60000));
    QCOMPARE(add.exitCode(), 0);
    QCOMPARE(storedList(cloud + u'/' + kit::CloudKeyValueStore::fileNameInFolder(), favoritesKey),
        QStringList { "好" });
    QCOMPARE(storedList(settings, localKey), QStringList { "好" });

    // So is a drill's answer.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.runtimeFolder()));
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", runtime); });
    const practice::ScheduleFile file(practicePath);
    practice::Schedule schedule("here");
    schedule.record(true, u"好", true, 500, reviewTime);
    QVERIFY(file.save(schedule));
    QCOMPARE(file.load().reviewedCharacters(true), QStringList { "好" });
}

void TestStoreFaults::lockHeldByAnotherProgramFailsAndSaysSo()
{
    QTemporaryDir dir;
    const Device device = deviceIn(dir);
    QProcess holder;
    holder.start(peerProgram(), { QStringLiteral("hold"), device.cloud, device.settings, "-" });
    QVERIFY(holder.waitForReadyRead(20000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
    const auto stop = qScopeGuard([&] {
        holder.kill();
        holder.waitForFinished();
    });

    kit::CloudKeyValueStore cloud(device.cloud);
    cloud.setObject(1, "k");
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression("keyvalues\\.json is not saved: its lock file .* held by another "
                           "program"));
    QVERIFY(!cloud.synchronize());
    QVERIFY(!QFile::exists(cloudFile(device)));

    // Once the holder has gone the change is saved.
    holder.kill();
    QVERIFY(holder.waitForFinished());
    QVERIFY(cloud.synchronize());
    QCOMPARE(readObject(cloudFile(device)).value("k").toInt(), 1);
}

void TestStoreFaults::staleTemporariesGoAtTheNextSave_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : { "practice", "preferences", "cloud" })
        QTest::addRow("%s", kind) << kind;
}

void TestStoreFaults::staleTemporariesGoAtTheNextSave()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    Store store;
    makeStoreWithOneItem(kind, dir.path(), store);
    if (QTest::currentTestFailed())
        return;
    // What a writer killed an hour ago left: its temporary file, half written.
    const QString stale = store.path + QStringLiteral(".cusHVH");
    QVERIFY(writeFile(stale, R"({"half": )"));
    QFile staleFile(stale);
    QVERIFY(staleFile.open(QIODevice::ReadWrite));
    QVERIFY(staleFile.setFileTime(
        QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    staleFile.close();
    // And one that a writer is filling now, named the same way: where the file system has no
    // unnamed temporary files, an atomic write goes through such a file.
    QTemporaryFile live(store.path + QStringLiteral(".XXXXXX"));
    QVERIFY(live.open());
    QVERIFY(live.write(R"({"live": )") > 0);
    QVERIFY(live.flush());

    store.open();
    QVERIFY(store.save());
    QVERIFY2(!QFile::exists(stale), "the killed writer's temporary file is still there");
    QVERIFY2(QFile::exists(live.fileName()), "the live writer's temporary file was taken away");
    // The live writer finishes as it would have, and its file holds all it wrote.
    QVERIFY(live.write("1}") > 0);
    QVERIFY(live.flush());
    QCOMPARE(readBytes(live.fileName()), QByteArray(R"({"live": 1})"));
    // What the store saved is whole beside them.
    QCOMPARE(store.held(), heldAfter(kind, 1));
}

void TestStoreFaults::favoriteTheCloudMissedReachesItLater()
{
    // Each add is a program of its own, run and ended, as a user's sessions are.
    QTemporaryDir dir;
    const Device device = deviceIn(dir);
    const auto add = [&](const QString &word) {
        QProcess adding;
        adding.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        adding.start(peerProgram(), { QStringLiteral("add"), device.cloud, device.settings, word });
        return adding.waitForFinished(60000) ? adding.exitCode() : -1;
    };
    QCOMPARE(add(QStringLiteral("a")), 0);

    // The cloud file cannot be written for a while: a folder stands at its path.
    const QString kept = dir.filePath("kept.json");
    QVERIFY(QFile::rename(cloudFile(device), kept));
    QVERIFY(QDir().mkpath(cloudFile(device)));
    QCOMPARE(add(QStringLiteral("b")), 1);
    QCOMPARE(storedList(device.settings, localKey), QStringList({ "a", "b" }));

    // Back as it was, without "b": the next add brings "b" there too, and keeps it here.
    QVERIFY(QDir(cloudFile(device)).removeRecursively());
    QVERIFY(QFile::rename(kept, cloudFile(device)));
    QCOMPARE(add(QStringLiteral("c")), 0);
    const QStringList all { "a", "b", "c" };
    QCOMPARE(storedList(cloudFile(device), favoritesKey), all);
    QCOMPARE(storedList(device.settings, localKey), all);
    QVERIFY(!kit::JsonObjectFile::read(device.settings)
                 .object.contains(QStringLiteral("KZORFavoritesNotInCloudKey")));
}

QTEST_GUILESS_MAIN(TestStoreFaults)
#include "tst_storefaults.moc"
