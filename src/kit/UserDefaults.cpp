// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/UserDefaults.h"

#include "kit/JsonObjectFile.h"
#include "kit/SaveFailures.h"
#include "kit/StoreLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QJsonValue>
#include <QStandardPaths>

#include <algorithm>

namespace kit {

namespace {

// Another writer holds the lock for a few milliseconds; one whose process ended lets go of it
// at once.
constexpr int lockWaitMilliseconds = 12000;

void notSaved(const QString &fileName, const QString &why)
{
    SaveFailures::reportNotSaved(SaveFailures::File::preferences, fileName, why);
}

bool isReadable(JsonObjectFile::State state)
{
    return state == JsonObjectFile::State::object || state == JsonObjectFile::State::missing
        || state == JsonObjectFile::State::empty;
}

QVariantMap toValues(const QJsonObject &object)
{
    QVariantMap values;
    for (auto it = object.begin(); it != object.end(); ++it)
        values.insert(it.key(), it.value().toVariant());
    return values;
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Whether storing `value` over `stored` would change what the file holds. A number comes back
// from the file as an integer when it has no fraction, whatever type it was stored with, and it
// is still the same number.
bool isSameStoredValue(const QVariant &stored, const QVariant &value)
{
    if (isNumber(stored) && isNumber(value))
        return QVariant::compare(stored, value) == QPartialOrdering::Equivalent;
    return stored.metaType() == value.metaType() && stored == value;
}

bool isStringList(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return true;
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList list = value.toList();
    return std::all_of(list.begin(), list.end(),
        [](const QVariant &item) { return item.typeId() == QMetaType::QString; });
}

} // namespace

UserDefaults &UserDefaults::standard()
{
    // The file sits where the platform keeps an application's settings; asking
    // QStandardPaths lets the test mode move it out of the user's way.
    static UserDefaults defaults(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
        + QCoreApplication::organizationName() + u'/' + QCoreApplication::applicationName()
        + QStringLiteral(".json"));
    return defaults;
}

UserDefaults::UserDefaults(const QString &fileName) : m_fileName(fileName) { }

UserDefaults::~UserDefaults()
{
    if (!m_pending.isEmpty())
        synchronize();
}

QString UserDefaults::fileName() const
{
    return m_fileName;
}

void UserDefaults::load() const
{
    if (m_loaded)
        return;
    const JsonObjectFile file = JsonObjectFile::read(m_fileName);
    if (file.state == JsonObjectFile::State::unreadable) {
        // Perhaps out of file descriptors for a moment: the defaults stand in, and the file is
        // read again at the next look.
        qWarning().noquote() << QStringLiteral("The preferences file %1 cannot be read now: %2")
                                    .arg(QDir::toNativeSeparators(m_fileName), file.error);
        return;
    }
    m_loaded = true;
    m_values = toValues(file.object);
    m_pending.applyTo(m_values, [](const QVariant &value) { return value; });
}

QVariant UserDefaults::object(const QString &key) const
{
    load();
    return m_values.value(key);
}

std::optional<bool> UserDefaults::boolean(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return std::nullopt;
}

std::optional<QString> UserDefaults::string(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return std::nullopt;
}

std::optional<QStringList> UserDefaults::stringArray(const QString &key) const
{
    const QVariant value = object(key);
    if (isStringList(value))
        return value.toStringList();
    return std::nullopt;
}

void UserDefaults::setObject(const QVariant &value, const QString &key)
{
    if (!value.isValid()) {
        removeObject(key);
        return;
    }
    load();
    // Storing what is already stored changes nothing, so it costs no write: the appearance,
    // for one, is stored again at every launch.
    if (isSameStoredValue(m_values.value(key), value))
        return;
    m_values.insert(key, value);
    m_pending.set(key, value);
}

void UserDefaults::removeObject(const QString &key)
{
    load();
    m_values.remove(key);
    m_pending.remove(key);
}

bool UserDefaults::synchronize()
{
    load();
    if (m_pending.isEmpty()) {
        // Nothing to write: take in what other programs wrote; a file that cannot be read
        // just now leaves what was read before.
        const JsonObjectFile file = JsonObjectFile::read(m_fileName);
        if (file.state != JsonObjectFile::State::unreadable)
            m_values = toValues(file.object);
        return isReadable(file.state);
    }

    // The folder of a first settings file may not exist yet.
    const QString folder = QFileInfo(m_fileName).absolutePath();
    if (!QDir().mkpath(folder)) {
        notSaved(m_fileName,
            QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    StoreLock lock(m_fileName + QStringLiteral(".lock"));
    if (!lock.lock(lockWaitMilliseconds)) {
        notSaved(m_fileName,
            QStringLiteral("its lock file %1: %2")
                .arg(QDir::toNativeSeparators(lock.path()), lock.errorString()));
        return false;
    }

    const JsonObjectFile file = JsonObjectFile::read(m_fileName);
    QJsonObject merged;
    switch (file.state) {
    case JsonObjectFile::State::object:
        merged = file.object;
        break;
    case JsonObjectFile::State::missing:
    case JsonObjectFile::State::empty:
        break;
    case JsonObjectFile::State::notAFile:
        notSaved(m_fileName, QStringLiteral("it is not a file"));
        return false;
    case JsonObjectFile::State::unreadable:
        // What it holds is unknown: nothing is written over it.
        notSaved(m_fileName, QStringLiteral("it cannot be read now (%1)").arg(file.error));
        return false;
    case JsonObjectFile::State::unusable: {
        // Perhaps edited by hand and one comma off: the user's settings stay in the kept file.
        const QString kept = JsonObjectFile::keepAside(m_fileName);
        if (kept.isEmpty()) {
            notSaved(m_fileName, QStringLiteral("it cannot be read and cannot be moved aside"));
            return false;
        }
        qWarning().noquote() << QStringLiteral(
            "The preferences file %1 cannot be read; it is kept as %2, and the "
            "preferences start again from their defaults")
                                    .arg(QDir::toNativeSeparators(m_fileName),
                                        QDir::toNativeSeparators(kept));
        break;
    }
    }

    m_pending.applyTo(merged, &QJsonValue::fromVariant);
    if (JsonObjectFile::write(m_fileName, merged).isNull()) {
        notSaved(m_fileName, QStringLiteral("it cannot be written"));
        return false;
    }
    m_pending.clear();
    m_values = toValues(merged);
    return true;
}

} // namespace kit
