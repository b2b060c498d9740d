// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "store/KZORConstants.h"
#include "store/KZORLinks.h"

#include "support/BundleFixture.h"
#include "support/ProgramRun.h"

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

// What a run of the command did: its status (-1 when it did not end by itself), what it said
// and what it wrote to its standard output.
struct CardRun
{
    int status = -1;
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

// The command needs no display nor runtime folder, whatever the caller's session has.
CardRun card(const PrivateHome &home, const QStringList &arguments, const Setup &setup = {})
{
    QProcess qelvo;
    qelvo.setWorkingDirectory(home.path(QString()));
    if (!setup.outputFile.isEmpty())
        qelvo.setStandardOutputFile(setup.outputFile);
    if (setup.inChild)
        qelvo.setChildProcessModifier(setup.inChild);
    qelvo.setProcessEnvironment(terminalEnvironment(home));
    qelvo.start(builtProgram(), QStringList { "card" } + arguments);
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
    // A picture without a readable code ends as an empty string, which cannot equal the https
    // address checked in initTestCase().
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
    void holdsTheCharactersSplit();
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
    // A phrase has the code the phrase rule builds, as on its detail.
    QTest::addRow("phrase of two") << QStringList { "中华", "-o" };
    QTest::addRow("phrase of seven, 98") << QStringList { "--98", "中华人民共和国", "-o" };
    // The table types it UUTE, where the rule has no code for the letter.
    QTest::addRow("phrase of the table with a letter") << QStringList { "U盘", "-o" };
}

void TestCard::writesPicture()
{
    QFETCH(QStringList, arguments);
    PrivateHome home;
    const QString path = home.path(QStringLiteral("card.png"));
    const CardRun run = card(home, arguments << path);
    QVERIFY2(run.status == 0, qPrintable(run.error));
    // The command says nothing of its own on success, and lets nothing of Qt's through.
    QCOMPARE(run.error, QString());
    const QImage picture(path, "png");
    QVERIFY(!picture.isNull());
    // Taller than the footer alone: the detail's header and at least one row sit above it.
    QVERIFY2(picture.height() > picture.width() * 0.35 + 250,
        qPrintable(QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height())));
    QCOMPARE(decodeQR(path), m_storePage);
}

void TestCard::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addRow("no codes in the version")
        << QStringList { "a", "-o", "OUT" } << 1 << "qelvo card: “a”在86版中没有编码\n";
    QTest::addRow("phrase with a character without code")
        << QStringList { "中a", "-o", "OUT" } << 1 << "qelvo card: “中a”里有86版中没有编码的字";
    QTest::addRow("unwritable file")
        << QStringList { "好", "-o", "FILE/x.png" } << 1 << "qelvo card: 无法写入 ";
    QTest::addRow("no file") << QStringList { "好" } << 2 << "用法：qelvo card";
    QTest::addRow("no word") << QStringList { "-o", "OUT" } << 2 << "用法：qelvo card";
    QTest::addRow("unknown option") << QStringList { "--99", "好", "-o", "OUT" } << 2
                                    << "qelvo card: 未知选项 --99\n用法：qelvo card";
    QTest::addRow("file given twice")
        << QStringList { "好", "-o", "OTHER", "-o", "OUT" } << 2 << "用法：qelvo card";
    QTest::addRow("a format that cannot be written")
        << QStringList { "好", "-o", "HOME/out.gif" } << 2 << "写不了 .gif 格式的图片";
    QTest::addRow("a suffix that is no format")
        << QStringList { "好", "-o", "HOME/out.txt" } << 2 << "写不了 .txt 格式的图片";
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
        argument.replace(QStringLiteral("OTHER"), home.path(QStringLiteral("other.png")));
        argument.replace(QStringLiteral("HOME"), home.path(QString()));
    }
    const CardRun run = card(home, arguments);
    QCOMPARE(run.status, exitCode);
    QVERIFY2(run.error.contains(message), qPrintable(run.error));
    // Nothing written, not even a temporary file.
    QCOMPARE(filesIn(home), QStringList { "plain" });
}

