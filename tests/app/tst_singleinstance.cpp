// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "support/PrivateHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QtEndian>
#include <QtTest/QtTest>

#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString program = QStringLiteral(QELVO_BIN_DIR "/qelvo");

// The processor time a process has used so far, in clock ticks.
qint64 processorTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // utime and stime, the 14th and 15th fields of the whole line.
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

// A client socket connected to `path` that sends nothing; -1 when it cannot connect.
int connectTo(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::copy(name.begin(), name.end(), address.sun_path);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// The arguments of a hand-over as the program frames them: the magic, the length, the
// arguments each ended by a zero byte.
QByteArray frame(const QByteArray &payload, quint32 length)
{
    char size[4];
    qToBigEndian(length, size);
    return QByteArray("QLV1") + QByteArray(size, 4) + payload;
}

} // namespace

/**
 * Qelvo as a user starts it twice: real processes on the offscreen platform, in a home and a
 * runtime folder of the test's own.
 */
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void secondStart_handsOverAndFirstShowsSearch_data();
    void secondStart_handsOverAndFirstShowsSearch();
    void firstStart_performsItsOwnQuickAction();
    void staleSocket_doesNotBlockStart();
    void garbage_isLoggedOnceAndIgnored_data();
    void garbage_isLoggedOnceAndIgnored();
    void subcommands_neverHandOver();
    void socket_isTheUsersAlone();
    void looseRuntimeFolder_neitherListenedOnNorHandedTo_data();
    void looseRuntimeFolder_neitherListenedOnNorHandedTo();
    void simultaneousStarts_leaveOneWindow();
    void startOfAnother_isWaitedForNotDoubled();
    void oversizedHandOver_saysTooLarge_data();
    void oversizedHandOver_saysTooLarge();
    void connectionFlood_underLowFdLimit_pausesAndServesAgain();

private:
    QProcessEnvironment environment() const;
    /** Starts the first Qelvo and waits until later starts can find it. */
    bool startFirst(const QStringList &arguments = {}, const std::function<void()> &inChild = {});
    QString socketPath() const { return m_home->runtimeFolder() + u"/qelvo-instance"_s; }
    /** Runs a later start to its end; its exit code, or -1 when it did not end by itself. */
    int runSecond(const QStringList &arguments, QByteArray *errors = nullptr);
    /**
     * Waits until the first Qelvo's standard error holds `text` `count` times; what it holds by
     * then.
     */
    // A sanitizer build on a busy machine may take many seconds to show its window.
    QByteArray waitForFirst(const QByteArray &text, int count = 1, int timeout = 60000);

    std::unique_ptr<PrivateHome> m_home;
    std::unique_ptr<QProcess> m_first;
    QByteArray m_firstErrors;
};

void TestSingleInstance::init()
{
    m_home = std::make_unique<PrivateHome>();
    m_firstErrors.clear();
}

void TestSingleInstance::cleanup()
{
    if (m_first) {
        m_first->terminate();
        if (!m_first->waitForFinished(5000))
            m_first->kill();
        m_first->waitForFinished(5000);
        m_first.reset();
    }
    m_home.reset();
}

QProcessEnvironment TestSingleInstance::environment() const
{
    QProcessEnvironment env = m_home->environment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.remove(u"QELVO_BUNDLE_DIR"_s);
    // The search says when it shows.
    env.insert(u"QT_LOGGING_RULES"_s, u"qelvo.search.debug=true"_s);
    return env;
}

bool TestSingleInstance::startFirst(
    const QStringList &arguments, const std::function<void()> &inChild)
{
    m_first = std::make_unique<QProcess>();
    m_first->setProcessEnvironment(environment());
    if (inChild)
        m_first->setChildProcessModifier(inChild);
    m_first->start(program, arguments);
    if (!m_first->waitForStarted(10000))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
        if (QFileInfo(socketPath()).exists()) {
            QLocalSocket probe;
            probe.connectToServer(socketPath());
            if (probe.waitForConnected(200))
                return true;
        }
        if (m_first->state() != QProcess::Running)
            return false;
        QTest::qWait(20);
    }
    return false;
}

