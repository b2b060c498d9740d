// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "model/WordIndex.h"

size_t WordIndex::hashOf(QStringView text)
{
    // FNV-1a over the UTF-16 units, then a final mix so that the low bits, which pick the
    // slot, depend on every unit.
    quint64 h = 0xcbf29ce484222325ULL;
    for (QChar c : text) {
        h ^= c.unicode();
        h *= 0x100000001b3ULL;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return size_t(h);
}

void WordIndex::clear()
{
    m_records = nullptr;
    for (auto &page : m_pages)
        page.reset();
    m_table.clear();
    m_tableSize = 0;
    m_size = 0;
}

size_t WordIndex::findSlot(QStringView word, size_t hash) const
{
    // The table size is a power of two, so the mask keeps the hash's low bits. Callers rule out an
    // empty table first, where the mask would wrap to all ones. Probing ends because at least half
    // the slots stay empty.
    const size_t mask = m_table.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const WordRef record = m_table[i];
        if (!record || record->wordView() == word)
            return i;
    }
}

void WordIndex::growTable()
{
    std::vector<WordRef> old(m_table.empty() ? 64 : m_table.size() * 2, nullptr);
    // The records are placed again from their hashes, since the wider mask can send a word to a
    // different slot.
    old.swap(m_table);
    for (WordRef record : old) {
        if (record)
            m_table[findSlot(record->wordView(), hashOf(record->wordView()))] = record;
    }
}

bool WordIndex::insert(WordRef record)
{
    const QStringView word = record->wordView();
    if (word.size() == 1) {
        const char16_t unit = word.front().unicode();
        // The high byte picks the page and the low byte the slot: 王, U+738B, goes to page 0x73,
        // slot 0x8B.
        auto &page = m_pages[unit >> 8];
        if (!page)
            page = std::make_unique<Page>(); // value-initialised: all empty
        quint32 &slot = (*page)[unit & 0xFF];
        if (slot)
            return false;
        Q_ASSERT(m_records && record >= m_records);
        slot = quint32(record - m_records) + 1;
    } else {
        // Growing comes before the slot is looked up, because it replaces the table. With 64
        // slots, the 33rd word gives 66 > 64 and doubles it to 128.
        if (size_t(m_tableSize + 1) * 2 > m_table.size())
            growTable();
        WordRef &slot = m_table[findSlot(word, hashOf(word))];
        if (slot)
            return false;
        slot = record;
        ++m_tableSize;
    }
    ++m_size;
    return true;
}
