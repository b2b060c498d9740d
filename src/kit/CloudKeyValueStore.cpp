// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/CloudKeyValueStore.h"

#include "kit/JsonObjectFile.h"
#include "kit/MergingList.h"
#include "kit/SaveFailures.h"
#include "kit/StoreLock.h"
#include "kit/UserDefaults.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUuid>

namespace kit {

namespace {

// A sync tool or another process replaces the file with a few file-system events in a row;
// one look after they settle is enough.
constexpr int settleMilliseconds = 30;

QString expandHome(const QString &path)
{
    if (path == u'~')
        return QDir::homePath();
    if (path.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

// A file that does not parse and changed less than this long ago may be half-way through a
// sync tool's write; one untouched for longer was left so.
constexpr qint64 writeInProgressMilliseconds = 5000;

// Another writer holds the lock for a few milliseconds; one whose process ended lets go of it
// at once.
constexpr int lockWaitMilliseconds = 12000;

// A sync tool replaces the file by deleting it and renaming its new version into place; a file
// gone for longer than this was removed.
constexpr int missingLookMilliseconds = 150;
constexpr int missingLooks = 4;

using State = JsonObjectFile::State;

struct ConflictCopy
{
    QString path;
    JsonObjectFile file;
};

// Each copy merged costs about as much as the list it holds; this many at a time keep one save
// short on the main thread, however many copies a sync tool has left. The rest follow, a batch
// at a time, with the event loop running in between.
constexpr int copiesPerSave = 8;

struct ConflictCopies
{
    QList<ConflictCopy> whole; // the copies read, each holding a whole object
    bool more = false; // copies beyond those read wait for a later save
};

// The first conflict copies that hold a whole object; others may still be on their way in.
ConflictCopies readConflictCopies(const QString &folder)
{
    ConflictCopies copies;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    int looked = 0;
    for (const QString &name : names) {
        if (!CloudKeyValueStore::isConflictCopyName(name))
            continue;
        if (looked++ == copiesPerSave) {
            copies.more = true;
            break;
        }
        const QString path = folder + u'/' + name;
        JsonObjectFile file = JsonObjectFile::read(path);
        if (file.state == State::object)
            copies.whole.append({ path, std::move(file) });
    }
    return copies;
}

bool isReadable(State state)
{
    return state == State::object || state == State::missing || state == State::empty;
}

void notSaved(const QString &path, const QString &why)
{
    SaveFailures::reportNotSaved(SaveFailures::File::cloud, path, why);
}

void cannotReadNow(const QString &path, const JsonObjectFile &file)
{
    qWarning().noquote() << QStringLiteral("The cloud file %1 cannot be read now (%2); it is "
                                           "left as it is")
                                .arg(QDir::toNativeSeparators(path), file.error);
}

} // namespace

CloudKeyValueStore &CloudKeyValueStore::defaultStore()
{
    static CloudKeyValueStore *store = new CloudKeyValueStore(defaultFolder());
    return *store;
}

QString CloudKeyValueStore::defaultFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("QELVO_CLOUD_DIR");
    if (!fromEnvironment.isEmpty())
        return expandHome(fromEnvironment);
    const std::optional<QString> fromSettings
        = UserDefaults::standard().string(QStringLiteral("CloudKeyValueStoreFolder"));
    if (fromSettings && !fromSettings->isEmpty())
        return expandHome(*fromSettings);
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/cloud");
}

QString CloudKeyValueStore::fileNameInFolder()
{
    return QStringLiteral("keyvalues.json");
}

bool CloudKeyValueStore::isConflictCopyName(const QString &fileName)
{
    static const QRegularExpression patterns(QStringLiteral(
        R"(^keyvalues(\.sync-conflict-.+| \(conflicted copy.*\)| \(.+['\x{2019}]s conflicted copy.*\))\.json$)"));
    return patterns.match(fileName).hasMatch();
}

CloudKeyValueStore::CloudKeyValueStore(const QString &folder, QObject *parent)
    : QObject(parent), m_folder(QDir::cleanPath(folder)),
      m_writerId(QUuid::createUuid().toString(QUuid::WithoutBraces)), m_debounce(new QTimer(this)),
      m_retry(new QTimer(this)), m_missingLook(new QTimer(this)), m_mergeMore(new QTimer(this))
{
    m_mergeMore->setSingleShot(true);
    connect(m_mergeMore, &QTimer::timeout, this, [this] {
        if (hasConflictCopies())
            save(false);
    });
    m_missingLook->setSingleShot(true);
    m_missingLook->setInterval(missingLookMilliseconds);
    connect(m_missingLook, &QTimer::timeout, this, &CloudKeyValueStore::reloadIfChangedElsewhere);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(settleMilliseconds);
    connect(m_debounce, &QTimer::timeout, this, &CloudKeyValueStore::reloadIfChangedElsewhere);
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, [this] {
        if (hasPending())
            synchronize();
    });
    // The program's own store is never released: a save still waiting at the end goes ahead
    // then, keeping a half-written file aside rather than dropping what was set here.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            if (hasPending())
                save(true);
        });
    }
}

