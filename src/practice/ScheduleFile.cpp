// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "practice/ScheduleFile.h"

#include "kit/CloudKeyValueStore.h"
#include "kit/JsonObjectFile.h"
#include "kit/SaveFailures.h"
#include "kit/StoreLock.h"
#include "kit/UserDefaults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <QtDebug>

#include <optional>
#include <utility>

namespace practice {

namespace {

using kit::JsonObjectFile;
using State = JsonObjectFile::State;

// Another writer holds the lock for a few milliseconds; one whose process ended lets go of it
// at once.
constexpr int lockWaitMilliseconds = 12000;

void notSaved(const QString &path, const QString &why)
{
    kit::SaveFailures::reportNotSaved(kit::SaveFailures::File::practice, path, why);
}

// The keys that toJson writes. A key added there must be added here too, or save would take the
// value in the file for one of a newer format and write it over the fresh one.
const QStringList &knownKeys()
{
    static const QStringList keys { QStringLiteral("format"), QStringLiteral("cards"),
        QStringLiteral("days") };
    return keys;
}

// A file with the schedule it holds, when it holds one (state object).
struct Read
{
    JsonObjectFile file;
    Schedule schedule;
};

// Read straight from the bytes when they have the layout this program writes (nearly always),
// else from the parsed document, so that every file reads as the parsed document says.
Read readSchedule(const QString &path)
{
    Read read;
    std::optional<Schedule> direct;
    read.file = JsonObjectFile::read(path, [&direct](QByteArrayView bytes) {
        direct = Schedule::fromStoredBytes(bytes);
        return direct.has_value();
    });
    if (direct)
        read.schedule = std::move(*direct);
    else if (read.file.state == State::object)
        read.schedule = Schedule::fromJson(read.file.object);
    return read;
}

struct Copy
{
    QString path;
    QByteArray bytes;
    Schedule schedule;
};

QList<Copy> conflictCopies(const QString &folder)
{
    QList<Copy> copies;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        if (!ScheduleFile::isConflictCopyName(name))
            continue;
        const QString path = folder + u'/' + name;
        Read copy = readSchedule(path);
        // One that does not read whole may still be on its way in; it waits for a later look.
        if (copy.file.state == State::object)
            copies.append({ path, copy.file.bytes, std::move(copy.schedule) });
    }
    return copies;
}

// Moves an unreadable file aside with one warning; false when it cannot be moved.
bool keepAside(const QString &path)
{
    const QString kept = JsonObjectFile::keepAside(path);
    if (kept.isEmpty()) {
        qWarning().noquote() << QStringLiteral("The practice schedule %1 cannot be read and "
                                               "cannot be moved aside; it is left as it is")
                                    .arg(QDir::toNativeSeparators(path));
        return false;
    }
    qWarning().noquote() << QStringLiteral(
        "The practice schedule %1 cannot be read; it is kept as %2 and a new one is started")
                                .arg(
                                    QDir::toNativeSeparators(path), QDir::toNativeSeparators(kept));
    return true;
}

// In a folder of the user's own: beside the file, a sync tool would carry it to other devices.
QString lockPath(const QString &path)
{
    const QString folder = kit::StoreLock::privateFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray absolute = QFileInfo(path).absoluteFilePath().toUtf8();
    return folder + QStringLiteral("/qelvo-practice-")
        + QString::fromLatin1(
            QCryptographicHash::hash(absolute, QCryptographicHash::Sha1).toHex().left(20))
        + QStringLiteral(".lock");
}

} // namespace

QString ScheduleFile::defaultPath()
{
    return kit::CloudKeyValueStore::defaultFolder() + u'/' + fileName();
}

// The pattern is anchored at both ends. It takes "practice (conflicted copy 2).json" but not
// "practice.json" itself, which matters because save deletes the files that match once they are
// merged.
bool ScheduleFile::isConflictCopyName(const QString &fileName)
{
    static const QRegularExpression patterns(QStringLiteral(
        R"(^practice(\.sync-conflict-.+| \(conflicted copy.*\)| \(.+['\x{2019}]s conflicted copy.*\))\.json$)"));
    return patterns.match(fileName).hasMatch();
}

