// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstddef>
#include <iterator>

/**
 * The codes of one word, in dataset order; the last one is the full code.
 *
 * A light view that hands out each code as a QString. The model's codes lie one after another
 * in its text, right behind their word, so a view of them needs only their lengths; a record
 * made elsewhere lends its list of strings.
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
            return m_string ? *m_string : QString::fromRawData(m_text, *m_length);
        }
        iterator &operator++()
        {
            if (m_string) {
                ++m_string;
            } else {
                m_text += *m_length;
                ++m_length;
            }
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const iterator &a, const iterator &b)
        {
            return a.m_string == b.m_string && a.m_length == b.m_length;
        }

    private:
        friend class WordCodes;
        iterator(const QChar *text, const quint16 *length, const QString *string)
            : m_text(text), m_length(length), m_string(string)
        {
        }
        const QChar *m_text = nullptr;
        const quint16 *m_length = nullptr;
        const QString *m_string = nullptr;
    };

    WordCodes() = default;

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    iterator begin() const { return {m_text, m_lengths, m_strings}; }
    iterator end() const
    {
        if (m_strings)
            return {nullptr, nullptr, m_strings + m_count};
        return {nullptr, m_lengths ? m_lengths + m_count : nullptr, nullptr};
    }
    /** The code at `i`, which must be below size(). */
    QString operator[](size_t i) const { return *std::next(begin(), std::ptrdiff_t(i)); }
    QString front() const { return (*this)[0]; }
    QString back() const { return (*this)[m_count - 1]; }

private:
    friend class WordRecord;
    WordCodes(const QChar *text, const quint16 *lengths, size_t count)
        : m_text(text), m_lengths(lengths), m_count(count)
    {
    }
    WordCodes(const QString *strings, size_t count) : m_strings(strings), m_count(count) {}

    const QChar *m_text = nullptr;
    const quint16 *m_lengths = nullptr;
    const QString *m_strings = nullptr;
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
 */
class WordRecord
{
public:
    WordRecord() = default;
    /** A record that owns its word and codes, for words made outside the model. */
    explicit WordRecord(const QString &word, const QStringList &codes = {})
        : m_owned(new Owned(word, codes))
    {
        m_word = m_owned->word.constData();
        m_wordSize = qint32(word.size());
        m_codeCount = qint32(codes.size());
    }

    /** The word's text. */
    QString word() const
    {
        return m_owned ? m_owned->word : QString::fromRawData(m_word, m_wordSize);
    }
    /** The word's text, without making a string. */
    QStringView wordView() const { return QStringView(m_word, m_wordSize); }
    /** The codes in dataset order; the last one is the full code. */
    WordCodes codes() const
    {
        if (m_owned)
            return {m_owned->codes.constData(), size_t(m_codeCount)};
        return {m_word + m_wordSize, m_codeLengths, size_t(m_codeCount)};
    }
    QStringList codeList() const
    {
        const WordCodes all = codes();
        return {all.begin(), all.end()};
    }
    bool hasCodes() const { return m_codeCount > 0; }

    friend bool operator==(const WordRecord &a, const WordRecord &b)
    {
        const WordCodes ac = a.codes();
        const WordCodes bc = b.codes();
        return a.wordView() == b.wordView() && std::equal(ac.begin(), ac.end(), bc.begin(), bc.end());
    }

private:
    friend class KZORModel;

    struct Owned : QSharedData
    {
        Owned(const QString &word, const QStringList &codes) : word(word), codes(codes) {}
        QString word;
        QStringList codes;
    };

    // A record of the model: the word and, right behind it, its codes of the given lengths,
    // all in the model's text.
    WordRecord(QStringView word, const quint16 *codeLengths, qint32 codeCount)
        : m_word(word.data()), m_codeLengths(codeLengths), m_wordSize(qint32(word.size())),
          m_codeCount(codeCount)
    {
    }

    const QChar *m_word = nullptr;
    const quint16 *m_codeLengths = nullptr;
    qint32 m_wordSize = 0;
    qint32 m_codeCount = 0;
    QExplicitlySharedDataPointer<const Owned> m_owned;
};

/** The model's records are shared by pointer; a null pointer means "no record". */
using WordRef = const WordRecord *;
using WordList = QList<WordRef>;
