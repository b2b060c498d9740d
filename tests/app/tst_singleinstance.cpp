// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "support/PrivateHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QtEndian>
#include <QtTest/QtTest>

#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString program = QStringLiteral(QELVO_BIN_DIR "/qelvo");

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

private:
    QProcessEnvironment environment() const;
    /** Starts the first Qelvo and waits until later starts can find it. */
    bool startFirst(const QStringList &arguments = {});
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

bool TestSingleInstance::startFirst(const QStringList &arguments)
{
    m_first = std::make_unique<QProcess>();
    m_first->setProcessEnvironment(environment());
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

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
