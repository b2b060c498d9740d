// Qelvo: learn and look up Wubi codes.
#include "DatasetBuilder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace dataset;

namespace {

QList<TableRow> readFixture(const QString &name)
{
    QFile file(QStringLiteral(QELVO_FIXTURE_DIR "/dataset/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString error;
    return readTable(file.readAll(), &error).value_or(QList<TableRow>());
}

QString describe(const QList<Word> &words)
{
    QStringList lines;
    for (const Word &w : words)
        lines.append(w.text + QLatin1Char(' ') + w.codes.join(QLatin1Char(',')));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestDatasetBuilder : public QObject
{
    Q_OBJECT

private slots:
    void buildVersion_appliesEveryRule();
    void buildVersion_otherVersionTakesFrequenciesGiven();
    void readTable_rejectsBrokenTables_data();
    void readTable_rejectsBrokenTables();
    void generator_writesDatasetInWordOrder();
    void generator_missingTable_failsNamingIt();
};

void TestDatasetBuilder::buildVersion_appliesEveryRule()
{
    const QList<TableRow> rows = readFixture(QStringLiteral("rules.dict.yaml"));
    QVERIFY(!rows.isEmpty());
    const QList<Word> words = buildVersion(rows, frequencies(rows));
    // 工: a short code it comes up first for, its full code once; 戈 loses "a" to 工 and keeps
    // both full codes, the more used last; 妈 loses "vb" to 好 but keeps its own "vcg";
    // z codes, other blocks, letters and phrases are gone; 㐀 and 丁 have no frequency and
    // follow in the order of their codes.
    QCOMPARE(describe(words), QStringLiteral("工 a,aaa,aaaa\n"
                                             "式 aa,aayi\n"
                                             "好 vb,vbg\n"
                                             "戈 agnt,agny\n"
                                             "妈 vcg,vcgg\n"
                                             "勹 qtn\n"
                                             "㐀 abcd\n"
                                             "丁 sgh"));
}

void TestDatasetBuilder::buildVersion_otherVersionTakesFrequenciesGiven()
{
    const QHash<QString, double> frequency{{"工", 5}, {"好", 9}};
    const QList<TableRow> rows98{{"戈", "agny", 1000, true}, {"工", "aaaa", 1, true},
                                 {"厂", "dgt", 999, true}, {"好", "vbg", 2, true}};
    QCOMPARE(describe(buildVersion(rows98, frequency)),
             QStringLiteral("好 vbg\n工 aaaa\n戈 agny\n厂 dgt"));
}

void TestDatasetBuilder::readTable_rejectsBrokenTables_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addRow("no header end") << QByteArray("name: x\n工\ta\n");
    QTest::addRow("row without code") << QByteArray("...\n工\ta\n了\n");
    QTest::addRow("row with empty code") << QByteArray("...\n了\t\t5\n");
}

void TestDatasetBuilder::readTable_rejectsBrokenTables()
{
    QFETCH(QByteArray, text);
    QString error;
    QVERIFY(!readTable(text, &error).has_value());
    QVERIFY(!error.isEmpty());
}

void TestDatasetBuilder::generator_writesDatasetInWordOrder()
{
    QTemporaryDir dir;
    const QString output = dir.filePath("Qelvo_code.json");
    const QString table = QStringLiteral(QELVO_FIXTURE_DIR "/dataset/rules.dict.yaml");
    QProcess gen;
    gen.start(QStringLiteral(QELVO_BIN_DIR "/qelvo_dataset_gen"),
              {"--table86", table, "--table98", table, "--output", output});
    QVERIFY(gen.waitForFinished());
    QCOMPARE(gen.exitCode(), 0);

    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray json = file.readAll();
    QJsonParseError error;
    const QJsonObject top = QJsonDocument::fromJson(json, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(top.value("86").toObject().value("工").toVariant().toStringList(),
             QStringList({"a", "aaa", "aaaa"}));
    QCOMPARE(top.value("98").toObject().size(), 8);
    // The file itself keeps the frequency order, which a JSON object reader would not show.
    QVERIFY(json.indexOf("\"工\"") < json.indexOf("\"式\""));
    QVERIFY(json.indexOf("\"勹\"") < json.indexOf("\"㐀\""));
}

void TestDatasetBuilder::generator_missingTable_failsNamingIt()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("wubi98.dict.yaml");
    QProcess gen;
    gen.start(QStringLiteral(QELVO_BIN_DIR "/qelvo_dataset_gen"),
              {"--table86", QStringLiteral(QELVO_FIXTURE_DIR "/dataset/rules.dict.yaml"),
               "--table98", missing, "--output", dir.filePath("out.json")});
    QVERIFY(gen.waitForFinished());
    QVERIFY(gen.exitCode() != 0);
    QVERIFY(QString::fromUtf8(gen.readAllStandardError()).contains(missing));
    QVERIFY(!QFile::exists(dir.filePath("out.json")));
}

QTEST_GUILESS_MAIN(TestDatasetBuilder)
#include "tst_datasetbuilder.moc"
