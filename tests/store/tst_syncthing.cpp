// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// Two devices whose cloud folders a real Syncthing keeps in step, both instances on this
// machine and on loopback only. Each device runs a program of its own (cloudpeer serve); both
// add a favourite at the same moment, round after round, and every word must reach both
// devices with no conflict copy left behind.
#include "kit/CloudKeyValueStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <array>
#include <memory>

#include <csignal>

#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int rounds = 8;
// Syncthing hands a change on within about a second; a round that takes far longer has failed.
constexpr int roundMilliseconds = 30000;
// Longer than a round because it also covers both instances starting up and finding each other.
constexpr int connectMilliseconds = 60000;
// The whole test ends well inside the time CTest gives it, so that it always stops the
// instances itself.
constexpr qint64 totalMilliseconds = 180000;

// A port on 127.0.0.1 that nothing listens on right now.
quint16 freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    // The port stays 0 from the braces, which asks the kernel to pick a free one. getsockname then
    // tells which port bind was given, in network byte order, hence ntohs.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Filled in stages by initTestCase: names, folders, ports and id first, then the Syncthing
// process, then the program. The process pointers are null until their stage is reached, which
// cleanupTestCase has to allow for.
struct Device
{
    QString name;
    QString home; // Syncthing's configuration and database
    QString cloud; // the folder it keeps in step, the store's cloud folder
    QString id;
    quint16 listenPort = 0;
    quint16 guiPort = 0;
    std::unique_ptr<QProcess> syncthing;
    std::unique_ptr<QProcess> program;
};

QString syncthingProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("syncthing"));
}

// Reads the synced file itself rather than asking a program. A file that is missing or not valid
// JSON gives an empty list, since each step of the chain yields an empty value, so callers that
// poll simply see the words as not there yet.
QStringList favoritesIn(const QString &folder)
{
    QFile file(folder + QStringLiteral("/keyvalues.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList items;
    const QJsonArray array
        = QJsonDocument::fromJson(file.readAll()).object().value("app.qelvo.favorites").toArray();
    for (const QJsonValue item : array)
        items.append(item.toString());
    return items;
}

QStringList conflictCopiesIn(const QString &folder)
{
    QStringList copies;
    // Hidden names are listed too, so a copy whose name starts with a dot is not missed. The
    // .stfolder marker is a folder and stays out.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (kit::CloudKeyValueStore::isConflictCopyName(name))
            copies.append(name);
    }
    return copies;
}

// Needs the ids and the listening ports of both devices. %6 is the peer's listening port and %8
// this device's own, so the laptop's %6 equals the desktop's %8. The one arg() call fills the
// markers in a single pass, so text put in is not searched for markers again; it takes strings,
// hence QString::number. The bare % in the unit attributes has no digit after it and stays.
QString configFor(const Device &self, const Device &peer)
{
    // Everything that would reach beyond this machine is off; the peer is named by address.
    return QStringLiteral(R"(<configuration version="36">
    <folder id="qelvo-cloud" label="qelvo-cloud" path="%1" type="sendreceive"
            rescanIntervalS="3600" fsWatcherEnabled="true" fsWatcherDelayS="1"
            ignorePerms="false" autoNormalize="true">
        <filesystemType>basic</filesystemType>
        <device id="%2"></device>
        <device id="%3"></device>
        <minDiskFree unit="%">0</minDiskFree>
        <markerName>.stfolder</markerName>
        <maxConflicts>10</maxConflicts>
    </folder>
    <device id="%2" name="%4" compression="metadata"><address>dynamic</address></device>
    <device id="%3" name="%5" compression="metadata"><address>tcp://127.0.0.1:%6</address></device>
    <gui enabled="true" tls="false"><address>127.0.0.1:%7</address><apikey>qelvo-test-%4</apikey></gui>
    <options>
        <listenAddress>tcp://127.0.0.1:%8</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <urAccepted>-1</urAccepted>
        <crashReportingEnabled>false</crashReportingEnabled>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <startBrowser>false</startBrowser>
        <reconnectionIntervalS>1</reconnectionIntervalS>
        <minHomeDiskFree unit="%">0</minHomeDiskFree>
    </options>
</configuration>
)")
        .arg(self.cloud, self.id, peer.id, self.name, peer.name, QString::number(peer.listenPort),
            QString::number(self.guiPort), QString::number(self.listenPort));
}

} // namespace

// initTestCase starts one Syncthing and one cloudpeer per device and waits until a first word has
// crossed; the test then sends commands to both programs and polls the two files until they agree;
// cleanupTestCase stops what is running. A command goes in on standard input as a line, + to add
// or - to remove, and is answered with one line.
class TestSyncthing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void concurrentChangesReachBothDevices();

