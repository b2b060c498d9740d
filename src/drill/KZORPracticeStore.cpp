// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "drill/KZORPracticeStore.h"

#include "model/KZORModel.h"
#include "split/RootFile.h"
#include "store/KZORUserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimer>

namespace {

// A short pause gathers the writes of quick answers into one.
constexpr int saveDelayMillis = 400;

// Handed out by reference so that setShared() can assign to it. The QPointer turns null when the
// store it points to is destroyed, and shared() then falls back to the default store.
QPointer<KZORPracticeStore> & override()
{
    static QPointer<KZORPracticeStore> store;
    return store;
}

} // namespace

KZORPracticeStore &KZORPracticeStore::shared()
{
    if (KZORPracticeStore *store = override())
        return *store;
    // Created on first need and never deleted, so the saving destructor does not run for it: its
    // last changes reach the file through the timer or a call to save().
    static auto *store = new KZORPracticeStore(practice::ScheduleFile::defaultPath());
    return *store;
}

// Takes no ownership; nullptr brings the default store back.
void KZORPracticeStore::setShared(KZORPracticeStore *store)
{
    override() = store;
}

KZORPracticeStore::KZORPracticeStore(const QString &path, QObject *parent)
    : QObject(parent), m_file(path)
{
    m_saveTimer = new QTimer(this);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(saveDelayMillis);
    connect(m_saveTimer, &QTimer::timeout, this, &KZORPracticeStore::save);
}

KZORPracticeStore::~KZORPracticeStore()
{
    save();
}

// The file is read on the first call, not in the constructor. Code that alters the returned
// schedule must call changedByDrill() afterwards, or save() sees nothing to write.
practice::Schedule &KZORPracticeStore::schedule()
{
    if (!m_schedule) {
        m_schedule = m_file.load();
        watch();
    }
    return *m_schedule;
}

QDateTime KZORPracticeStore::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QList<practice::Deck> KZORPracticeStore::decks(bool is86)
{
    return practice::decks(KZORModel::shared(), is86, KZORUserDefaults::shared().favoritesItems(),
        split::RootFile::shared());
}

void KZORPracticeStore::changedByDrill()
{
    m_dirty = true;
    // Starting a running timer restarts it: answers at 0, 300 and 600 ms lead to one write at
    // about 1000 ms.
    m_saveTimer->start();
    emit changed();
}

bool KZORPracticeStore::save()
{
    m_saveTimer->stop();
    // Nothing to write counts as success. After a failed write m_dirty stays set, so a later
    // save() tries again.
    if (!m_dirty || !m_schedule)
        return true;
    if (!m_file.save(*m_schedule))
        return false;
    m_dirty = false;
    return true;
}

void KZORPracticeStore::watch()
{
    if (m_watcher)
        return;
    m_watcher = new QFileSystemWatcher(this);
    // The folder tells of a file that appears or is renamed into place, as sync tools do.
    const QString folder = QFileInfo(m_file.path()).absolutePath();
    // The watcher can only take paths that exist, so the folder is made first.
    QDir().mkpath(folder);
    m_watcher->addPath(folder);
    if (QFileInfo::exists(m_file.path()))
        m_watcher->addPath(m_file.path());
    connect(
        m_watcher, &QFileSystemWatcher::directoryChanged, this, &KZORPracticeStore::reloadFromDisk);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &KZORPracticeStore::reloadFromDisk);
}

void KZORPracticeStore::reloadFromDisk()
{
    if (!m_schedule)
        return;
    // QFileSystemWatcher lets go of a file that is removed or replaced by renaming, so the path is
    // added again here; this also picks up a file that did not exist when watching began.
    if (QFileInfo::exists(m_file.path()) && !m_watcher->files().contains(m_file.path()))
        m_watcher->addPath(m_file.path());
    // What this program has not written yet stays: the file's reviews merge into it.
    const practice::Schedule onDisk = m_file.load();
    // The merge works in place, so a copy is needed to tell whether anything changed. A notice
    // that brings nothing new, such as one caused by this store's own write, then emits no signal.
    const practice::Schedule before = *m_schedule;
    m_schedule->merge(onDisk);
    if (!(before == *m_schedule))
        emit changed();
}
