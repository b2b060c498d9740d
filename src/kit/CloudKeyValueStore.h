// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/JsonObjectFile.h"
#include "kit/PendingChanges.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

class QFileSystemWatcher;
class QTimer;

namespace kit {

/**
 * A key-value store that follows the user to their other devices.
 *
 * The data is one JSON object in the file `keyvalues.json` of a cloud folder; keeping that
 * folder in sync between devices is left to any file-sync tool. Reads come from memory, which
 * holds the file's content as last read plus the changes set here and not yet synchronised.
 * synchronize() merges those changes into the file's current content and writes it atomically.
 *
 * When the file is changed by another process or device, the store reloads it and emits
 * didChangeExternally(); its own writes emit nothing. A file that is not a JSON object reads
 * as empty and is never replaced by our keys alone: while it is being written (changed in the
 * last few seconds) a save waits for it; after that a save keeps it beside the new file
 * (`keyvalues.json.broken-<time>`), with one warning. Programs on one machine that save at the
 * same time hold a lock file (lockFilePath()) around read-merge-write, so each keeps the
 * others' keys. A sync tool that sees two devices change the file at about the same time keeps
 * one version and leaves the other beside it as a conflict copy (isConflictCopyName()): on
 * every reload and before every save the store merges such copies into its data, writes the
 * result and deletes them; many copies are merged a few at a time, the event loop running in
 * between, so that no one save holds up the program. Lists set through setList() merge text by text
 * (MergingList); other keys keep the main file's value and take in those only a copy has.
 *
 * A file that vanishes for a moment (a sync tool deletes it before it renames its new version
 * into place) is looked for again before a reload concludes anything, and a save never writes
 * our values alone over it: while the file stays missing it writes everything last read.
 *
 * The file is first read, and watched from then on, when the store is first used or a
 * receiver is connected to didChangeExternally().
 */
class CloudKeyValueStore : public QObject
{
    Q_OBJECT

public:
    /** The program-wide store over defaultFolder(), created on first use, never released. */
    static CloudKeyValueStore &defaultStore();

    /**
     * The cloud folder of the default store: the environment variable QELVO_CLOUD_DIR when it
     * is set and not empty, else the user default `CloudKeyValueStoreFolder` when it is a
     * non-empty string, else "cloud" in the application's data location. A leading "~/"
     * stands for the home folder.
     */
    static QString defaultFolder();

    /** Name of the data file inside the cloud folder. */
    static QString fileNameInFolder();

    /**
     * Whether `fileName` is a name that a sync tool gives to a conflict copy of the data file:
     * Syncthing's `keyvalues.sync-conflict-<date>-<time>-<device>.json`, Nextcloud's and
     * ownCloud's `keyvalues (conflicted copy <date> <time>).json`, Dropbox's
     * `keyvalues (<device>'s conflicted copy <date>).json`.
     */
    static bool isConflictCopyName(const QString &fileName);

    /** A store over the file in `folder`; the folder is created by the first synchronize(). */
    explicit CloudKeyValueStore(const QString &folder, QObject *parent = nullptr);
    /** Writes changes that were set but not yet synchronised. */
    ~CloudKeyValueStore() override;

    QString folder() const { return m_folder; }
    /** Full path of the data file. */
    QString filePath() const;
    /**
     * The lock file held while the data file is read, merged and written: in a folder only the
     * user can write (StoreLock::privateFolder()), not the cloud folder, where a sync tool
     * would carry it to other devices. Empty when there is no such folder; nothing is saved then.
     */
    QString lockFilePath() const;

    /** The value under `key`, or an invalid QVariant when there is none. */
    QVariant object(const QString &key) const;
    /** The value under `key` when it is an array; nothing when it is absent or not an array. */
    std::optional<QVariantList> array(const QString &key) const;
    /** The value under `key` when it is a string; nothing otherwise. */
    std::optional<QString> string(const QString &key) const;
    /** All keys, sorted. */
    QStringList keys() const;

    /**
     * Sets `value` (anything QJsonValue::fromVariant() takes) under `key`; an invalid QVariant
     * removes the key. Kept in memory until synchronize().
     */
    void setObject(const QVariant &value, const QString &key);
    void removeObject(const QString &key);
    /**
     * Sets the list `items` under `key` as an array of strings that merges with other
     * devices' changes text by text (MergingList); kept in memory until synchronize().
     */
    void setList(const QStringList &items, const QString &key);
    /**
     * The list under `key` with its recorded changes, for keeping elsewhere while the file
     * cannot be written; mergeList() takes it in again.
     */
    QJsonObject listRecord(const QString &key) const;
    /**
     * Takes in a list record (listRecord()): merged text by text with what the store holds,
     * the later change winning, and written at the next synchronize().
     */
    void mergeList(const QJsonObject &record);
    /** Id of this store's writes in the merged lists, different for every store made. */
    QString writerId() const { return m_writerId; }

    /**
     * Writes the pending changes over the file's current content, atomically. Returns false
     * (told through SaveFailures) when the folder cannot be created, the lock cannot be taken,
     * the file cannot be read just now or cannot be written, or while the file is
     * half-written by someone else; the changes then stay pending, and in the last case are
     * written once the file is whole, found abandoned, or the application quits (the file is
     * then kept aside). Also false when the file held something that could not be read: it
     * was kept aside and the changes written without it. Without pending changes only the
     * merge of conflict copies is written; what another device wrote is read in and announced
     * (false when the file cannot be read).
     */
    bool synchronize();

signals:
    /** The data file was changed by someone else; reads now give the new content. */
    void didChangeExternally();

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    void open() const;
    void fileSystemChanged();
    void reloadIfChangedElsewhere();
    void watch();
    bool hasPending() const;
    QJsonObject mergedWithPending(const QJsonObject &base) const;
    bool save(bool keepAsideAtOnce);
    JsonObjectFile readMainFile(bool waitIfGone) const;
    bool hasConflictCopies() const;

    QString m_folder;
    QJsonObject m_data; // file content as last read, with pending changes
    PendingChanges<QJsonObject> m_pending; // keys set and removed since the last synchronize()
    QByteArray m_knownFileBytes; // what the file held when we last read or wrote it
    bool m_knownFileExists = false;
    int m_missingLooks = 0; // looks for a file that vanished, since it was last seen
    QString m_writerId;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_debounce = nullptr;
    QTimer *m_retry = nullptr; // a save that waits for a half-written file
    QTimer *m_missingLook = nullptr; // a reload that looks again for a vanished file
    QTimer *m_mergeMore = nullptr; // the next batch of many conflict copies
};

} // namespace kit
