// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The practice schedule file on arbitrary bytes (and, after two NUL bytes, a sync tool's
// conflict copy beside it), read as the drill reads it, then changed by one answer and saved.
// Whatever the file held: a file that could not be read is kept beside it byte for byte, the
// save leaves a file that reads back as the schedule saved, every card read at first is still
// there and no older, and saving the same schedule again writes the same bytes. Where the
// schedule's own reader takes the bytes straight, it gives what the parsed document gives.
#include "FuzzSupport.h"

#include "kit/JsonObjectFile.h"
#include "practice/ScheduleFile.h"

#include <QDateTime>
#include <QDir>
#include <QTimeZone>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    // The device id lives in the preferences: those of the work folder, never the user's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(fuzz::workFolder() + QStringLiteral("/config")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    const qsizetype split = input.indexOf(QByteArray("\0\0", 2));
    const QByteArray mainBytes = split < 0 ? input : input.left(split);

    const QString folder = fuzz::workFolder() + QStringLiteral("/cloud");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + u'/' + practice::ScheduleFile::fileName();
    fuzz::writeFile(path, mainBytes);
    if (split >= 0)
        fuzz::writeFile(
            folder + QStringLiteral("/practice.sync-conflict-20260101-120000-ABCDEFG.json"),
            input.mid(split + 2));

    const practice::ScheduleFile file(path);
    practice::Schedule schedule = file.load();

    // An unreadable file is moved aside untouched.
    const QString probe = fuzz::workFolder() + QStringLiteral("/probe.json");
    fuzz::writeFile(probe, mainBytes);
    const kit::JsonObjectFile parsed = kit::JsonObjectFile::read(probe);
    // The bytes read straight give what the parsed document gives, skipped entries too.
    int skippedDirect = 0;
    if (const auto direct = practice::Schedule::fromStoredBytes(mainBytes, &skippedDirect)) {
        FUZZ_CHECK(parsed.state == kit::JsonObjectFile::State::object);
        int skippedParsed = 0;
        FUZZ_CHECK(practice::Schedule::fromJson(parsed.object, &skippedParsed) == *direct);
        FUZZ_CHECK(skippedParsed == skippedDirect);
    }
    if (parsed.state == kit::JsonObjectFile::State::unusable) {
        const QStringList kept
            = QDir(folder).entryList({ QStringLiteral("practice.json.broken-*") }, QDir::Files);
        FUZZ_CHECK(kept.size() == 1);
        FUZZ_CHECK(fuzz::readFile(folder + u'/' + kept.front()) == mainBytes);
    }

    // One answer, at a time later than any review a file can hold in range.
    const practice::Schedule read = schedule;
    const QDateTime now(QDate(2100, 1, 1), QTime(12, 0), QTimeZone::utc());
    schedule.record(true, QStringLiteral("\u65b0"), true, 900, now);
    FUZZ_CHECK(file.save(schedule));

    const practice::Schedule reread = file.load();
    FUZZ_CHECK(reread == schedule);
    FUZZ_CHECK(!reread.card(true, QStringLiteral("\u65b0")).isNew());
    for (const bool is86 : { true, false }) {
        for (const QString &character : read.reviewedCharacters(is86)) {
            const practice::CardState before = read.card(is86, character);
            const practice::CardState after = reread.card(is86, character);
            FUZZ_CHECK(!after.isNew());
            FUZZ_CHECK(after.lastReview >= before.lastReview);
        }
    }

    // Saving what is already there changes no byte.
    const QByteArray written = fuzz::readFile(path);
    practice::Schedule again = reread;
    FUZZ_CHECK(file.save(again));
    FUZZ_CHECK(fuzz::readFile(path) == written);
    return 0;
}
