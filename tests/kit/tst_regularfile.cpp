// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/RegularFile.h"

#include <QtTest/QtTest>

#include <sys/stat.h>
#include <unistd.h>

using kit::RegularFile;

// Checks what RegularFile::read returns for different things standing at a path: its status, its
// bytes and its error text. Each row of read_data() names a kind of thing, a size bound and the
// expected outcome, and Qt Test runs read() once per row. read() builds that thing in a fresh
// temporary folder, reads it with the row's bound and compares the whole result.
class TestRegularFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
};

void TestRegularFile::read_data()
{
    QTest::addColumn<QString>("kind"); // what stands at the path
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("maxSize");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error"); // part of the error string

    // The status column is an int, so rows and the comparison in read() must use the same cast.
    const auto status = [](RegularFile::Status s) { return int(s); };
    const QByteArray text("{\"86\": {}}\n");
    QTest::addRow("regular file") << "file" << text << qint64(1024)
                                  << status(RegularFile::Status::Read) << "";
    // The bound is inclusive: the text is 11 bytes long, so maxSize 11 still reads it, while the
    // row with maxSize 10 must give TooLarge.
    QTest::addRow("exactly the bound")
        << "file" << text << qint64(text.size()) << status(RegularFile::Status::Read) << "";
    // Empty bytes are a success here, even with a bound of 0, so callers must tell failure by the
    // status and not by missing content.
    QTest::addRow("empty file") << "file" << QByteArray() << qint64(0)
                                << status(RegularFile::Status::Read) << "";
    QTest::addRow("one byte over the bound")
        << "file" << text << qint64(text.size() - 1) << status(RegularFile::Status::TooLarge)
        << "too large";
    QTest::addRow("link to a file")
        << "link" << text << qint64(1024) << status(RegularFile::Status::Read) << "";
    QTest::addRow("missing") << "missing" << QByteArray() << qint64(1024)
                             << status(RegularFile::Status::Missing) << "No such file";
    // The link itself exists but its target does not; the result must be the same as for a path
    // with nothing at it.
    QTest::addRow("dangling link") << "dangling" << QByteArray() << qint64(1024)
                                   << status(RegularFile::Status::Missing) << "No such file";
    QTest::addRow("folder") << "folder" << QByteArray() << qint64(1024)
                            << status(RegularFile::Status::NotRegular) << "directory";
    // Neither may block the caller nor be read without end.
    QTest::addRow("FIFO without a writer") << "fifo" << QByteArray() << qint64(1024)
                                           << status(RegularFile::Status::NotRegular) << "regular";
    QTest::addRow("link to /dev/zero") << "zero" << QByteArray() << qint64(1024)
                                       << status(RegularFile::Status::NotRegular) << "regular";
    QTest::addRow("sparse file far over the bound")
        << "sparse" << QByteArray() << qint64(1 << 20) << status(RegularFile::Status::TooLarge)
        << "too large";
}

void TestRegularFile::read()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(qint64, maxSize);
    QFETCH(int, status);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.json"));
    const QString other = dir.filePath(QStringLiteral("other.json"));
    // The file closes when the lambda returns, so the content is on disk before it is read back. A
    // failed check in here leaves only the lambda, not the test function.
    const auto write = [&](const QString &at) {
        QFile file(at);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    };
    // The kind "missing" matches no branch, so nothing is created at the path.
    if (kind == u"file") {
        write(path);
    } else if (kind == u"link") {
        write(other);
        QVERIFY(QFile::link(other, path));
    } else if (kind == u"dangling") {
        QVERIFY(QFile::link(other, path));
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"zero") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == u"sparse") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only the length is set, to 2^40 bytes, and no data is written. The row's bound is 2^20
        // bytes, so the size alone has to lead to TooLarge.
        QVERIFY(file.resize(qint64(1) << 40));
    }

    const RegularFile::Result result = RegularFile::read(path, maxSize);
    QCOMPARE(int(result.status), status);
    // ok() must hold for Read and for no other status of the rows.
    QCOMPARE(result.ok(), status == int(RegularFile::Status::Read));
    if (result.ok()) {
        QCOMPARE(result.bytes, content);
        QVERIFY(result.errorString.isEmpty());
    } else {
        // A failed read hands out no partial content.
        QVERIFY(result.bytes.isEmpty());
        QVERIFY2(result.errorString.contains(error, Qt::CaseInsensitive),
            qPrintable(result.errorString));
        // The error text has to stay on one line.
        QVERIFY(!result.errorString.contains(u'\n'));
    }
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
