// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The practice schedule in its file beside the favourites: two devices that drilled at the
// same time, conflict copies a sync tool leaves, a broken file, files of other formats.
#include "practice/ScheduleFile.h"

#include "kit/JsonObjectFile.h"

#include "support/FileContents.h"
#include "support/PrivateRuntime.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace practice;

namespace {

const QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The characters whose cards the file holds for the 86 version.
QStringList cardsInFile(const QString &path)
{
    QStringList characters;
    const QString lines = readObject(path).value("cards").toObject().value("86").toString();
    for (const QString &line : lines.split(u';', Qt::SkipEmptyParts))
        characters.append(line.section(u' ', 0, 0));
    return characters;
}

// One device: the file in its own cloud folder, loaded, with its own id.
Schedule loadAs(const ScheduleFile &file, const QString &device)
{
    Schedule schedule = file.load();
    schedule.setDeviceId(device);
    return schedule;
}

} // namespace

class tst_ScheduleFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultPath_besideTheFavorites();
    void missingFile_givesEmptySchedule();
    void twoPrograms_oneFolder_keepBothReviews();
    void programsOfOneDevice_countsAddUp();
    void twoDevices_conflictCopy_mergedAndRemoved_data();
    void twoDevices_conflictCopy_mergedAndRemoved();
    void brokenFile_keptAsideAndReported();
    void brokenFileAtSave_keptAside();
    void otherFormats_readAsFarAsValid_keptInFile();
    void storedBytes_readAsTheParsedDocument_data();
    void storedBytes_readAsTheParsedDocument();
    void unwritablePlace_saveFails();
    void localDeviceId_staysTheSame();

private:
    PrivateRuntime m_runtime;
};

void tst_ScheduleFile::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_ScheduleFile::defaultPath_besideTheFavorites()
{
    QTemporaryDir cloud;
    qputenv("QELVO_CLOUD_DIR", QFile::encodeName(cloud.path()));
    QCOMPARE(ScheduleFile::defaultPath(), cloud.filePath("practice.json"));
    QCOMPARE(ScheduleFile().path(), cloud.filePath("practice.json"));
    qunsetenv("QELVO_CLOUD_DIR");
}

void tst_ScheduleFile::missingFile_givesEmptySchedule()
{
    QTemporaryDir cloud;
    const ScheduleFile file(cloud.filePath("sub/practice.json"));
    Schedule schedule = file.load();
    QCOMPARE(schedule.cardCount(true), 0);
    QCOMPARE(schedule.deviceId(), ScheduleFile::localDeviceId());
    // The first save makes the folder.
    schedule.record(true, u"好", true, 500, start);
    QVERIFY(file.save(schedule));
    QCOMPARE(cardsInFile(file.path()), QStringList { "好" });
    QCOMPARE(readObject(file.path()).value("format").toInt(), Schedule::format);
    QVERIFY(file.load() == schedule);
}

void tst_ScheduleFile::twoPrograms_oneFolder_keepBothReviews()
{
    QTemporaryDir cloud;
    const ScheduleFile file(cloud.filePath("practice.json"));
    // The window and a terminal drill both hold the schedule as it was at their start.
    Schedule window = loadAs(file, "window");
    Schedule terminal = loadAs(file, "terminal");
    window.record(true, u"一", true, 500, start);
    QVERIFY(file.save(window));
    terminal.record(true, u"地", false, 500, start.addSecs(10));
    terminal.record(true, u"一", true, 9000, start.addSecs(20)); // the later review of 一
    QVERIFY(file.save(terminal));
    window.record(true, u"经", true, 500, start.addSecs(30));
    QVERIFY(file.save(window));

    QStringList cards = cardsInFile(file.path());
    cards.sort();
    QCOMPARE(cards, (QStringList { "一", "地", "经" }));
    // The save took in what the other wrote.
    QCOMPARE(window.card(true, u"地"), terminal.card(true, u"地"));
    QCOMPARE(window.card(true, u"一").lastReview, start.addSecs(20).toMSecsSinceEpoch());
    const Schedule onDisk = file.load();
    QCOMPARE(onDisk.dailyStats(true, start.date(), start.date()).front().reviews, 4);
    QCOMPARE(onDisk.dailyStats(true, start.date(), start.date()).front().correct, 3);
}

