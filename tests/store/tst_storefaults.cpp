// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The favourites' two stored copies under faults from outside: a writer killed at any moment, a
// disk that fills up, a cloud folder that turns read-only or goes away and comes back.
#include "kit/CloudKeyValueStore.h"
#include "kit/JsonObjectFile.h"

#include "support/StoredList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <csignal>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString favoritesKey = QStringLiteral("app.qelvo.favorites");
const QString localKey = QStringLiteral("KZORFavoritesItemsKey");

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
    explicit Peer(const Device &device, std::function<void()> childSetup = {})
    {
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

} // namespace

class TestStoreFaults : public QObject
{
    Q_OBJECT

private slots:
    void writerKilledAtAnyMomentLeavesOldOrNewList();
    void fullDiskFailsVisiblyAndLosesNothing();
    void readOnlyCloudFolderKeepsLocalCopyAndResyncs();
    void cloudFolderThatGoesAndComesBackResyncs();
};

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
            if (!list && round == 0 && !QFile::exists(path))
                continue; // killed before its first save
            QVERIFY2(list,
                qPrintable(
                    path + QStringLiteral(" is not whole in round ") + QString::number(round)));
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
    auto peer = std::make_unique<Peer>(device, [asRoot] {
        if (asRoot && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(70);
    });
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

QTEST_GUILESS_MAIN(TestStoreFaults)
#include "tst_storefaults.moc"
