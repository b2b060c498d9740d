// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "model/WordRecord.h"

#include <QStringView>

#include <array>
#include <memory>
#include <vector>

/**
 * The map from a word's text to its record, for one version.
 *
 * Almost every word is one character of the Basic Multilingual Plane, so those are found by
 * their UTF-16 unit in small pages that exist only where there are words: one memory read, and
 * a fraction of the memory of a hash node per word. A page holds the records' positions in the
 * model's array of records, half the size of pointers. Longer words go to an open-addressing
 * table.
 */
class WordIndex
{
public:
    /** The record of `word`, or `fallback` when the index lacks it. */
    WordRef value(QStringView word, WordRef fallback = nullptr) const
    {
        WordRef record;
        if (word.size() == 1) {
            const char16_t unit = word.front().unicode();
            const Page *page = m_pages[unit >> 8].get();
            const quint32 slot = page ? (*page)[unit & 0xFF] : 0;
            record = slot ? m_records + (slot - 1) : nullptr;
        } else {
            record = m_table.empty() ? nullptr : m_table[findSlot(word, hashOf(word))];
        }
        return record ? record : fallback;
    }
    bool contains(QStringView word) const { return value(word) != nullptr; }
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

private:
    friend class KZORModel;

    // A record's position in the array plus one; 0 is an empty slot.
    using Page = std::array<quint32, 256>;

    /** The array that every record added lies in; set before the first insert(). */
    void setRecords(const WordRecord *records) { m_records = records; }
    /** Adds `record` unless a record of the same word is there; false when one is. */
    bool insert(WordRef record);
    void clear();

    static size_t hashOf(QStringView word);
    /** The slot of the table holding `word`, or the empty slot where it would go. */
    size_t findSlot(QStringView word, size_t hash) const;
    void growTable();

    const WordRecord *m_records = nullptr;
    std::array<std::unique_ptr<Page>, 256> m_pages;
    std::vector<WordRef> m_table; // a power of two in size, at most half full
    qsizetype m_tableSize = 0;
    qsizetype m_size = 0;
};