void CloudKeyValueStore::open() const
{
    if (m_watcher)
        return;
    // Reads and notifications need the file; a store that is only made (as at every launch)
    // reads nothing and holds no file watch, whose teardown can hold up the program's exit.
    auto *self = const_cast<CloudKeyValueStore *>(this);
    self->m_watcher = new QFileSystemWatcher(self);
    const JsonObjectFile file = JsonObjectFile::read(filePath());
    if (file.state == State::unreadable)
        cannotReadNow(filePath(), file);
    self->m_knownFileBytes = file.bytes;
    self->m_knownFileExists = file.state != State::missing;
    self->m_data = file.object;
    connect(
        m_watcher, &QFileSystemWatcher::fileChanged, self, &CloudKeyValueStore::fileSystemChanged);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, self,
        &CloudKeyValueStore::fileSystemChanged);
    self->watch();
    if (hasConflictCopies())
        self->save(false);
}

void CloudKeyValueStore::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&CloudKeyValueStore::didChangeExternally))
        open();
}

CloudKeyValueStore::~CloudKeyValueStore()
{
    // No later chance to wait for a half-written file: keep it aside rather than drop ours.
    if (hasPending())
        save(true);
}

QString CloudKeyValueStore::filePath() const
{
    return m_folder + u'/' + fileNameInFolder();
}

QString CloudKeyValueStore::lockFilePath() const
{
    const QString locks = StoreLock::privateFolder();
    if (locks.isEmpty())
        return {};
    const QByteArray folder = QFileInfo(m_folder).absoluteFilePath().toUtf8();
    return locks + QStringLiteral("/qelvo-cloud-")
        + QString::fromLatin1(
            QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(20))
        + QStringLiteral(".lock");
}

bool CloudKeyValueStore::hasPending() const
{
    return !m_pending.isEmpty();
}

QVariant CloudKeyValueStore::object(const QString &key) const
{
    open();
    const auto it = m_data.constFind(key);
    if (it == m_data.constEnd())
        return {};
    return it.value().toVariant();
}

std::optional<QVariantList> CloudKeyValueStore::array(const QString &key) const
{
    open();
    const QJsonValue value = m_data.value(key);
    if (!value.isArray())
        return std::nullopt;
    return value.toArray().toVariantList();
}

