// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QString>
#include <QStringList>

#include <span>

/**
 * One word (a character or a phrase) with its Wubi codes in one version.
 *
 * The model makes one record per word and version and hands out pointers to it, so every list
 * and map of a version shares the same record. Records made elsewhere (a search for a text the
 * dataset lacks, a built phrase code, a stored favourite) own their codes instead; copies of
 * either kind are cheap and stay valid as long as the copy lives.
 */
class WordRecord
{
public:
    WordRecord() = default;
    /** A record that owns its codes, for words made outside the model. */
    explicit WordRecord(const QString &word, const QStringList &codes = {})
        : m_word(word), m_ownedCodes(codes), m_codes(m_ownedCodes.constData(), m_ownedCodes.size())
    {
    }
    WordRecord(const WordRecord &other)
        : m_word(other.m_word), m_ownedCodes(other.m_ownedCodes), m_codes(rebind(other))
    {
    }
    WordRecord &operator=(const WordRecord &other)
    {
        if (this != &other) {
            m_word = other.m_word;
            m_ownedCodes = other.m_ownedCodes;
            m_codes = rebind(other);
        }
        return *this;
    }

    const QString &word() const { return m_word; }
    std::span<const QString> codes() const { return m_codes; }
    QStringList codeList() const { return {m_codes.begin(), m_codes.end()}; }
    bool hasCodes() const { return !m_codes.empty(); }

    friend bool operator==(const WordRecord &a, const WordRecord &b)
    {
        return a.m_word == b.m_word
            && std::equal(a.m_codes.begin(), a.m_codes.end(), b.m_codes.begin(), b.m_codes.end());
    }

private:
    friend class KZORModel;
    // A record of the model: both the word and the codes point into the model's own storage.
    WordRecord(const QString &word, std::span<const QString> codes) : m_word(word), m_codes(codes)
    {
    }
    // A copy of an owning record points at its own (implicitly shared) list.
    std::span<const QString> rebind(const WordRecord &other) const
    {
        if (other.m_ownedCodes.isEmpty())
            return other.m_codes;
        return {m_ownedCodes.constData(), size_t(m_ownedCodes.size())};
    }

    QString m_word;
    QStringList m_ownedCodes;
    std::span<const QString> m_codes;
};

/** The model's records are shared by pointer; a null pointer means "no record". */
using WordRef = const WordRecord *;
using WordList = QList<WordRef>;
