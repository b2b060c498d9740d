// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "store/KZORLinks.h"

#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest/QtTest>

namespace {

// The command needs no display nor runtime folder, whatever the caller's session has.
ProgramRun card(const PrivateHome &home, const QStringList &arguments)
{
    return runProgram(
        builtProgram(), QStringList { "card" } + arguments, terminalEnvironment(home));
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
}

void TestCard::writesPicture()
{
    QFETCH(QStringList, arguments);
    PrivateHome home;
    const QString path = home.path(QStringLiteral("card.png"));
    const ProgramRun run = card(home, arguments << path);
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
    QTest::addRow("no file") << QStringList { "好" } << 2 << "usage: qelvo card";
    QTest::addRow("no word") << QStringList { "-o", "OUT" } << 2 << "usage: qelvo card";
    QTest::addRow("unknown option") << QStringList { "--99", "好", "-o", "OUT" } << 2
                                    << "qelvo card: 未知选项 --99\nusage: qelvo card";
    QTest::addRow("file given twice")
        << QStringList { "好", "-o", "OTHER", "-o", "OUT" } << 2 << "usage: qelvo card";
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
    }
    const ProgramRun run = card(home, arguments);
    QCOMPARE(run.status, exitCode);
    QVERIFY2(run.error.contains(message), qPrintable(run.error));
    QVERIFY(!QFile::exists(home.path(QStringLiteral("out.png"))));
    QVERIFY(!QFile::exists(home.path(QStringLiteral("other.png"))));
}

QTEST_MAIN(TestCard)
#include "tst_card.moc"