std::optional<QString> CloudKeyValueStore::string(const QString &key) const
{
    open();
    const QJsonValue value = m_data.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

QStringList CloudKeyValueStore::keys() const
{
    open();
    return m_data.keys();
}

void CloudKeyValueStore::setObject(const QVariant &value, const QString &key)
{
    open();
    if (!value.isValid()) {
        removeObject(key);
        return;
    }
    const QJsonValue json = QJsonValue::fromVariant(value);
    m_data.insert(key, json);
    m_pending.set(key, json);
}

void CloudKeyValueStore::removeObject(const QString &key)
{
    open();
    m_data.remove(key);
    m_pending.remove(key);
}

void CloudKeyValueStore::setList(const QStringList &items, const QString &key)
{
    open();
    m_data = MergingList::withItems(
        m_data, key, items, QDateTime::currentMSecsSinceEpoch(), m_writerId);
    for (const QString &changed : { key, MergingList::stateKey() })
        m_pending.set(changed, m_data.value(changed));
}

QJsonObject CloudKeyValueStore::listRecord(const QString &key) const
{
    open();
    const QJsonObject changes = m_data.value(MergingList::stateKey()).toObject();
    return { { key, m_data.value(key) },
        { MergingList::stateKey(), QJsonObject { { key, changes.value(key) } } } };
}

void CloudKeyValueStore::mergeList(const QJsonObject &record)
{
    open();
    MergingList::mergeLists(m_data, record);
    QStringList changed = record.value(MergingList::stateKey()).toObject().keys();
    changed.append(MergingList::stateKey());
    for (const QString &key : std::as_const(changed))
        m_pending.set(key, m_data.value(key));
}

QJsonObject CloudKeyValueStore::mergedWithPending(const QJsonObject &base) const
{
    QJsonObject merged = base;
    for (const QString &key : m_pending.removals())
        merged.remove(key);
    // The lists set here merge with what the file holds; other keys are simply set.
    const QJsonObject &sets = m_pending.sets();
    const QJsonObject lists = sets.value(MergingList::stateKey()).toObject();
    for (auto it = sets.begin(); it != sets.end(); ++it) {
        if (it.key() != MergingList::stateKey() && !lists.contains(it.key()))
            merged.insert(it.key(), it.value());
    }
    if (!lists.isEmpty())
        MergingList::mergeLists(merged, sets);
    return merged;
}

bool CloudKeyValueStore::hasConflictCopies() const
{
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
    return std::any_of(names.begin(), names.end(), &CloudKeyValueStore::isConflictCopyName);
}

JsonObjectFile CloudKeyValueStore::readMainFile(bool waitIfGone) const
{
    JsonObjectFile file = JsonObjectFile::read(filePath());
    // Perhaps a sync tool is between deleting the file and renaming the new one into place.
    for (int look = 0;
         waitIfGone && file.state == State::missing && m_knownFileExists && look < missingLooks;
         ++look) {
        QThread::msleep(missingLookMilliseconds);
        file = JsonObjectFile::read(filePath());
    }
    return file;
}

bool CloudKeyValueStore::synchronize()
{
    open();
    if (hasPending() || hasConflictCopies())
        return save(false);

    // Nothing to write: only take in what others wrote.
    const JsonObjectFile file = JsonObjectFile::read(filePath());
    if (file.state == State::unreadable) {
        cannotReadNow(filePath(), file);
        return false;
    }
    if (file.state == State::missing && m_knownFileExists) {
        // Not concluded yet: the reload looks again in a moment.
        if (!m_missingLook->isActive())
            m_missingLook->start();
        return true;
    }
    if (file.bytes != m_knownFileBytes) {
        m_knownFileBytes = file.bytes;
        m_knownFileExists = file.state != State::missing;
        m_data = file.object;
        QMetaObject::invokeMethod(
            this, &CloudKeyValueStore::didChangeExternally, Qt::QueuedConnection);
    }
    return isReadable(file.state);
}

bool CloudKeyValueStore::save(bool keepAsideAtOnce)
{
    m_retry->stop();
    if (!QDir().mkpath(m_folder)) {
        notSaved(filePath(),
            QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(m_folder)));
        return false;
    }
    // Read, merge and write as one step among the programs of this machine.
    const QString lockFile = lockFilePath();
    StoreLock lock(lockFile);
    if (lockFile.isEmpty() || !lock.lock(lockWaitMilliseconds)) {
        notSaved(filePath(),
            lockFile.isEmpty() ? QStringLiteral("there is no private folder for its lock file")
                               : QStringLiteral("its lock file %1: %2")
                                     .arg(QDir::toNativeSeparators(lockFile), lock.errorString()));
        return false;
    }

    const QJsonObject before = m_data;
    const JsonObjectFile file = readMainFile(true);
    if (file.state == State::unreadable) {
        // What it holds is unknown: nothing is written over it, and the changes stay pending.
        notSaved(filePath(), QStringLiteral("it cannot be read now (%1)").arg(file.error));
        return false;
    }
    // A file that stays missing where there was one is rebuilt from all we last read, never
    // from our changes alone.
    const bool gone = file.state == State::missing && m_knownFileExists;
    const QJsonObject fileObject = gone ? m_data : file.object;
    const bool changedElsewhere = !gone && file.bytes != m_knownFileBytes;
    if (changedElsewhere) {
        // Start from what the file holds now, so keys that another device wrote meanwhile
        // survive, and announce them once this call has returned to its caller.
        m_knownFileBytes = file.bytes;
        m_data = mergedWithPending(file.object);
        QMetaObject::invokeMethod(
            this, &CloudKeyValueStore::didChangeExternally, Qt::QueuedConnection);
    }
    watch();

    bool merged = true;
    switch (file.state) {
    case State::object:
    case State::missing:
        break;
    case State::notAFile:
        notSaved(filePath(), QStringLiteral("it is not a file"));
        return false;
    case State::unreadable:
        return false;
    case State::empty:
    case State::unusable: {
        const qint64 age = file.modified.msecsTo(QDateTime::currentDateTime());
        if (!keepAsideAtOnce && age >= 0 && age < writeInProgressMilliseconds) {
            // Perhaps a sync tool is still writing it: try again once it is whole (its change
            // notice) or has been left as it is.
            m_retry->start(int(writeInProgressMilliseconds - age) + settleMilliseconds);
            return false;
        }
        if (file.state == State::empty)
            break;
        // A sync tool that still writes into the file it opened finishes in the kept file.
        const QString kept = JsonObjectFile::keepAside(filePath());
        if (kept.isEmpty()) {
            notSaved(filePath(), QStringLiteral("it cannot be read and cannot be moved aside"));
            return false;
        }
        qWarning().noquote() << QStringLiteral(
            "The cloud file %1 cannot be read; it is kept as %2, and the "
            "values of this device are saved without it")
                                    .arg(QDir::toNativeSeparators(filePath()),
                                        QDir::toNativeSeparators(kept));
        merged = false;
        break;
    }
    }

    // What the copies hold goes into the file before they go.
    const ConflictCopies read = readConflictCopies(m_folder);
    const QList<ConflictCopy> &copies = read.whole;
    QJsonObject base = fileObject;
    for (const ConflictCopy &copy : copies)
        base = MergingList::merged(base, copy.file.object);
    const QJsonObject result = mergedWithPending(base);

    // Devices that merged the same versions write the same bytes; a file that holds them
    // already is left untouched.
    if (file.state != State::object || JsonObjectFile::layout(result) != file.bytes || !merged) {
        const QByteArray written = JsonObjectFile::write(filePath(), result);
        if (written.isNull()) {
            notSaved(filePath(), QStringLiteral("it cannot be written"));
            return false;
        }
        m_knownFileBytes = written;
    } else {
        m_knownFileBytes = file.bytes;
    }
    m_knownFileExists = true;
    for (const ConflictCopy &copy : copies) {
        // One that changed since it was read is merged on the next look.
        if (JsonObjectFile::read(copy.path).bytes == copy.file.bytes)
            QFile::remove(copy.path);
    }
    m_pending.clear();
    m_data = result;
    watch();
    if (read.more)
        m_mergeMore->start();
    // Values that only the copies brought are news too.
    if (!changedElsewhere && result != before)
        QMetaObject::invokeMethod(
            this, &CloudKeyValueStore::didChangeExternally, Qt::QueuedConnection);
    return merged;
}

