// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "model/CodeIndex.h"
#include "model/PhraseTable.h"
#include "model/WordIndex.h"
#include "model/WordRecord.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

/**
 * The whole Wubi code dataset of both versions, loaded once from the bundled `Qelvo_code.json`.
 *
 * Words are reached by category title (for browsing) or by their text (for search and
 * favourites). Within one load every list of a version follows the dataset file's word order.
 * A dataset that cannot be loaded prints one line and leaves every list and map empty; the
 * category titles are always there.
 */
class KZORModel
{
public:
    /** The one model of the process, loaded on first use. */
    static KZORModel &shared();
    /** The five fixed category titles of a version, known without loading anything. */
    static const QStringList &categoryTitles(bool is86);
    /** A category title as the screens show it, in the interface's language. */
    static QString shownCategoryTitle(const QString &title);

    /**
     * What a load builds. The whole file is read and checked either way, so a load of a part
     * fails exactly where the whole load would, with the same line.
     */
    struct Contents
    {
        bool version86 = true;
        bool version98 = true;
        bool categoryLists = true; // false: the search maps alone
    };
    /** The search map of one version alone, for looking words up in that version. */
    static Contents searchMapOf(bool is86) { return { is86, !is86, false }; }

    /** A model loaded from the dataset file of kit::Bundle (for tests and tools). */
    KZORModel();
    /** A model that loads only `contents`; the rest stays empty, as after a failed load. */
    explicit KZORModel(Contents contents);
    ~KZORModel();
    KZORModel(const KZORModel &) = delete;
    KZORModel &operator=(const KZORModel &) = delete;

    /** True when the dataset was read; false when it was missing or refused (lists empty). */
    bool isLoaded() const { return m_storage != nullptr; }

    /** The five 86 category titles, "86版" first; fixed. */
    const QStringList &defaultArray() const { return m_defaultArray; }
    /** The five 98 category titles, "98版" first; fixed. */
    const QStringList &tagsArray() const { return m_tagsArray; }

    const QHash<QString, WordList> &defaultDict() const { return m_defaultDict; }
    const QHash<QString, WordList> &tagsDict() const { return m_tagsDict; }
    const WordIndex &search86Dict() const { return m_search86Dict; }
    const WordIndex &search98Dict() const { return m_search98Dict; }

    /** The category list under a title of either version; empty for an unknown title. */
    WordList categoryList(const QString &title) const;
    /** The record of a word in one version, or nullptr when the version lacks the word. */
    WordRef record(QStringView word, bool is86) const;
    /**
     * Every word of one version in the dataset file's order, which is the frequency order;
     * unlike the category lists, no shuffle changes it.
     */
    WordList wordsInFileOrder(bool is86) const;
    /** The search map of one version. */
    const WordIndex &searchDict(bool is86) const { return is86 ? m_search86Dict : m_search98Dict; }

    /**
     * The map from codes to the words of one version. It is built on the first call, not by
     * the load, so that only a look-up by code pays for it; empty when the load failed.
     */
    const CodeIndex &codeIndex(bool is86) const;
    /** True once codeIndex() of the version has been built. */
    bool hasCodeIndex(bool is86) const;

    /**
     * The phrases of one version's table, from the phrase file beside the dataset file. Read
     * on the first call, never by the load; empty when there is no such file.
     */
    const PhraseTable &phrases(bool is86) const;
    /** True once phrases() of the version has been read. */
    bool hasPhrases(bool is86) const;

    /** Where the load and shuffle messages go, one line each; standard output by default. */
    static void setMessageOutput(std::FILE *stream);
    /** Prints one message line there, as the load does; screens report their own this way. */
    static void printMessage(const QString &line);

    /** Puts the list under `title` into a new uniformly random order. */
    void shuffleList(const QString &title);

private:
    struct Storage;
    struct Loader;

    KZORModel(const QString &path, Contents contents);
    void load(const QString &path, Contents contents);
    bool loadFile(const QString &path, Contents contents);

    const QStringList m_defaultArray;
    const QStringList m_tagsArray;
    QHash<QString, WordList> m_defaultDict;
    QHash<QString, WordList> m_tagsDict;
    WordIndex m_search86Dict;
    WordIndex m_search98Dict;
    std::unique_ptr<Storage> m_storage;
    // Built on first use; the once-flags keep two first callers from building one twice.
    mutable std::unique_ptr<CodeIndex> m_codeIndex[2];
    mutable std::once_flag m_codeIndexOnce[2];
    mutable std::atomic<bool> m_codeIndexBuilt[2] = { false, false };
    const QString m_datasetPath;
    mutable std::unique_ptr<PhraseTable> m_phrases[2];
    mutable std::once_flag m_phrasesOnce[2];
    mutable std::atomic<bool> m_phrasesRead[2] = { false, false };
};
