// Qelvo: learn and look up Wubi codes.
#include "kit/CloudKeyValueStore.h"

#include "kit/JsonObjectFile.h"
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
#include <QLockFile>
#include <QMetaMethod>
#include <QStandardPaths>
#include <QTimer>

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

// Another writer holds the lock for a few milliseconds; one that holds it longer has died or
// hangs, and its lock is taken over.
constexpr int staleLockMilliseconds = 10000;
constexpr int lockWaitMilliseconds = 12000;

using State = JsonObjectFile::State;

bool isReadable(State state)
{
    return state == State::object || state == State::missing || state == State::empty;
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

CloudKeyValueStore::CloudKeyValueStore(const QString &folder, QObject *parent)
    : QObject(parent), m_folder(QDir::cleanPath(folder)), m_debounce(new QTimer(this)),
      m_retry(new QTimer(this))
{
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
    self->m_knownFileBytes = file.bytes;
    self->m_data = file.object;
    connect(
        m_watcher, &QFileSystemWatcher::fileChanged, self, &CloudKeyValueStore::fileSystemChanged);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, self,
        &CloudKeyValueStore::fileSystemChanged);
    self->watch();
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
    const QByteArray folder = QFileInfo(m_folder).absoluteFilePath().toUtf8();
    return QDir::tempPath() + QStringLiteral("/qelvo-cloud-")
        + QString::fromLatin1(
            QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(20))
        + QStringLiteral(".lock");
}

bool CloudKeyValueStore::hasPending() const
{
    return !m_pendingSets.isEmpty() || !m_pendingRemovals.isEmpty();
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
    m_pendingSets.insert(key, json);
    m_pendingRemovals.removeAll(key);
}

void CloudKeyValueStore::removeObject(const QString &key)
{
    open();
    m_data.remove(key);
    m_pendingSets.remove(key);
    if (!m_pendingRemovals.contains(key))
        m_pendingRemovals.append(key);
}

QJsonObject CloudKeyValueStore::mergedWithPending(const QJsonObject &base) const
{
    QJsonObject merged = base;
    for (const QString &key : m_pendingRemovals)
        merged.remove(key);
    for (auto it = m_pendingSets.begin(); it != m_pendingSets.end(); ++it)
        merged.insert(it.key(), it.value());
    return merged;
}

bool CloudKeyValueStore::synchronize()
{
    open();
    if (hasPending())
        return save(false);

    // Nothing to write: only take in what others wrote.
    const JsonObjectFile file = JsonObjectFile::read(filePath());
    if (file.bytes != m_knownFileBytes) {
        m_knownFileBytes = file.bytes;
        m_data = file.object;
        QMetaObject::invokeMethod(
            this, &CloudKeyValueStore::didChangeExternally, Qt::QueuedConnection);
    }
    return isReadable(file.state);
}

bool CloudKeyValueStore::save(bool keepAsideAtOnce)
{
    m_retry->stop();
    if (!QDir().mkpath(m_folder))
        return false;
    // Read, merge and write as one step among the programs of this machine.
    QLockFile lock(lockFilePath());
    lock.setStaleLockTime(staleLockMilliseconds);
    if (!lock.tryLock(lockWaitMilliseconds))
        return false;

    const JsonObjectFile file = JsonObjectFile::read(filePath());
    const bool changedElsewhere = file.bytes != m_knownFileBytes;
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
            qWarning().noquote() << QStringLiteral(
                "The cloud file %1 cannot be read and cannot be moved aside; the changed "
                "values are not saved")
                                        .arg(QDir::toNativeSeparators(filePath()));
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

    const QJsonObject result = mergedWithPending(file.object);
    const QByteArray written = JsonObjectFile::write(filePath(), result);
    if (written.isNull())
        return false;
    m_knownFileBytes = written;
    m_pendingSets = {};
    m_pendingRemovals.clear();
    m_data = result;
    watch();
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
    if (file.bytes == m_knownFileBytes)
        return;
    m_knownFileBytes = file.bytes;
    m_data = mergedWithPending(file.object);
    // A save that waited for a half-written file goes ahead once the file reads whole.
    if (m_retry->isActive() && file.state == State::object)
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
