// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The stores' lock against real other processes: holders that live, that were killed (reaped or
// not yet), that died before writing a byte, and older programs that take the same path through
// QLockFile; and the folder the locks live in, which no other user can write.
#include "kit/StoreLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A process of its own that takes the lock at `path` the given way, says whether it has it,
// and then waits to be killed. Dies with the test.
class Holder
{
public:
    enum class Way { storeLock, qLockFile };

    Holder(const QString &path, Way way)
    {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(pipe[0]);
            bool held = false;
            if (way == Way::storeLock)
                held = (new kit::StoreLock(path))->lock(0);
            else
                held = (new QLockFile(path))->tryLock(0);
            const char answer = held ? 'y' : 'n';
            [[maybe_unused]] const ssize_t written = ::write(pipe[1], &answer, 1);
            for (;;)
                ::pause();
        }
        ::close(pipe[1]);
        char answer = 0;
        m_held = m_pid > 0 && ::read(pipe[0], &answer, 1) == 1 && answer == 'y';
        ::close(pipe[0]);
    }
    ~Holder()
    {
        kill();
        reap();
    }
    bool held() const { return m_held; }
    pid_t pid() const { return m_pid; }
    void kill()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGKILL);
    }
    void reap()
    {
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    // Killed and gone, but not yet waited for: the process is a zombie that still has its id.
    bool isZombie() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close >= 0 && line.size() > close + 2 && line.at(close + 2) == 'Z';
    }

private:
    pid_t m_pid = -1;
    bool m_held = false;
};

constexpr int nobody = 65534;

} // namespace

class TestStoreLock : public QObject
{
    Q_OBJECT

private slots:
    void lockLeftBehind_data();
    void lockLeftBehind();
    void olderProgramWaitsForOurs();
    void privateFolder_isTheUsersAlone_data();
    void privateFolder_isTheUsersAlone();
    void privateFolder_anotherUserCannotPlantALock();
};

void TestStoreLock::lockLeftBehind_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("takenAtOnce");
    QTest::addRow("an empty lock file") << "empty" << true;
    QTest::addRow("a holder that was killed") << "killed" << true;
    QTest::addRow("a holder killed and not yet waited for") << "zombie" << true;
    QTest::addRow("an older program's lock, its holder killed") << "qlockfile killed" << true;
    QTest::addRow("a holder that runs") << "live" << false;
    QTest::addRow("an older program's lock, its holder running") << "qlockfile live" << false;
}

void TestStoreLock::lockLeftBehind()
{
    QFETCH(QString, left);
    QFETCH(bool, takenAtOnce);
    QTemporaryDir dir;
    const QString path = dir.filePath("store.lock");
    std::unique_ptr<Holder> holder;
    if (left == "empty") {
        // What a writer killed between making the file and writing into it leaves.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        holder = std::make_unique<Holder>(
            path, left.startsWith("qlockfile") ? Holder::Way::qLockFile : Holder::Way::storeLock);
        QVERIFY(holder->held());
        QVERIFY(QFile::exists(path));
        if (left.endsWith("killed")) {
            holder->kill();
            holder->reap();
        } else if (left == "zombie") {
            holder->kill();
            QTRY_VERIFY_WITH_TIMEOUT(holder->isZombie(), 10000);
        }
    }

    kit::StoreLock lock(path);
    // No wait at all: a lock that is free only after a while counts as held.
    QCOMPARE(lock.lock(0), takenAtOnce);
    if (!takenAtOnce) {
        QCOMPARE(lock.errorString(), QStringLiteral("held by another program"));
        // Free once its holder is gone, without waiting for the lock to grow old.
        holder->kill();
        holder->reap();
        QVERIFY(lock.lock(0));
    }
    // Only one holder at a time, and none after it lets go.
    kit::StoreLock second(path);
    QVERIFY(!second.lock(0));
    lock.unlock();
    QVERIFY(!QFile::exists(path));
    QVERIFY(second.lock(0));
}

void TestStoreLock::olderProgramWaitsForOurs()
{
    // A program that takes the same path through QLockFile keeps out while we hold it.
    QTemporaryDir dir;
    const QString path = dir.filePath("store.lock");
    kit::StoreLock lock(path);
    QVERIFY(lock.lock(0));
    {
        const Holder older(path, Holder::Way::qLockFile);
        QVERIFY(!older.held());
    }
    lock.unlock();
    const Holder older(path, Holder::Way::qLockFile);
    QVERIFY(older.held());
}

void TestStoreLock::privateFolder_isTheUsersAlone_data()
{
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<bool>("runtimeUsed");
    QTest::addRow("the session's runtime folder") << "private" << true;
    QTest::addRow("a runtime folder others can write") << "shared" << false;
    QTest::addRow("no runtime folder") << "" << false;
}

void TestStoreLock::privateFolder_isTheUsersAlone()
{
    QFETCH(QString, runtime);
    QFETCH(bool, runtimeUsed);
    QTemporaryDir dir;
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("XDG_CACHE_HOME", savedCache);
    });
    const QString runtimeFolder = dir.filePath("runtime");
    QVERIFY(QDir().mkpath(runtimeFolder));
    // Like /tmp: anyone may make files in it.
    QVERIFY(
        ::chmod(QFile::encodeName(runtimeFolder).constData(), runtime == "private" ? 0700 : 01777)
        == 0);
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("cache")));

    const QString folder = kit::StoreLock::privateFolder();
    QCOMPARE(folder == runtimeFolder, runtimeUsed);
    if (!runtimeUsed)
        QCOMPARE(folder, dir.filePath("cache/qelvo-locks"));
    struct stat info;
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    QVERIFY(S_ISDIR(info.st_mode));
    QCOMPARE(info.st_uid, ::geteuid());
    QCOMPARE(info.st_mode & 077, 0U);
}

void TestStoreLock::privateFolder_anotherUserCannotPlantALock()
{
    if (::geteuid() != 0)
        QSKIP("needs root, to run a process as another user (nobody)");
    QTemporaryDir dir;
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", savedRuntime); });
    const QString runtimeFolder = dir.filePath("runtime");
    QVERIFY(QDir().mkpath(runtimeFolder));
    QVERIFY(::chmod(QFile::encodeName(runtimeFolder).constData(), 0700) == 0);
    // The other user can reach the folder above, as anyone can reach /tmp or /run/user.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder));
    const QString lockPath = kit::StoreLock::privateFolder() + QStringLiteral("/store.lock");

    QProcess other;
    other.start(QStringLiteral("setpriv"),
        { QStringLiteral("--reuid=%1").arg(nobody), QStringLiteral("--regid=%1").arg(nobody),
            QStringLiteral("--clear-groups"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
            QStringLiteral(": > \"$1\""), QStringLiteral("sh"), lockPath });
    QVERIFY(other.waitForFinished(20000));
    QVERIFY2(other.exitCode() != 0, "another user made a file in the lock folder");
    QVERIFY(!QFile::exists(lockPath));
    kit::StoreLock lock(lockPath);
    QVERIFY(lock.lock(0));
}

QTEST_GUILESS_MAIN(TestStoreLock)
#include "tst_storelock.moc"