private:
    // One answer line per command is expected. Earlier answers must have been read, or this would
    // take an old one for its own.
    bool send(Device &device, const QString &command);
    // Waits until both devices' files hold `expected` (in one order) and no conflict copy.
    bool settle(const QStringList &expected, bool *sawConflict);

    QTemporaryDir m_dir;
    QElapsedTimer m_total;
    // Set on the last line of the test. A QVERIFY that fails returns before it, and
    // cleanupTestCase then keeps the folder.
    bool m_passed = false;
    // Declared after m_dir and so destroyed before it: the processes end before their folders are
    // deleted.
    std::array<Device, 2> m_devices;
};

void TestSyncthing::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    if (syncthingProgram().isEmpty())
        QSKIP("syncthing is not installed (Debian package syncthing); the test needs it");
    QVERIFY(m_dir.isValid());
    m_total.start();

    // Two passes over the devices: each configuration names the other's id and port, so both must
    // be known before either is written.
    for (int i = 0; i < 2; ++i) {
        Device &device = m_devices.at(i);
        device.name = i == 0 ? QStringLiteral("laptop") : QStringLiteral("desktop");
        device.home = m_dir.filePath(device.name + "/syncthing");
        device.cloud = m_dir.filePath(device.name + "/cloud");
        // Syncthing does not sync a folder without its marker, named .stfolder in configFor.
        // Creating it also creates the cloud folder.
        QVERIFY(QDir().mkpath(device.cloud + "/.stfolder"));
        device.listenPort = freePort();
        device.guiPort = freePort();
        QVERIFY(device.listenPort != 0 && device.guiPort != 0);

        QProcess generate;
        generate.setProcessChannelMode(QProcess::MergedChannels);
        generate.start(syncthingProgram(),
            { "generate", "--home=" + device.home, "--no-default-folder", "--skip-port-probing" });
        QVERIFY(generate.waitForFinished(60000));
        const QString output = QString::fromUtf8(generate.readAll());
        QCOMPARE(generate.exitCode(), 0);
        const QRegularExpressionMatch id
            = QRegularExpression(R"(Device ID:\s*([A-Z0-9-]{50,}))").match(output);
        QVERIFY2(id.hasMatch(), qPrintable(output));
        device.id = id.captured(1);
    }
    // Distinct ports, so the two instances never fight over one.
    QVERIFY(m_devices[0].listenPort != m_devices[1].listenPort);

    for (int i = 0; i < 2; ++i) {
        Device &device = m_devices.at(i);
        // Replaces the generated configuration only. The certificate and key beside it stay, and
        // the id comes from that certificate.
        QFile config(device.home + "/config.xml");
        QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        config.write(configFor(device, m_devices.at(1 - i)).toUtf8());
        config.close();

        device.syncthing = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", m_dir.filePath(device.name));
        environment.insert("STNOUPGRADE", "1");
        environment.insert("STNORESTART", "1");
        device.syncthing->setProcessEnvironment(environment);
        device.syncthing->setProcessChannelMode(QProcess::MergedChannels);
        // Should this test itself be killed, the instance goes with it.
        device.syncthing->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        device.syncthing->setStandardOutputFile(m_dir.filePath(device.name + "/syncthing.log"));
        device.syncthing->start(syncthingProgram(),
            { "serve", "--home=" + device.home, "--no-browser", "--no-restart", "--no-upgrade" });
        QVERIFY(device.syncthing->waitForStarted(10000));
    }

    for (Device &device : m_devices) {
        device.program = std::make_unique<QProcess>();
        device.program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        device.program->start(QStringLiteral(QELVO_BIN_DIR "/cloudpeer"),
            { "serve", device.cloud, m_dir.filePath(device.name + "/Qelvo.json"), "-" });
        QVERIFY(device.program->waitForStarted(10000));
        // Reading the "ready" line here keeps it from being taken as the answer to the first
        // send().
        QVERIFY(device.program->waitForReadyRead(10000));
        QCOMPARE(device.program->readLine().trimmed(), QByteArray("ready"));
    }

    // The instances have met once a first favourite has gone across.
    QVERIFY(send(m_devices[0], "+开始"));
    QElapsedTimer connecting;
    connecting.start();
    while (favoritesIn(m_devices[1].cloud) != QStringList { "开始" }
        && connecting.elapsed() < connectMilliseconds)
        QTest::qWait(100);
    // Reads the file once more, so a word that came in during the last wait still counts.
    QVERIFY2(favoritesIn(m_devices[1].cloud) == QStringList { "开始" },
        qPrintable("the two Syncthing instances did not connect; see the logs in " + m_dir.path()));
}