int TestSingleInstance::runSecond(const QStringList &arguments, QByteArray *errors)
{
    QProcess second;
    second.setProcessEnvironment(environment());
    second.start(program, arguments);
    if (!second.waitForFinished(15000)) {
        second.kill();
        second.waitForFinished();
        return -1;
    }
    if (errors)
        *errors = second.readAllStandardError();
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

QByteArray TestSingleInstance::waitForFirst(const QByteArray &text, int count, int timeout)
{
    QElapsedTimer clock;
    clock.start();
    m_firstErrors += m_first->readAllStandardError();
    while (m_firstErrors.count(text) < count && clock.elapsed() < timeout) {
        m_first->waitForReadyRead(50);
        m_firstErrors += m_first->readAllStandardError();
    }
    return m_firstErrors;
}

void TestSingleInstance::secondStart_handsOverAndFirstShowsSearch_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addRow("launcher action") << u"Qelvo://search"_s;
    QTest::addRow("address in capitals") << u"QELVO://SEARCH"_s;
    QTest::addRow("address") << u"qelvo://search"_s;
}

void TestSingleInstance::secondStart_handsOverAndFirstShowsSearch()
{
    QFETCH(QString, argument);
    QVERIFY(startFirst());
    QVERIFY(!waitForFirst("search shown", 1, 1500).contains("search shown"));

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(runSecond({ argument }), 0);
    // It handed over at once, rather than starting a window of its own.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    const QByteArray errors = waitForFirst("search shown");
    QVERIFY2(errors.contains("search shown modally, 86版, 单字"), errors.constData());
    QCOMPARE(m_first->state(), QProcess::Running);

    // One search at a time: a later start brings the open one forward.
    QCOMPARE(runSecond({ argument }), 0);
    const QByteArray again = waitForFirst("search brought forward");
    QVERIFY2(again.contains("search brought forward, 86版, 单字"), again.constData());
    QCOMPARE(again.count("search shown modally"), 1);
}

void TestSingleInstance::firstStart_performsItsOwnQuickAction()
{
    // A launcher action that starts the program opens its search once the window is up.
    QVERIFY(startFirst({ u"Qelvo://search"_s }));
    const QByteArray errors = waitForFirst("search shown");
    QVERIFY2(errors.contains("search shown modally, 86版, 单字"), errors.constData());
    // An address it cannot open is refused with one line, and the program goes on.
    QByteArray secondErrors;
    QCOMPARE(runSecond({ u"qelvo://nowhere"_s }, &secondErrors), 0);
    QVERIFY(waitForFirst("cannot open").count("qelvo: cannot open \"qelvo://nowhere\"") == 1);
    QCOMPARE(m_first->state(), QProcess::Running);
}

void TestSingleInstance::staleSocket_doesNotBlockStart()
{
    // What a crashed Qelvo leaves behind: a socket file that nobody listens on.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath());
    QVERIFY(size_t(path.size()) < sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    QVERIFY(QFileInfo(socketPath()).exists());

    // The next start is the first again: it shows its own window and its search.
    QVERIFY(startFirst({ u"Qelvo://search"_s }));
    QVERIFY(waitForFirst("search shown").contains("search shown modally"));
    // And a later start finds it, and its search.
    QCOMPARE(runSecond({ u"Qelvo://search"_s }), 0);
    QVERIFY(waitForFirst("search brought forward").contains("search brought forward"));
}

void TestSingleInstance::garbage_isLoggedOnceAndIgnored_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addRow("plain text") << QByteArray("Qelvo://search\n");
    QTest::addRow("wrong magic") << (QByteArray("QLV2") + frame("Qelvo://search", 14).mid(4));
    QTest::addRow("length past the limit") << frame("Qelvo://search", 0x7fffffff);
    QTest::addRow("more than the length") << frame(QByteArray("Qelvo://search") + '\0', 3);
    QTest::addRow("argument not ended") << frame("Qelvo://search", 14);
    QTest::addRow("not UTF-8") << frame(QByteArray("Qelvo://search\xff\xfe") + '\0', 17);
    QTest::addRow("cut short") << frame("Qelvo", 40);
    QTest::addRow("a megabyte of zeros") << QByteArray(1 << 20, '\0');
}

