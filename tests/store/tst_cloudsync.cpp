// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/CloudKeyValueStore.h"
#include "kit/UserDefaults.h"

#include "support/PrivateRuntime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>
#include <vector>

namespace {

QString peerProgram()
{
    return QStringLiteral(QELVO_BIN_DIR "/cloudpeer");
}

// A device of its own: the shared cloud folder and a settings file of its own (programs on one
// device share theirs).
std::unique_ptr<QProcess> startPeer(
    const QTemporaryDir &dir, const QString &device, const QStringList &arguments)
{
    auto peer = std::make_unique<QProcess>();
    peer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList common = { dir.filePath("cloud"), dir.filePath(device + "/Qelvo.json") };
    peer->start(peerProgram(), arguments.mid(0, 1) + common + arguments.mid(1));
    return peer;
}

bool isListOfWords(const QJsonValue &value)
{
    QSet<QString> seen;
    const QJsonArray array = value.toArray();
    for (const QJsonValue item : array) {
        if (!item.isString() || seen.contains(item.toString()))
            return false;
        seen.insert(item.toString());
    }
    return value.isArray() && !array.isEmpty();
}

} // namespace

class TestCloudSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void favoriteAddedOnOneDeviceReachesAnother();
    void concurrentSavesKeepTheFileValid();
    void writersOnOneMachineKeepEveryKey_data();
    void writersOnOneMachineKeepEveryKey();
    void lockOfAWriterThatDiedIsTakenOver_data();
    void lockOfAWriterThatDiedIsTakenOver();
    void favoriteWaitingForAHalfWrittenFileIsSavedAtQuit();

private:
    PrivateRuntime m_runtime;
};

void TestCloudSync::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(QFile::exists(peerProgram()), qPrintable(peerProgram()));
}

void TestCloudSync::favoriteAddedOnOneDeviceReachesAnother()
{
    QTemporaryDir dir;
    const auto waiting = startPeer(dir, "b", { "wait", "中国" });
    QVERIFY(waiting->waitForStarted());
    QVERIFY(waiting->waitForReadyRead(10000));
    QCOMPARE(waiting->readLine().trimmed(), QByteArray("ready"));

    const auto adding = startPeer(dir, "a", { "add", "中国" });
    QVERIFY(adding->waitForFinished(10000));
    QCOMPARE(adding->exitCode(), 0);

    QElapsedTimer sinceWritten;
    sinceWritten.start();
    QVERIFY2(waiting->waitForFinished(2000), "the other device heard nothing within 2 s");
    QCOMPARE(waiting->exitCode(), 0);
    QCOMPARE(waiting->readAll().trimmed(), QByteArray("中国"));
    QVERIFY(sinceWritten.elapsed() <= 2000);
}

// Two devices save 250 times each at the same time; whoever reads the file in between always
// finds a whole JSON object with a whole list: strings, each once.
void TestCloudSync::concurrentSavesKeepTheFileValid()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cloud/" + kit::CloudKeyValueStore::fileNameInFolder());
    const auto first = startPeer(dir, "a", { "save", "250", "甲" });
    const auto second = startPeer(dir, "b", { "save", "250", "乙" });
    QVERIFY(first->waitForStarted());
    QVERIFY(second->waitForStarted());

    // Read until both are done, and once more after; the ceiling is what two writers of 250
    // saves each need under the sanitizers on two busy cores.
    QElapsedTimer bound;
    bound.start();
    bool running = true;
    while (running) {
        running
            = (first->state() != QProcess::NotRunning || second->state() != QProcess::NotRunning)
            && bound.elapsed() < 180000;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
            QVERIFY2(
                error.error == QJsonParseError::NoError && document.isObject(), bytes.constData());
            QVERIFY2(
                isListOfWords(document.object().value("app.qelvo.favorites")), bytes.constData());
        }
        first->waitForFinished(1);
        second->waitForFinished(1);
    }
    QCOMPARE(first->state(), QProcess::NotRunning);
    QCOMPARE(second->state(), QProcess::NotRunning);
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    QCOMPARE(first->exitCode(), 0);
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);

    const QJsonArray last = QJsonDocument::fromJson([&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }())
                                .object()
                                .value("app.qelvo.favorites")
                                .toArray();
    // Each save drops only the words its device had seen; the last save's new word is there.
    QVERIFY2(
        last.contains("甲249") || last.contains("乙249"), QJsonDocument(last).toJson().constData());
}

void TestCloudSync::writersOnOneMachineKeepEveryKey_data()
{
    QTest::addColumn<bool>("sharedCloud");
    QTest::addRow("one cloud folder") << true;
    QTest::addRow("one preferences file") << false;
}