void tst_ScheduleFile::programsOfOneDevice_countsAddUp()
{
    QTemporaryDir cloud;
    const ScheduleFile file(cloud.filePath("practice.json"));
    Schedule earlier("device");
    earlier.record(true, u"一", true, 500, start);
    QVERIFY(file.save(earlier));
    // Three programs of one device, with one id, each holding the file as it was at its start.
    Schedule window = loadAs(file, "device");
    Schedule terminal = loadAs(file, "device");
    Schedule another = loadAs(file, "device");
    window.record(true, u"地", true, 500, start.addSecs(10));
    terminal.record(true, u"经", false, 500, start.addSecs(11));
    terminal.record(true, u"好", true, 500, start.addSecs(12));
    QVERIFY(terminal.hasUnsaved());
    QVERIFY(file.save(terminal));
    QVERIFY(!terminal.hasUnsaved());
    QVERIFY(file.save(window));
    another.record(true, u"一", true, 500, start.addSecs(13));
    QVERIFY(file.save(another));
    // Saved again with nothing new, a program adds nothing twice.
    QVERIFY(file.save(window));
    window.record(true, u"在", false, 500, start.addSecs(14));
    QVERIFY(file.save(window));

    const DayStats day { start.date(), 6, 4 };
    QCOMPARE(file.load().dailyStats(true, start.date(), start.date()).front(), day);
    // The program that saved last sees every program's reviews.
    QCOMPARE(window.dailyStats(true, start.date(), start.date()).front(), day);
}

void tst_ScheduleFile::twoDevices_conflictCopy_mergedAndRemoved_data()
{
    QTest::addColumn<QString>("copyName");
    QTest::addRow("Syncthing") << "practice.sync-conflict-20260301-101010-ABCDEFG.json";
    QTest::addRow("Nextcloud") << "practice (conflicted copy 2026-03-01 101010).json";
    QTest::addRow("Dropbox") << "practice (Lin's conflicted copy 2026-03-01).json";
}

void tst_ScheduleFile::twoDevices_conflictCopy_mergedAndRemoved()
{
    QFETCH(QString, copyName);
    QVERIFY(ScheduleFile::isConflictCopyName(copyName));

    // Two devices, each with the cloud folder of its own, drill offline from the same file.
    QTemporaryDir laptopCloud;
    QTemporaryDir desktopCloud;
    const ScheduleFile laptopFile(laptopCloud.filePath("practice.json"));
    const ScheduleFile desktopFile(desktopCloud.filePath("practice.json"));
    Schedule shared("first");
    shared.record(true, u"好", true, 500, start.addDays(-1));
    QVERIFY(laptopFile.save(shared));
    QVERIFY(QFile::copy(laptopFile.path(), desktopFile.path()));

    Schedule laptop = loadAs(laptopFile, "laptop");
    laptop.record(true, u"一", true, 500, start);
    laptop.record(true, u"好", false, 500, start.addSecs(60));
    QVERIFY(laptopFile.save(laptop));
    Schedule desktop = loadAs(desktopFile, "desktop");
    desktop.record(true, u"地", true, 500, start);
    desktop.record(true, u"好", true, 500, start.addSecs(120)); // the later review of 好
    desktop.record(false, u"好", true, 500, start);
    QVERIFY(desktopFile.save(desktop));

    // The sync tool keeps the laptop's file and leaves the desktop's beside it.
    const QString copyPath = laptopCloud.filePath(copyName);
    QVERIFY(QFile::copy(desktopFile.path(), copyPath));
    Schedule merged = laptopFile.load();
    QStringList cards = merged.reviewedCharacters(true);
    cards.sort();
    QCOMPARE(cards, (QStringList { "一", "地", "好" }));
    QCOMPARE(merged.card(true, u"好"), desktop.card(true, u"好"));
    QCOMPARE(merged.cardCount(false), 1);
    QCOMPARE(merged.dailyStats(true, start.date(), start.date()).front(),
        (DayStats { start.date(), 4, 3 }));
    QCOMPARE(merged.dailyStats(true, start.date().addDays(-1), start.date().addDays(-1)).front(),
        (DayStats { start.date().addDays(-1), 1, 1 }));

    // A save writes the merge and removes the copy, which is in the file now.
    Schedule laptopAgain = loadAs(laptopFile, "laptop");
    QVERIFY(laptopFile.save(laptopAgain));
    QVERIFY(!QFile::exists(copyPath));
    QVERIFY(laptopFile.load() == merged);

    // The desktop, given the laptop's file as a conflict copy, writes the same bytes.
    QVERIFY(QFile::copy(laptopFile.path(), desktopCloud.filePath(copyName)));
    Schedule desktopAgain = loadAs(desktopFile, "desktop");
    QVERIFY(desktopFile.save(desktopAgain));
    QCOMPARE(readBytes(desktopFile.path()), readBytes(laptopFile.path()));
}

