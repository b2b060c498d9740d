// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QSharedData>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

/**
 * The codes of one word, in dataset order; the last one is the full code.
 *
 * A light view that hands out each code as a QString. The model's codes lie one after another
 * in its text, right behind their word, so a view of them needs only their lengths, packed four
 * bits to a code; a record made elsewhere lends its list of strings.
 */
class WordCodes
{
public:
    class iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = QString;

        iterator() = default;
        QString operator*() const
        {
            return m_string ? *m_string : QString::fromRawData(m_text, qsizetype(m_lengths & 0xF));
        }
        iterator &operator++()
        {
            if (m_string) {
                ++m_string;
            } else {
                m_text += m_lengths & 0xF;
                m_lengths >>= 4;
            }
            ++m_index;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        /** Iterators of the same codes compare by position. */
        friend bool operator==(const iterator &a, const iterator &b)
        {
            return a.m_index == b.m_index;
        }

    private:
        friend class WordCodes;
        iterator(const QChar *text, quint32 lengths, const QString *string, size_t index)
            : m_text(text), m_string(string), m_lengths(lengths), m_index(index)
        { }
        const QChar *m_text = nullptr;
        const QString *m_string = nullptr;
        quint32 m_lengths = 0;
        size_t m_index = 0;
    };

    WordCodes() = default;

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    iterator begin() const { return { m_text, m_lengths, m_strings, 0 }; }
    iterator end() const { return { nullptr, 0, nullptr, m_count }; }
    /** The code at `i`, which must be below size(). */
    QString operator[](size_t i) const { return *std::next(begin(), std::ptrdiff_t(i)); }
    QString front() const { return (*this)[0]; }
    QString back() const { return (*this)[m_count - 1]; }

private:
    friend class WordRecord;
    WordCodes(const QChar *text, quint32 lengths, size_t count)
        : m_text(text), m_lengths(lengths), m_count(count)
    { }
    WordCodes(const QString *strings, size_t count) : m_strings(strings), m_count(count) { }

    const QChar *m_text = nullptr;
    const QString *m_strings = nullptr;
    quint32 m_lengths = 0;
    size_t m_count = 0;
};

/**
 * One word (a character or a phrase) with its Wubi codes in one version.
 *
 * The model makes one record per word and version, all pointing into its own storage, and
 * hands out pointers to them, so every list and map of a version shares the same record.
 * Records made elsewhere (a search for a text the dataset lacks, a built phrase code, a stored
 * favourite) own their text instead. Copies of either kind are cheap; a copy of a model record
 * is valid as long as the model is.
 *
 * A model record is 16 bytes, as the model keeps tens of thousands of them: its text, the word
 * followed by the codes, and the codes' lengths packed four bits to a code.
 */
class WordRecord
{
public:
    WordRecord() = default;
    /** A record that owns its word and codes, for words made outside the model. */
    explicit WordRecord(const QString &word, const QStringList &codes = {})
        : m_owned(new Owned(word, codes)), m_isOwned(true)
    {
        m_owned->ref.ref();
    }
    WordRecord(const WordRecord &other)
        : m_text(other.m_text), m_codeLengths(other.m_codeLengths), m_wordSize(other.m_wordSize),
          m_codeCount(other.m_codeCount), m_isOwned(other.m_isOwned)
    {
        if (m_isOwned)
            m_owned->ref.ref();
    }
    WordRecord &operator=(const WordRecord &other)
    {
        WordRecord copy(other);
        swap(copy);
        return *this;
    }
    WordRecord(WordRecord &&other) noexcept { swap(other); }
    WordRecord &operator=(WordRecord &&other) noexcept
    {
        swap(other);
        return *this;
    }
    ~WordRecord()
    {
        if (m_isOwned && !m_owned->ref.deref())
            delete m_owned;
    }
    void swap(WordRecord &other) noexcept
    {
        std::swap(m_text, other.m_text);
        std::swap(m_codeLengths, other.m_codeLengths);
        std::swap(m_wordSize, other.m_wordSize);
        std::swap(m_codeCount, other.m_codeCount);
        std::swap(m_isOwned, other.m_isOwned);
    }

    /** The word's text. */
    QString word() const
    {
        return m_isOwned ? m_owned->word : QString::fromRawData(m_text, m_wordSize);
    }
    /** The word's text, without making a string. */
    QStringView wordView() const
    {
        return m_isOwned ? QStringView(m_owned->word) : QStringView(m_text, m_wordSize);
    }
    /** The codes in dataset order; the last one is the full code. */
    WordCodes codes() const
    {
        if (m_isOwned)
            return { m_owned->codes.constData(), size_t(m_owned->codes.size()) };
        return { m_text + m_wordSize, m_codeLengths, m_codeCount };
    }
    QStringList codeList() const
    {
        const WordCodes all = codes();
        return { all.begin(), all.end() };
    }
    bool hasCodes() const { return !codes().empty(); }
    /**
     * What a screen reader says of a row that shows the word with its codes: the word, then
     * each code in capitals ("上 H HHG HHGG").
     */
    QString spokenText() const
    {
        QStringList parts { word() };
        for (const QString &code : codes())
            parts.append(code.toUpper());
        return parts.join(QLatin1Char(' '));
    }

    friend bool operator==(const WordRecord &a, const WordRecord &b)
    {
        const WordCodes ac = a.codes();
        const WordCodes bc = b.codes();
        return a.wordView() == b.wordView()
            && std::equal(ac.begin(), ac.end(), bc.begin(), bc.end());
    }

private:
    friend class KZORModel;
    friend class PhraseTable;

    struct Owned : QSharedData
    {
        Owned(const QString &word, const QStringList &codes) : word(word), codes(codes) { }
        QString word;
        QStringList codes;
    };

    // What fits a model record: a word of up to 65,535 units and up to eight codes of up to
    // fifteen letters each, the first code's length in the lowest four bits. The model stores
    // any other word as an owned record.
    static constexpr int maxPackedCodes = 8;
    static constexpr int maxPackedCodeLength = 15;

    static_assert(maxPackedCodes * 4 <= 32, "the lengths are packed into 32 bits");

    /** The length of code `i`, below the number of codes. */
    qsizetype codeLength(int i) const
    {
        return m_isOwned ? m_owned->codes.at(i).size() : qsizetype(m_codeLengths >> (4 * i) & 0xF);
    }

    union {
        const QChar *m_text = nullptr; // a model record's word, followed by its codes
        Owned *m_owned; // a record made elsewhere
    };
    quint32 m_codeLengths = 0;
    quint16 m_wordSize = 0;
    quint8 m_codeCount = 0;
    bool m_isOwned = false;
};

static_assert(sizeof(void *) != 8 || sizeof(WordRecord) == 16, "model records stay small");

/** The model's records are shared by pointer; a null pointer means "no record". */
using WordRef = const WordRecord *;
using WordList = QList<WordRef>;