void TestSingleInstance::garbage_isLoggedOnceAndIgnored()
{
    QFETCH(QByteArray, message);
    QVERIFY(startFirst());

    QLocalSocket socket;
    socket.connectToServer(socketPath());
    QVERIFY(socket.waitForConnected(2000));
    socket.write(message);
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(2000);

    const QByteArray errors = waitForFirst("malformed");
    QCOMPARE(errors.count("qelvo: ignored a malformed message from another start"), 1);
    QVERIFY(!errors.contains("search shown"));
    // The running Qelvo still takes a good start.
    QCOMPARE(runSecond({ u"Qelvo://search"_s }), 0);
    QVERIFY(waitForFirst("search shown").contains("search shown modally"));
    QCOMPARE(waitForFirst("malformed", 2, 300).count("malformed"), 1);
}

void TestSingleInstance::subcommands_neverHandOver()
{
    QVERIFY(startFirst());
    QProcess lookup;
    lookup.setProcessEnvironment(environment());
    lookup.start(program, { u"lookup"_s, u"中"_s });
    QVERIFY(lookup.waitForFinished(15000));
    QCOMPARE(lookup.exitCode(), 0);
    QVERIFY(lookup.readAllStandardOutput().startsWith("中\t"));
    QVERIFY(!waitForFirst("search shown", 1, 500).contains("search shown"));
}

