// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/InputLines.h"

#include <QBuffer>
#include <QtTest/QtTest>

Q_DECLARE_METATYPE(kit::InputLines::Status)

/** The lines a command reads from its standard input, up to the longest line it takes. */
class TestInputLines : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
};

void TestInputLines::lines_data()
{
    // The input is `before`, then a line of `longLength` bytes (left out when 0), then `after`;
    // in `expected` the word LONG stands for that line.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<qsizetype>("longLength");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::addColumn<kit::InputLines::Status>("end");
    using Status = kit::InputLines::Status;
    constexpr qsizetype bound = kit::InputLines::longestLine;

    QTest::addRow("line ends of both kinds, a last line without one")
        << QByteArray("中\r\n\nb\n") << qsizetype(0) << QByteArray("last")
        << QByteArrayList { "中", "", "b", "last" } << Status::End;
    QTest::addRow("a byte order mark only at the start")
        << QByteArray("\xEF\xBB\xBFx\n\xEF\xBB\xBFy\n") << qsizetype(0) << QByteArray()
        << QByteArrayList { "x", "\xEF\xBB\xBFy" } << Status::End;
    QTest::addRow("a line as long as the bound, then another")
        << QByteArray("x\n") << bound << QByteArray("\ny\n") << QByteArrayList { "x", "LONG", "y" }
        << Status::End;
    QTest::addRow("a last line as long as the bound, without a line end")
        << QByteArray() << bound << QByteArray() << QByteArrayList { "LONG" } << Status::End;
    QTest::addRow("one byte past the bound, after good lines")
        << QByteArray("x\ny\n") << bound + 1 << QByteArray("\nz\n") << QByteArrayList { "x", "y" }
        << Status::TooLong;
    QTest::addRow("one byte past the bound, without a line end")
        << QByteArray() << bound + 1 << QByteArray() << QByteArrayList {} << Status::TooLong;
}

void TestInputLines::lines()
{
    QFETCH(QByteArray, before);
    QFETCH(qsizetype, longLength);
    QFETCH(QByteArray, after);
    QFETCH(QByteArrayList, expected);
    QFETCH(kit::InputLines::Status, end);

    QByteArray bytes = before;
    bytes.append(longLength, 'a');
    bytes += after;
    QBuffer input(&bytes);
    QVERIFY(input.open(QIODevice::ReadOnly));
    int waits = 0;
    kit::InputLines lines(&input, [&waits] {
        ++waits;
        return true;
    });

    QByteArrayList read;
    QByteArrayView line;
    kit::InputLines::Status status;
    while ((status = lines.next(&line)) == kit::InputLines::Status::Line) {
        const bool isLong
            = longLength > 0 && line.size() == longLength && line.count('a') == longLength;
        read.append(isLong ? QByteArray("LONG") : line.toByteArray());
        QVERIFY2(read.size() <= expected.size() + 1, "more lines than the input holds");
    }
    QCOMPARE(read, expected);
    QCOMPARE(status, end);
    // The caller is told when the reader would wait, not at every line: no more than once per
    // piece read.
    QVERIFY2(waits <= bytes.size() / 1024 + 2, qPrintable(QString::number(waits)));
}

QTEST_GUILESS_MAIN(TestInputLines)
#include "tst_inputlines.moc"
