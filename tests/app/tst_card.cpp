// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "store/KZORLinks.h"

#include "support/PrivateHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest/QtTest>

namespace {

struct Run
{
    int exitCode = -1;
    QString error;
};

Run card(const PrivateHome &home, const QStringList &arguments)
{
    QProcess qelvo;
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
        QString::fromUtf8(qelvo.readAllStandardError()) };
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
    const Run run = card(home, arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.error.contains(message), qPrintable(run.error));
    QVERIFY(!QFile::exists(home.path(QStringLiteral("out.png"))));
    QVERIFY(!QFile::exists(home.path(QStringLiteral("other.png"))));
}

QTEST_MAIN(TestCard)
#include "tst_card.moc"