void TestSingleInstance::socket_isTheUsersAlone()
{
    QVERIFY(startFirst());
    const QFileInfo socket(socketPath());
    QCOMPARE(socket.ownerId(), ::getuid());
    const QFile::Permissions others
        = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    QCOMPARE(socket.permissions() & others, QFile::Permissions());

    // A runtime folder that others may enter gives no single instance: each start runs alone.
    m_first->terminate();
    QVERIFY(m_first->waitForFinished(5000));
    QVERIFY(QFile::setPermissions(m_home->runtimeFolder(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
            | QFile::ExeOther));
    // The ended Qelvo's socket is still there; a start that trusted the folder would remove it
    // and listen anew.
    QVERIFY(QFile::remove(socketPath()));
    m_first = std::make_unique<QProcess>();
    m_first->setProcessEnvironment(environment());
    m_first->start(program, { u"Qelvo://search"_s });
    m_firstErrors.clear();
    // Once its search shows, it would long have been listening.
    QVERIFY(waitForFirst("search shown").contains("search shown modally"));
    QVERIFY(!QFileInfo::exists(socketPath()));
}

void TestSingleInstance::looseRuntimeFolder_neitherListenedOnNorHandedTo_data()
{
    QTest::addColumn<int>("mode");
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QTest::addRow("others may read and enter, 0755")
        << int(owner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QTest::addRow("anyone may write, 0777") << int(owner | QFile::ReadGroup | QFile::WriteGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}

void TestSingleInstance::looseRuntimeFolder_neitherListenedOnNorHandedTo()
{
    QFETCH(int, mode);
    QVERIFY(QFile::setPermissions(m_home->runtimeFolder(), QFile::Permissions(mode)));

    // The first start makes no socket in a folder that others can reach.
    m_first = std::make_unique<QProcess>();
    m_first->setProcessEnvironment(environment());
    m_first->start(program, { u"Qelvo://search"_s });
    QVERIFY(waitForFirst("search shown").contains("search shown modally"));
    QVERIFY(!QFileInfo::exists(socketPath()));

    // Someone else listens there: a later start hands its arguments only to a program found
    // through a folder of the user's own, the first start, which brings its search forward.
    QLocalServer planted;
    QVERIFY2(planted.listen(socketPath()), qPrintable(planted.errorString()));
    QByteArray errors;
    QCOMPARE(runSecond({ u"Qelvo://search"_s }, &errors), 0);
    // It has ended: a connection it made would be waiting to be taken.
    QVERIFY2(!planted.waitForNewConnection(0), errors.constData());
    QVERIFY(waitForFirst("search brought forward").contains("search brought forward"));
}

void TestSingleInstance::simultaneousStarts_leaveOneWindow()
{
    // Each start waits for a line on a FIFO of the test's own; one write lets all of them go at
    // the same moment.
    const QString barrier = m_home->path(u"barrier"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(barrier).constData(), 0600), 0);
    // Held open for reading and writing, the FIFO never blocks a start that opens it.
    const int gate = ::open(QFile::encodeName(barrier).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(gate >= 0);
    constexpr int starts = 4;
    std::vector<std::unique_ptr<QProcess>> processes;
    QProcessEnvironment env = environment();
    env.insert(u"QELVO"_s, program);
    env.insert(u"BARRIER"_s, barrier);
    for (int i = 0; i < starts; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->start(u"/bin/sh"_s,
            { u"-c"_s, uR"(read go < "$BARRIER" && exec "$QELVO" Qelvo://search)"_s });
        QVERIFY(process->waitForStarted(10000));
        processes.push_back(std::move(process));
    }
    // Once every start waits on the FIFO, all are let go at once.
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (const auto &process : processes) {
                QFile wchan(QStringLiteral("/proc/%1/wchan").arg(process->processId()));
                if (!wchan.open(QIODevice::ReadOnly) || !wchan.readAll().contains("pipe"))
                    return false;
            }
            return true;
        },
        20000));
    const QByteArray go = QByteArray("go\n").repeated(starts);
    QCOMPARE(::write(gate, go.constData(), size_t(go.size())), go.size());

    // All but one hand over and end; the one left shows its search and brings it forward for
    // every later start.
    QByteArray errors;
    const auto running = [&] {
        int count = 0;
        for (const auto &process : processes) {
            errors += process->readAllStandardError();
            count += process->state() != QProcess::NotRunning;
        }
        return count;
    };
    const bool settled = QTest::qWaitFor(
        [&] {
            return running() == 1 && errors.count("search shown modally") == 1
                && errors.count("search brought forward") == starts - 1;
        },
        120000);
    ::close(gate);
    QVERIFY2(settled, errors.constData());
    for (auto &process : processes) {
        if (process->state() == QProcess::NotRunning) {
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        } else {
            m_first = std::move(process);
        }
    }
    QVERIFY2(!errors.contains("cannot listen"), errors.constData());
    // A later start finds the one that is left.
    QCOMPARE(runSecond({ u"Qelvo://search"_s }), 0);
    QVERIFY(m_first);
    QVERIFY(waitForFirst("search brought forward").contains("search brought forward"));
}

void TestSingleInstance::startOfAnother_isWaitedForNotDoubled()
{
    // Another start at the very moment it has taken the lock and not yet opened its socket:
    // the lock file beside the socket, held for as long as that start runs.
    const QByteArray lockPath = QFile::encodeName(socketPath() + u".lock"_s);
    const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(lock >= 0);
    const auto unlock = qScopeGuard([lock] { ::close(lock); });
    QCOMPARE(::flock(lock, LOCK_EX), 0);

    // This start waits for that one's socket, and never becomes a second window: when the
    // socket does not come, it says so and ends.
    QByteArray errors;
    QCOMPARE(runSecond({ u"Qelvo://search"_s }, &errors), 1);
    QVERIFY2(errors.contains("qelvo: the running Qelvo does not answer"), errors.constData());
    QVERIFY2(!errors.contains("search shown"), errors.constData());
    QVERIFY(!QFileInfo::exists(socketPath()));
}