void CloudKeyValueStore::fileSystemChanged()
{
    m_debounce->start();
}

void CloudKeyValueStore::reloadIfChangedElsewhere()
{
    // A replaced file drops out of the watch list; put it back first, so nothing that
    // happens while we read is missed.
    watch();
    const JsonObjectFile file = JsonObjectFile::read(filePath());
    if (file.state == State::unreadable) {
        // What we hold stays; the next change of the file, or the next save, reads it again.
        cannotReadNow(filePath(), file);
        return;
    }
    if (file.state == State::missing && m_knownFileExists && m_missingLooks < missingLooks) {
        // Most likely a sync tool between deleting the file and renaming its new one in.
        ++m_missingLooks;
        m_missingLook->start();
        return;
    }
    m_missingLooks = 0;
    m_missingLook->stop();
    if (hasConflictCopies()) {
        // Merges them with the file, writes the result and announces what changed.
        m_knownFileExists = file.state != State::missing;
        save(false);
        return;
    }
    if (file.bytes == m_knownFileBytes)
        return;
    m_knownFileBytes = file.bytes;
    m_knownFileExists = file.state != State::missing;
    // A file that comes back older than what we knew (a sync tool's folder mounted again over
    // what was written while it was away, a restored copy) must not undo the list changes made
    // since: the lists merge text by text with ours, the later change winning, and what the
    // file lacks is written back to it.
    QJsonObject content = file.object;
    if (file.state == State::object)
        MergingList::mergeLists(content, m_data);
    const bool behind = content != file.object;
    if (behind) {
        const QJsonObject lists = content.value(MergingList::stateKey()).toObject();
        m_pending.overlay(MergingList::stateKey(), content.value(MergingList::stateKey()));
        for (auto it = lists.begin(); it != lists.end(); ++it)
            m_pending.overlay(it.key(), content.value(it.key()));
    }
    m_data = mergedWithPending(content);
    // So does a save that waited for a half-written file, once the file reads whole.
    if (behind || (m_retry->isActive() && file.state == State::object))
        save(false);
    emit didChangeExternally();
}

void CloudKeyValueStore::watch()
{
    // Watch the file for edits in place and its folder for files renamed over it; while the
    // folder is missing, watch the nearest folder above it so that its creation is seen.
    // A watch on a file that was renamed over may be dead while still listed; renew it.
    if (m_watcher->files().contains(filePath()))
        m_watcher->removePath(filePath());
    QStringList wanted;
    if (QFileInfo(filePath()).isFile())
        wanted.append(filePath());
    QString folder = m_folder;
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    if (QFileInfo(folder).isDir())
        wanted.append(folder);

    const QStringList watched = m_watcher->files() + m_watcher->directories();
    QStringList stale;
    for (const QString &path : watched) {
        if (!wanted.contains(path))
            stale.append(path);
    }
    if (!stale.isEmpty())
        m_watcher->removePaths(stale);
    QStringList missing;
    for (const QString &path : std::as_const(wanted)) {
        if (!watched.contains(path))
            missing.append(path);
    }
    if (!missing.isEmpty())
        m_watcher->addPaths(missing);
}

} // namespace kit