// Four programs on one machine save 40 keys each, one at a time, all at the same time, into
// one cloud folder or one preferences file: every key of every writer is there at the end.
void TestCloudSync::writersOnOneMachineKeepEveryKey()
{
    QFETCH(bool, sharedCloud);
    QTemporaryDir dir;
    const QStringList tags = { "a", "b", "c", "d" };
    const QString shared = sharedCloud
        ? dir.filePath("cloud/" + kit::CloudKeyValueStore::fileNameInFolder())
        : dir.filePath("config/Qelvo.json");
    std::vector<std::unique_ptr<QProcess>> peers;
    for (const QString &tag : tags) {
        auto peer = std::make_unique<QProcess>();
        peer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString cloud = sharedCloud ? dir.filePath("cloud") : dir.filePath("cloud-" + tag);
        const QString settings
            = sharedCloud ? dir.filePath(tag + "/Qelvo.json") : dir.filePath("config/Qelvo.json");
        peer->start(peerProgram(), { "keys", cloud, settings, "40", tag });
        peers.push_back(std::move(peer));
    }
    for (const auto &peer : peers)
        QVERIFY(peer->waitForStarted());
    for (const auto &peer : peers) {
        peer->write("go\n");
        QVERIFY(peer->waitForBytesWritten(10000));
    }
    for (const auto &peer : peers) {
        QVERIFY(peer->waitForFinished(60000));
        QCOMPARE(peer->exitStatus(), QProcess::NormalExit);
        QCOMPARE(peer->exitCode(), 0);
    }

    QStringList expected;
    for (const QString &tag : tags) {
        for (int i = 0; i < 40; ++i)
            expected.append(tag + QString::number(i));
    }
    expected.sort();
    QFile file(shared);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().keys(), expected);
}

// A program that died while saving leaves its lock files behind, perhaps before it wrote a
// byte into them; the next save goes ahead at once rather than waiting for them to grow old.
void TestCloudSync::lockOfAWriterThatDiedIsTakenOver_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addRow("killed while holding the locks") << false;
    QTest::addRow("killed before writing into them") << true;
}

void TestCloudSync::lockOfAWriterThatDiedIsTakenOver()
{
    QFETCH(bool, empty);
    QTemporaryDir dir;
    const auto holder = startPeer(dir, "a", { "hold", "-" });
    QVERIFY(holder->waitForReadyRead(10000));
    QCOMPARE(holder->readLine().trimmed(), QByteArray("held"));
    holder->kill();
    QVERIFY(holder->waitForFinished(10000));

    kit::UserDefaults defaults(dir.filePath("a/Qelvo.json"));
    kit::CloudKeyValueStore cloud(dir.filePath("cloud"));
    for (const QString &lock :
        QStringList { cloud.lockFilePath(), defaults.fileName() + ".lock" }) {
        QVERIFY2(QFile::exists(lock), qPrintable(lock));
        if (empty)
            QVERIFY(QFile(lock).resize(0));
    }
    QElapsedTimer saving;
    saving.start();
    defaults.setObject("v", "k");
    QVERIFY(defaults.synchronize());
    cloud.setObject("v", "k");
    QVERIFY(cloud.synchronize());
    QVERIFY2(saving.elapsed() < 5000, QByteArray::number(saving.elapsed()).constData());
    QVERIFY(!QFile::exists(cloud.lockFilePath()));
}

// The program quits while its save waits for a cloud file that a sync tool left half-written a
// moment ago: the favourite is saved all the same, and the half-written file kept.
void TestCloudSync::favoriteWaitingForAHalfWrittenFileIsSavedAtQuit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cloud/" + kit::CloudKeyValueStore::fileNameInFolder());
    const QByteArray half = R"({"app.qelvo.favorites": ["甲")";
    QVERIFY(QDir().mkpath(dir.filePath("cloud")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(half), half.size());
    file.close();

    const auto peer = startPeer(dir, "a", { "quit", "中国" });
    QVERIFY(peer->waitForFinished(10000));
    QCOMPARE(peer->exitCode(), 0);

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value("app.qelvo.favorites"),
        QJsonValue(QJsonArray { "中国" }));
    const QStringList kept = QDir(dir.filePath("cloud")).entryList({ "keyvalues.json.broken-*" });
    QCOMPARE(kept.size(), 1);
    QFile keptFile(dir.filePath("cloud/" + kept.first()));
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    QCOMPARE(keptFile.readAll(), half);
}

QTEST_GUILESS_MAIN(TestCloudSync)
#include "tst_cloudsync.moc"
