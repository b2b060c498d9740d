// Qelvo: learn and look up Wubi codes.
#include "kit/CloudKeyValueStore.h"

#include "kit/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMetaMethod>
#include <QSaveFile>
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

// What the data file holds right now; a missing or unreadable file is a null byte array.
QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // An empty file must still differ from a missing one.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

// Anything that is not a JSON object reads as empty.
QJsonObject parseObject(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return document.object();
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
    : QObject(parent), m_folder(QDir::cleanPath(folder)), m_debounce(new QTimer(this))
{
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(settleMilliseconds);
    connect(m_debounce, &QTimer::timeout, this, &CloudKeyValueStore::reloadIfChangedElsewhere);
}

void CloudKeyValueStore::open() const
{
    if (m_watcher)
        return;
    // Reads and notifications need the file; a store that is only made (as at every launch)
    // reads nothing and holds no file watch, whose teardown can hold up the program's exit.
    auto *self = const_cast<CloudKeyValueStore *>(this);
    self->m_watcher = new QFileSystemWatcher(self);
    self->m_knownFileBytes = readFileBytes(filePath());
    self->m_data = parseObject(m_knownFileBytes);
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
    if (!m_pendingSets.isEmpty() || !m_pendingRemovals.isEmpty())
        synchronize();
}

QString CloudKeyValueStore::filePath() const
{
    return m_folder + u'/' + fileNameInFolder();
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
    const QByteArray current = readFileBytes(filePath());
    const bool changedElsewhere = current != m_knownFileBytes;
    if (m_pendingSets.isEmpty() && m_pendingRemovals.isEmpty()) {
        // Nothing to write: only take in what others wrote.
        if (changedElsewhere) {
            m_knownFileBytes = current;
            m_data = parseObject(current);
            QMetaObject::invokeMethod(
                this, &CloudKeyValueStore::didChangeExternally, Qt::QueuedConnection);
        }
        return true;
    }

    // Start from what the file holds now, so keys that another device wrote meanwhile
    // survive; a file that is not an object is replaced here and only here.
    const QJsonObject merged = mergedWithPending(parseObject(current));

    bool written = false;
    if (QDir().mkpath(m_folder)) {
        const QByteArray bytes = QJsonDocument(merged).toJson(QJsonDocument::Indented);
        QSaveFile file(filePath());
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
            m_knownFileBytes = bytes;
            m_pendingSets = {};
            m_pendingRemovals.clear();
            written = true;
        }
    }
    if (!written && changedElsewhere)
        m_knownFileBytes = current;
    m_data = merged;
    watch();

    if (changedElsewhere) {
        // Announce what another device wrote once this call has returned to its caller.
        QMetaObject::invokeMethod(
            this, &CloudKeyValueStore::didChangeExternally, Qt::QueuedConnection);
    }
    return written;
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
    const QByteArray current = readFileBytes(filePath());
    if (current == m_knownFileBytes)
        return;
    m_knownFileBytes = current;
    m_data = mergedWithPending(parseObject(current));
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
