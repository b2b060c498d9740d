// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "store/KZORLinks.h"

#include "support/PrivateHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest/QtTest>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct Run
{
    int exitCode = -1;
    QString error;
    QByteArray output;
};

// How a run's process is set up beyond its arguments: where its standard output goes, and what
// its child side does before the program starts (a resource limit).
struct Setup
{
    QString outputFile;
    std::function<void()> inChild;
};

Run card(const PrivateHome &home, const QStringList &arguments, const Setup &setup = {})
{
    QProcess qelvo;
    qelvo.setWorkingDirectory(home.path(QString()));
    if (!setup.outputFile.isEmpty())
        qelvo.setStandardOutputFile(setup.outputFile);
    if (setup.inChild)
        qelvo.setChildProcessModifier(setup.inChild);
    QProcessEnvironment env = home.environment();
    // The command needs no display, whatever the caller's session has.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    qelvo.setProcessEnvironment(env);
    qelvo.start(QStringLiteral(QELVO_BIN_DIR "/qelvo"), QStringList { "card" } + arguments);
    if (!qelvo.waitForFinished(60000))
        return {};
    return { qelvo.exitStatus() == QProcess::NormalExit ? qelvo.exitCode() : -1,
        QString::fromUtf8(qelvo.readAllStandardError()), qelvo.readAllStandardOutput() };
}

// The files in the home's top folder (its folders left out): what a run left there.
QStringList filesIn(const PrivateHome &home)
{
    return QDir(home.path(QString()))
        .entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

// The kind of what stands at `path`, from the file's own mode (a link is not followed).
mode_t kindAt(const QString &path, dev_t *device = nullptr)
{
    struct stat status
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    if (device)
        *device = status.st_rdev;
    return status.st_mode & S_IFMT;
}

// Puts a thing of `kind` at `path`: what a user may name by mistake with -o.
bool makeThing(const QString &kind, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == u"FIFO")
        return ::mkfifo(name.constData(), 0644) == 0;
    if (kind == u"folder")
        return QDir().mkdir(path);
    if (kind == u"socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::copy(name.begin(), name.end(), address.sun_path);
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }
    // A character device of the test's own, the same as /dev/null; one that cannot make one
    // names /dev/null through a link, which it cannot replace either way.
    if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        return true;
    return QFile::link(QStringLiteral("/dev/null"), path);
}

QString decodeQR(const QString &path)
{
    QProcess zbar;
    zbar.start(QStandardPaths::findExecutable(QStringLiteral("zbarimg")),
        { QStringLiteral("--raw"), QStringLiteral("-q"), path });
    if (!zbar.waitForFinished(30000) || zbar.exitCode() != 0)
        return {};
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

} // namespace

class TestCard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesPicture_data();
    void writesPicture();
    void refuses_data();
    void refuses();
    void leavesWhatIsNoRegularFile_data();
    void leavesWhatIsNoRegularFile();
    void writesTheFormatTheNameAsks_data();
    void writesTheFormatTheNameAsks();
    void writesToStandardOutput();
    void failedWrite_saysWhyAndKeepsTheOldFile_data();
    void failedWrite_saysWhyAndKeepsTheOldFile();

private:
    QString m_storePage;
};

void TestCard::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(),
        "zbarimg (Debian zbar-tools) is needed");
    m_storePage
        = KZORLinks::read(QStringLiteral(QELVO_RESOURCE_DIR "/Qelvo-links.json")).storePageAddress;
    QVERIFY(m_storePage.startsWith(QStringLiteral("https://")));
}

void TestCard::writesPicture_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addRow("86") << QStringList { "好", "-o" };
    QTest::addRow("98, option after the word") << QStringList { "好", "--98", "-o" };
}

void TestCard::writesPicture()
{
    QFETCH(QStringList, arguments);
    PrivateHome home;
    const QString path = home.path(QStringLiteral("好.png"));
    const Run run = card(home, arguments << path);
    QVERIFY2(run.exitCode == 0, qPrintable(run.error));
    const QImage picture(path, "png");
    QVERIFY(!picture.isNull());
    // Taller than the footer alone: the detail's header and rows sit above it.
    QVERIFY(picture.height() > picture.width() * 0.35 + 300);
    QCOMPARE(decodeQR(path), m_storePage);
}

void TestCard::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addRow("no codes in the version")
        << QStringList { "a", "-o", "OUT" } << 1 << "has no codes";
    QTest::addRow("unwritable file")
        << QStringList { "好", "-o", "FILE/x.png" } << 1 << "cannot write";
    QTest::addRow("no file") << QStringList { "好" } << 2 << "usage: qelvo card";
    QTest::addRow("no word") << QStringList { "-o", "OUT" } << 2 << "usage: qelvo card";
    QTest::addRow("unknown option")
        << QStringList { "--99", "好", "-o", "OUT" } << 2 << "unknown option";
    QTest::addRow("a format that cannot be written")
        << QStringList { "好", "-o", "HOME/out.gif" } << 2 << "cannot write .gif pictures";
    QTest::addRow("a suffix that is no format")
        << QStringList { "好", "-o", "HOME/out.txt" } << 2 << "cannot write .txt pictures";
}