// The id is made once and then reused. It must differ between devices, because a merge keeps only
// the larger count of one device's day and would lose reviews if two devices shared an id.
QString ScheduleFile::localDeviceId()
{
    const QString key = QStringLiteral("PracticeDeviceId");
    kit::UserDefaults &defaults = kit::UserDefaults::standard();
    const std::optional<QString> stored = defaults.string(key);
    if (stored && !stored->isEmpty())
        return *stored;
    QString made = QUuid::createUuid().toString(QUuid::WithoutBraces);
    defaults.setObject(made, key);
    defaults.synchronize();
    return made;
}

ScheduleFile::ScheduleFile(const QString &path) : m_path(QDir::cleanPath(path)) { }

Schedule ScheduleFile::load() const
{
    Schedule schedule(localDeviceId());
    Read read = readSchedule(m_path);
    const JsonObjectFile &file = read.file;
    if (file.state == State::object)
        schedule = std::move(read.schedule);
    else if (file.state == State::unusable)
        keepAside(m_path);
    else if (file.state == State::unreadable)
        qWarning().noquote() << QStringLiteral("The practice schedule %1 cannot be read now (%2); "
                                               "it is left as it is")
                                    .arg(QDir::toNativeSeparators(m_path), file.error);
    schedule.setDeviceId(localDeviceId());
    for (const Copy &copy : conflictCopies(QFileInfo(m_path).path()))
        schedule.merge(copy.schedule);
    return schedule;
}

bool ScheduleFile::save(Schedule &schedule) const
{
    const QString folder = QFileInfo(m_path).path();
    if (!QDir().mkpath(folder)) {
        notSaved(m_path,
            QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    // Read, merge and write as one step among the programs of this machine.
    const QString lockFile = lockPath(m_path);
    kit::StoreLock lock(lockFile);
    if (lockFile.isEmpty() || !lock.lock(lockWaitMilliseconds)) {
        notSaved(m_path,
            lockFile.isEmpty() ? QStringLiteral("there is no private folder for its lock file")
                               : QStringLiteral("its lock file %1: %2")
                                     .arg(QDir::toNativeSeparators(lockFile), lock.errorString()));
        return false;
    }

    const Read read = readSchedule(m_path);
    const JsonObjectFile &file = read.file;
    QJsonObject kept; // keys of a newer format, which stay in the file
    switch (file.state) {
    case State::object:
        schedule.mergeSaved(read.schedule);
        // Empty when the bytes were read straight: they hold no key but the known ones.
        for (auto it = file.object.begin(); it != file.object.end(); ++it) {
            if (!knownKeys().contains(it.key()))
                kept.insert(it.key(), it.value());
        }
        break;
    case State::missing:
    case State::empty:
        break;
    case State::unusable:
        if (!keepAside(m_path)) {
            notSaved(m_path, QStringLiteral("it cannot be read and cannot be moved aside"));
            return false;
        }
        break;
    case State::notAFile:
        notSaved(m_path, QStringLiteral("it is not a file"));
        return false;
    case State::unreadable:
        // What it holds is unknown: nothing is written over it, and the reviews stay here.
        notSaved(m_path, QStringLiteral("it cannot be read now (%1)").arg(file.error));
        return false;
    }
    const QList<Copy> copies = conflictCopies(folder);
    for (const Copy &copy : copies)
        schedule.merge(copy.schedule);

    QJsonObject result = schedule.toJson();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        result.insert(it.key(), it.value());
    // A file that holds the merge already is left untouched.
    if (file.state != State::object || JsonObjectFile::layout(result) != file.bytes) {
        if (JsonObjectFile::write(m_path, result).isNull()) {
            notSaved(m_path, QStringLiteral("it cannot be written"));
            return false;
        }
    }
    schedule.markSaved();
    for (const Copy &copy : copies) {
        // One that changed since it was read is merged on the next look.
        if (JsonObjectFile::read(copy.path).bytes == copy.bytes)
            QFile::remove(copy.path);
    }
    return true;
}

} // namespace practice