void TestSyncthing::cleanupTestCase()
{
    // Runs after a failed initTestCase as well, so a process may be null or never started. The
    // program goes first, while its Syncthing still runs; one that has not ended ten seconds after
    // terminate() is killed.
    for (Device &device : m_devices) {
        for (QProcess *process : { device.program.get(), device.syncthing.get() }) {
            if (!process || process->state() == QProcess::NotRunning)
                continue;
            process->terminate(); // by its process id
            if (!process->waitForFinished(10000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
    if (!m_passed) {
        m_dir.setAutoRemove(false);
        qWarning().noquote() << "Syncthing's logs and both folders are kept in" << m_dir.path();
    }
}

bool TestSyncthing::send(Device &device, const QString &command)
{
    device.program->write((command + u'\n').toUtf8());
    if (!device.program->waitForReadyRead(10000))
        return false;
    return device.program->readLine().trimmed() == "done";
}

bool TestSyncthing::settle(const QStringList &expected, bool *sawConflict)
{
    QElapsedTimer round;
    round.start();
    const auto sorted = [](QStringList items) {
        items.sort();
        return items;
    };
    // Two limits apply: 30 seconds for this round and what is left of the 180 for the whole test,
    // so a late round may get less than its 30.
    while (round.elapsed() < roundMilliseconds && m_total.elapsed() < totalMilliseconds) {
        const QStringList first = favoritesIn(m_devices[0].cloud);
        const QStringList second = favoritesIn(m_devices[1].cloud);
        // Sampled about every 50 milliseconds, so a copy merged between two looks goes uncounted.
        // That affects the count in the report, not the result.
        const bool copies = !conflictCopiesIn(m_devices[0].cloud).isEmpty()
            || !conflictCopiesIn(m_devices[1].cloud).isEmpty();
        *sawConflict = *sawConflict || copies;
        // The two files must have the same order, but which order is open: after round 0, 开始, 甲0,
        // 乙0 on both passes and so does 开始, 乙0, 甲0, while one of each does not.
        if (!copies && first == second && sorted(first) == sorted(expected))
            return true;
        QTest::qWait(50);
    }
    qWarning().noquote() << "laptop:" << favoritesIn(m_devices[0].cloud).join(u',')
                         << conflictCopiesIn(m_devices[0].cloud).join(u',');
    qWarning().noquote() << "desktop:" << favoritesIn(m_devices[1].cloud).join(u',')
                         << conflictCopiesIn(m_devices[1].cloud).join(u',');
    return false;
}

void TestSyncthing::concurrentChangesReachBothDevices()
{
    QStringList expected { "开始" };
    int conflicts = 0;
    for (int round = 0; round < rounds; ++round) {
        const QString first = QStringLiteral("甲%1").arg(round);
        const QString second = QStringLiteral("乙%1").arg(round);
        // Both devices change their file within a few milliseconds of each other.
        m_devices[0].program->write(("+" + first + "\n").toUtf8());
        m_devices[1].program->write(("+" + second + "\n").toUtf8());
        // Answers are read after both commands are sent. Waiting for the laptop's first would put
        // its change ahead, and the two might no longer overlap.
        for (Device &device : m_devices) {
            QVERIFY(device.program->waitForReadyRead(10000));
            QCOMPARE(device.program->readLine().trimmed(), QByteArray("done"));
        }
        // The list grows through the rounds and is compared whole, so an earlier word lost later
        // is noticed too. After round 7 it has 1 + 8 * 2 = 17 words.
        expected << first << second;
        bool sawConflict = false;
        QVERIFY2(settle(expected, &sawConflict), qPrintable(QStringLiteral("round %1").arg(round)));
        conflicts += sawConflict;
    }

    // A removal on one device and an add on the other, at the same moment.
    m_devices[0].program->write("-甲0\n");
    m_devices[1].program->write("+丙\n");
    for (Device &device : m_devices) {
        QVERIFY(device.program->waitForReadyRead(10000));
        QCOMPARE(device.program->readLine().trimmed(), QByteArray("done"));
    }
    // 甲0 goes and 丙 comes, so 17 words are expected again. If the merge took a union of both
    // files, 甲0 would return and settle() would time out.
    expected.removeAll("甲0");
    expected << "丙";
    bool sawConflict = false;
    QVERIFY(settle(expected, &sawConflict));
    conflicts += sawConflict;
    qInfo("%d of %d rounds left a conflict copy to merge", conflicts, rounds + 1);
    m_passed = true;
}

QTEST_GUILESS_MAIN(TestSyncthing)
#include "tst_syncthing.moc"