void TestCard::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    PrivateHome home;
    QFile plain(home.path(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (QString &argument : arguments) {
        argument.replace(QStringLiteral("OUT"), home.path(QStringLiteral("out.png")));
        argument.replace(QStringLiteral("FILE"), home.path(QStringLiteral("plain")));
        argument.replace(QStringLiteral("HOME"), home.path(QString()));
    }
    const Run run = card(home, arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.error.contains(message), qPrintable(run.error));
    // Nothing written, not even a temporary file.
    QCOMPARE(filesIn(home), QStringList { "plain" });
}

void TestCard::leavesWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addRow("FIFO") << "FIFO"
                          << "it is a FIFO, not a regular file";
    QTest::addRow("folder") << "folder"
                            << "it is a folder, not a regular file";
    QTest::addRow("socket") << "socket"
                            << "it is a socket, not a regular file";
    QTest::addRow("character device") << "device"
                                      << "it is a device, not a regular file";
}

void TestCard::leavesWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    PrivateHome home;
    const QString path = home.path(QStringLiteral("out.png"));
    QVERIFY(makeThing(kind, path));
    dev_t deviceBefore = 0;
    const mode_t before = kindAt(path, &deviceBefore);
    const QStringList filesBefore = filesIn(home);

    const Run run = card(home, { "好", "-o", path });
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.error.contains(message), qPrintable(run.error));
    // What stood there stands there still, and nothing was left beside it.
    dev_t deviceAfter = 0;
    QCOMPARE(kindAt(path, &deviceAfter), before);
    QCOMPARE(deviceAfter, deviceBefore);
    QCOMPARE(filesIn(home), filesBefore);
}

void TestCard::writesTheFormatTheNameAsks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addRow("jpg") << "hao.jpg" << QByteArray("jpeg");
    QTest::addRow("JPEG in capitals") << "HAO.JPEG" << QByteArray("jpeg");
    QTest::addRow("bmp") << "hao.bmp" << QByteArray("bmp");
    QTest::addRow("no suffix") << "hao" << QByteArray("png");
}

void TestCard::writesTheFormatTheNameAsks()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    PrivateHome home;
    const QString path = home.path(name);
    const Run run = card(home, { "好", "-o", path });
    QVERIFY2(run.exitCode == 0, qPrintable(run.error));
    // The format is read from the file's bytes, not its name.
    QImageReader reader(path, QByteArray());
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    QVERIFY(!reader.read().isNull());
    QCOMPARE(filesIn(home), QStringList { name });
}

void TestCard::writesToStandardOutput()
{
    PrivateHome home;
    const Run run = card(home, { "好", "-o", "-" });
    QVERIFY2(run.exitCode == 0, qPrintable(run.error));
    const QImage picture = QImage::fromData(run.output, "png");
    QVERIFY2(!picture.isNull(), run.output.left(64).toHex().constData());
    QVERIFY(picture.height() > picture.width() * 0.35 + 300);
    // No file named "-" in the folder it ran in.
    QCOMPARE(filesIn(home), QStringList());
}

void TestCard::failedWrite_saysWhyAndKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("limited");
    QTest::addColumn<QString>("message");
    // A device that is always full, as a disk that has filled up.
    QTest::addRow("full disk behind the standard output")
        << "-" << false << "cannot write the standard output: No space left on device";
    // A file size limit stops the write part way, as a quota does.
    QTest::addRow("file size limit") << "old.png" << true << "cannot write OLD: File too large";
}

void TestCard::failedWrite_saysWhyAndKeepsTheOldFile()
{
    QFETCH(QString, target);
    QFETCH(bool, limited);
    QFETCH(QString, message);
    PrivateHome home;
    const QString old = home.path(QStringLiteral("old.png"));
    const QByteArray oldBytes("the picture of an earlier run");
    {
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(oldBytes);
    }
    Setup setup;
    if (target == u"-")
        setup.outputFile = QStringLiteral("/dev/full");
    if (limited) {
        setup.inChild = [] {
            // Past the limit a write fails with EFBIG instead of ending the process.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit { 4096, 4096 };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        };
    }
    const Run run = card(home, { "好", "-o", target == u"-" ? target : home.path(target) }, setup);
    QCOMPARE(run.exitCode, 1);
    message.replace(QStringLiteral("OLD"), old);
    QVERIFY2(run.error.contains(message), qPrintable(run.error));
    QVERIFY2(!run.error.contains(QStringLiteral("Unknown error")), qPrintable(run.error));
    // The old picture is whole, and no part of the new one is left beside it.
    QFile file(old);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), oldBytes);
    QCOMPARE(filesIn(home), QStringList { "old.png" });
}

QTEST_MAIN(TestCard)
#include "tst_card.moc"