void TestSingleInstance::oversizedHandOver_saysTooLarge_data()
{
    QTest::addColumn<QStringList>("arguments");
    QStringList many;
    for (int i = 0; i < 65; ++i)
        many.append(u"Qelvo://search"_s);
    QTest::addRow("65 arguments") << many;
    QTest::addRow("an argument of 70 KB")
        << QStringList { u"Qelvo://search?"_s + QString(qsizetype(70) * 1024, u'a') };
}

void TestSingleInstance::oversizedHandOver_saysTooLarge()
{
    QFETCH(QStringList, arguments);
    QVERIFY(startFirst());
    QByteArray errors;
    QCOMPARE(runSecond(arguments, &errors), 1);
    QVERIFY2(errors.contains("the request is too large to hand over to the running Qelvo"),
        errors.constData());
    QVERIFY2(!errors.contains("does not answer"), errors.constData());
    // The running one still takes a request of the right size.
    QCOMPARE(runSecond({ u"Qelvo://search"_s }), 0);
    QVERIFY(waitForFirst("search shown").contains("search shown modally"));
    QCOMPARE(m_first->state(), QProcess::Running);
}

void TestSingleInstance::connectionFlood_underLowFdLimit_pausesAndServesAgain()
{
    // A low limit on descriptors from the start, as `prlimit --nofile` sets it.
    QVERIFY(startFirst({ u"Qelvo://search"_s }, [] {
        const rlimit limit { 64, 64 };
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }));
    QVERIFY(waitForFirst("search shown").contains("search shown modally"));
    const qint64 pid = m_first->processId();
    const auto openDescriptors = [pid] {
        return QDir(QStringLiteral("/proc/%1/fd").arg(pid))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
            .size();
    };
    const qsizetype usual = openDescriptors();

    // A flood of connections that send nothing, more than the limit leaves room for.
    std::vector<int> flood;
    const auto closeFlood = qScopeGuard([&flood] {
        for (const int fd : flood)
            ::close(fd);
    });
    for (int i = 0; i < 48; ++i) {
        const int fd = connectTo(socketPath());
        QVERIFY(fd >= 0);
        flood.push_back(fd);
    }
    QVERIFY(waitForFirst("cannot take later starts")
                .contains("qelvo: cannot take later starts for now: Too many open files"));
    // While it has no descriptor to spare it waits rather than trying again and again: over a
    // measured stretch it keeps running and uses little processor time.
    const qint64 before = processorTime(pid);
    QElapsedTimer clock;
    clock.start();
    QVERIFY2(!QTest::qWaitFor([&] { return m_first->state() != QProcess::Running; }, 2000),
        waitForFirst("", 0, 0).constData());
    const qint64 used = processorTime(pid) - before;
    const qint64 ticks = ::sysconf(_SC_CLK_TCK);
    QVERIFY2(used * 1000 < clock.elapsed() * ticks / 5,
        qPrintable(u"%1 ticks in %2 ms"_s.arg(used).arg(clock.elapsed())));

    // Once the flood ends and gives its descriptors back, a later start is served again.
    for (const int fd : flood)
        ::close(fd);
    flood.clear();
    // It takes what waited and lets it go, until it holds what it held before the flood.
    QVERIFY2(QTest::qWaitFor([&] { return openDescriptors() <= usual + 2; }, 60000),
        qPrintable(u"%1 descriptors open, %2 before"_s.arg(openDescriptors()).arg(usual)));
    QByteArray errors;
    QVERIFY2(runSecond({ u"Qelvo://search"_s }, &errors) == 0,
        QByteArray(errors + waitForFirst("", 0, 0)).constData());
    QVERIFY(waitForFirst("search brought forward").contains("search brought forward"));
}

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