void tst_ScheduleFile::brokenFile_keptAsideAndReported()
{
    QTemporaryDir cloud;
    const ScheduleFile file(cloud.filePath("practice.json"));
    const QByteArray broken = "{\"format\": 1, \"cards\": {\"86\": [\"好 1 2";
    QVERIFY(writeBytes(file.path(), broken));

    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(
            "practice\\.json cannot be read; it is kept as .*practice\\.json\\.broken-"));
    Schedule schedule = file.load();
    QCOMPARE(schedule.cardCount(true), 0);
    const QStringList kept = QDir(cloud.path()).entryList({ "practice.json.broken-*" });
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readBytes(cloud.filePath(kept.front())), broken);

    // Nothing more to report: a new schedule is started beside it.
    schedule.record(true, u"一", true, 500, start);
    QVERIFY(file.save(schedule));
    QCOMPARE(cardsInFile(file.path()), QStringList { "一" });
    QCOMPARE(QDir(cloud.path()).entryList({ "practice.json.broken-*" }), kept);
}

void tst_ScheduleFile::brokenFileAtSave_keptAside()
{
    QTemporaryDir cloud;
    const ScheduleFile file(cloud.filePath("practice.json"));
    Schedule schedule = file.load();
    schedule.record(true, u"一", true, 500, start);
    // Something else wrote a file that is no JSON object while we drilled.
    QVERIFY(writeBytes(file.path(), "[1, 2, 3]"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("practice\\.json cannot be read"));
    QVERIFY(file.save(schedule));
    QCOMPARE(cardsInFile(file.path()), QStringList { "一" });
    const QStringList kept = QDir(cloud.path()).entryList({ "practice.json.broken-*" });
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readBytes(cloud.filePath(kept.front())), QByteArray("[1, 2, 3]"));
}

void tst_ScheduleFile::otherFormats_readAsFarAsValid_keptInFile()
{
    QTemporaryDir cloud;
    const ScheduleFile file(cloud.filePath("practice.json"));
    // A later program's file: another format number, a key of its own, a version this one
    // does not know, a line it cannot read and a character no dataset here has.
    const QJsonObject newer { { "format", 2 }, { "goals", QJsonObject { { "daily", 30 } } },
        { "cards",
            QJsonObject { { "86",
                              "好 1772355600000 1 260 1 0;一 1772355600000 soon 260 1 0 extra;"
                              "\U0002A6A5 1772355600000 1 260 1 0;" },
                { "2006", "x" } } } };
    QVERIFY(writeBytes(file.path(), QJsonDocument(newer).toJson()));
    Schedule schedule = loadAs(file, "here");
    QStringList cards = schedule.reviewedCharacters(true);
    cards.sort();
    QCOMPARE(cards, (QStringList { "好", "\U0002A6A5" }));

    schedule.record(true, u"地", true, 500, start);
    QVERIFY(file.save(schedule));
    const QJsonObject written = readObject(file.path());
    QCOMPARE(written.value("goals"), newer.value("goals"));
    cards = cardsInFile(file.path());
    cards.sort();
    QCOMPARE(cards, (QStringList { "地", "好", "\U0002A6A5" }));

    // An older file without a format number and without day counts.
    QVERIFY(writeBytes(file.path(), R"({"cards": {"98": "键 1772355600000 6 250 2 1"}})"));
    const Schedule older = file.load();
    QCOMPARE(older.cardCount(false), 1);
    QCOMPARE(older.card(false, u"键").interval, 6);
    QCOMPARE(older.card(false, u"键").lapses, 1);
}