void TestCard::leavesWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addRow("FIFO") << "FIFO"
                          << "它是命名管道，不是普通文件";
    QTest::addRow("folder") << "folder"
                            << "它是文件夹，不是普通文件";
    QTest::addRow("socket") << "socket"
                            << "它是套接字，不是普通文件";
    QTest::addRow("character device") << "device"
                                      << "它是设备，不是普通文件";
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

    const CardRun run = card(home, { "好", "-o", path });
    QCOMPARE(run.status, 1);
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
    const CardRun run = card(home, { "好", "-o", path });
    QVERIFY2(run.status == 0, qPrintable(run.error));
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
    const CardRun run = card(home, { "好", "-o", "-" });
    QVERIFY2(run.status == 0, qPrintable(run.error));
    const QImage picture = QImage::fromData(run.output, "png");
    QVERIFY2(!picture.isNull(), run.output.left(64).toHex().constData());
    QVERIFY(picture.height() > picture.width() * 0.35 + 300);
    // No file named "-" in the folder it ran in.
    QCOMPARE(filesIn(home), QStringList());
}

// The program's resources, with splits of the test's own in place of the build's.
class SplitBundle
{
public:
    explicit SplitBundle(const QByteArray &splits)
    {
        const QDir resources(QStringLiteral(QELVO_RESOURCE_DIR));
        for (const QFileInfo &entry :
            resources.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (entry.fileName() != u"Qelvo_split.txt")
                QVERIFY(QFile::link(entry.absoluteFilePath(), m_bundle.path(entry.fileName())));
        }
        m_bundle.write(QStringLiteral("Qelvo_split.txt"), splits);
    }

private:
    BundleFixture m_bundle;
};

bool holdsColor(const QImage &image, const QRect &area, const QColor &color)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - color.red()) <= 12 && qAbs(pixel.green() - color.green()) <= 12
                && qAbs(pixel.blue() - color.blue()) <= 12)
                return true;
        }
    }
    return false;
}

// The card of a character is its detail: the 拆分 row under the codes shows its roots on their
// keys, in their letters' colours; without a proven split it says so in the same place.
void TestCard::holdsTheCharactersSplit()
{
    PrivateHome home;
    const auto drawn = [&home](const QByteArray &splits, const QString &name) {
        const SplitBundle bundle(splits);
        const QString path = home.path(name);
        const CardRun run = card(home, { "汉", "-o", path });
        [&] { QVERIFY2(run.status == 0, qPrintable(run.error)); }();
        return QImage(path, "png").convertToFormat(QImage::Format_RGB32);
    };
    const QImage split = drawn("# splits\n汉\t86\ticy\ty\t氵:i:0,1,2\t又:c:3,4\n", "split.png");
    const QImage none = drawn("# splits\n", "none.png");
    QVERIFY(!split.isNull() && !none.isNull());
    QCOMPARE(split.size(), none.size());
    // The identification letter's badge, in the third letter's colour, which neither the
    // header's two codes nor the other version's use: one strip, as high as a row at most.
    int first = -1;
    int last = -1;
    for (int y = 0; y < split.height(); ++y) {
        if (holdsColor(split, QRect(0, y, split.width(), 1), codeColor(2))) {
            if (first < 0)
                first = y;
            QVERIFY2(last < 0 || last == y - 1,
                qPrintable(QStringLiteral("rows %1 and %2 apart").arg(last).arg(y)));
            last = y;
        }
    }
    QVERIFY2(first > 0 && last - first < 60,
        qPrintable(QStringLiteral("from %1 to %2").arg(first).arg(last)));
    const QRect row(0, first, split.width(), last - first + 1);
    // 氵 and 又 beside it in the first two letters' colours; without the split, none of them.
    for (const QColor &color : { codeColor(0), codeColor(1), codeColor(2) }) {
        QVERIFY2(holdsColor(split, row, color), qPrintable(color.name()));
        QVERIFY2(!holdsColor(none, row, color), qPrintable(color.name()));
    }
}

void TestCard::failedWrite_saysWhyAndKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("limited");
    QTest::addColumn<QString>("message");
    // A device that is always full, as a disk that has filled up.
    QTest::addRow("full disk behind the standard output")
        << "-" << false << "无法写入标准输出：No space left on device";
    // A file size limit stops the write part way, as a quota does.
    QTest::addRow("file size limit") << "old.png" << true << "无法写入 OLD：File too large";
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
    const CardRun run
        = card(home, { "好", "-o", target == u"-" ? target : home.path(target) }, setup);
    QCOMPARE(run.status, 1);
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
