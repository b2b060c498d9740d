// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <span>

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
        m_codes = m_owned->codes.constData();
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
    std::span<const QString> codes() const { return {m_codes, size_t(m_codeCount)}; }
    QStringList codeList() const { return {m_codes, m_codes + m_codeCount}; }
    bool hasCodes() const { return m_codeCount > 0; }

    friend bool operator==(const WordRecord &a, const WordRecord &b)
    {
        const auto ac = a.codes();
        const auto bc = b.codes();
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

    // A record of the model: text and codes belong to the model's storage.
    WordRecord(QStringView word, std::span<const QString> codes)
        : m_word(word.data()), m_codes(codes.data()), m_wordSize(qint32(word.size())),
          m_codeCount(qint32(codes.size()))
    {
    }

    const QChar *m_word = nullptr;
    const QString *m_codes = nullptr;
    qint32 m_wordSize = 0;
    qint32 m_codeCount = 0;
    QExplicitlySharedDataPointer<const Owned> m_owned;
};

/** The model's records are shared by pointer; a null pointer means "no record". */
using WordRef = const WordRecord *;
using WordList = QList<WordRef>;