void tst_ScheduleFile::storedBytes_readAsTheParsedDocument_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Whether the schedule's own reader takes the bytes, rather than leaving them to the parser.
    QTest::addColumn<bool>("readStraight");

    Schedule written("desk");
    written.record(true, u"好", true, 900, start);
    written.record(true, u"\U00020000", false, 900, start.addDays(1));
    written.record(false, u"工", true, 900, start);
    written.setDeviceId("laptop");
    written.record(false, u"工", true, 900, start.addDays(2));
    QTest::addRow("the layout the program writes")
        << kit::JsonObjectFile::layout(written.toJson()) << true;
    QTest::addRow("compact, keys in another order, nothing of a version") << QByteArray(
        R"({"days":{"d":{"98":{}}},"cards":{"98":"工 1766000000000 1 250 1 0",)"
        R"("86":""},"format":1})") << true;
    QTest::addRow("lines and days left out") << QByteArray(
        "{\"cards\":{\"86\":\"中国 1 2 3 4 5;好 1 2 3 4;;键  1 2 3 4 5; 1 2 3 4 5;x;\xC3\xA9 0 1 2 "
        "3 4;"
        "好1 2 3 4 5;a 1 2 3 4 5;一 1766000000000 1 250 1 0\"},"
        "\"days\":{\"d\":{\"86\":{\"2026-02-30\":[1,1],\"yesterday\":[1,1],\"2026-03-01\":[1,2],"
        "\"2026-03-02\":[3000000000,1],\"2026-03-03\":[0,0]}}}}")
                                             << true;
    QTest::addRow("an escaped character")
        << QByteArray(R"({"cards":{"86":"\u597d 1766000000000 1 250 1 0;"}})") << false;
    QTest::addRow("a key given twice") << QByteArray(R"({"cards":{"86":"好 1 1 250 1 0;"},)"
                                                     R"("cards":{"86":"一 2 1 250 1 0;"}})")
                                       << false;
    QTest::addRow("a day given twice")
        << QByteArray(R"({"days":{"d":{"86":{"2026-03-01":[1,1],"2026-03-01":[2,0]}}}})") << false;
    QTest::addRow("a device given twice")
        << QByteArray(R"({"days":{"d":{"86":{"2026-03-01":[1,1]}},"d":{"98":{}}}})") << false;
    QTest::addRow("a key of a newer format")
        << QByteArray(R"({"cards":{"86":"好 1 1 250 1 0;"},"goals":{"daily":30}})") << false;
    QTest::addRow("a count written as a fraction")
        << QByteArray(R"({"days":{"d":{"86":{"2026-03-01":[1.0,1]}}}})") << false;
    QTest::addRow("a noncharacter")
        << QByteArray("{\"cards\":{\"86\":\"\xEF\xBF\xBF 1766000000000 1 250 1 0;\"}}") << false;
    QTest::addRow("a byte order mark")
        << QByteArray("\xEF\xBB\xBF{\"cards\":{\"86\":\"好 1766000000000 1 250 1 0;\"}}") << false;
}

void tst_ScheduleFile::storedBytes_readAsTheParsedDocument()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readStraight);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    QVERIFY2(document.isObject(), qPrintable(error.errorString()));
    int skippedParsed = 0;
    const Schedule parsed = Schedule::fromJson(document.object(), &skippedParsed);

    int skippedStraight = 0;
    const std::optional<Schedule> straight = Schedule::fromStoredBytes(bytes, &skippedStraight);
    QCOMPARE(straight.has_value(), readStraight);
    if (straight) {
        QVERIFY(*straight == parsed);
        QCOMPARE(skippedStraight, skippedParsed);
    }
    // The file reads as the parsed document, whichever way it is read.
    QTemporaryDir cloud;
    const ScheduleFile file(cloud.filePath("practice.json"));
    QVERIFY(writeBytes(file.path(), bytes));
    const Schedule loaded = file.load();
    QVERIFY(loaded == parsed);
    for (const bool is86 : { true, false }) {
        QCOMPARE(loaded.reviewedCharacters(is86), parsed.reviewedCharacters(is86));
        QCOMPARE(loaded.dailyStats(is86, start.date(), start.date().addDays(3)),
            parsed.dailyStats(is86, start.date(), start.date().addDays(3)));
    }
}

void tst_ScheduleFile::unwritablePlace_saveFails()
{
    QTemporaryDir cloud;
    // A folder where the file should be, and a file where its folder should be.
    QVERIFY(QDir(cloud.path()).mkpath("practice.json"));
    Schedule schedule("here");
    schedule.record(true, u"一", true, 500, start);
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("practice\\.json is not saved: it is not a file"));
    QVERIFY(!ScheduleFile(cloud.filePath("practice.json")).save(schedule));

    QVERIFY(writeBytes(cloud.filePath("plain"), "x"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("plain cannot be made"));
    QVERIFY(!ScheduleFile(cloud.filePath("plain/practice.json")).save(schedule));
    QCOMPARE(readBytes(cloud.filePath("plain")), QByteArray("x"));
}

void tst_ScheduleFile::localDeviceId_staysTheSame()
{
    const QString id = ScheduleFile::localDeviceId();
    QVERIFY(!id.isEmpty());
    QCOMPARE(ScheduleFile::localDeviceId(), id);
}

QTEST_GUILESS_MAIN(tst_ScheduleFile)
#include "tst_schedulefile.moc"
