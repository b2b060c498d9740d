// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "model/KZORModel.h"

#include "kit/Bundle.h"
#include "kit/RegularFile.h"
#include "model/DatasetScanner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRandomGenerator>

#include <cstdio>
#include <limits>
#include <vector>

namespace {

std::FILE *messageOutput = nullptr; // standard output unless set

// The shipped dataset is about a megabyte; anything this much larger is not one, and reading it
// (twice its size again as text) would only hold up the launch.
constexpr qint64 maxDatasetSize = qint64(64) * 1024 * 1024;

// Every message of the load is one line on standard output, where a user starting the program
// from a terminal sees it.
void printLine(const QString &line)
{
    std::FILE *out = messageOutput ? messageOutput : stdout;
    const QByteArray utf8 = line.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), out);
    std::fputc('\n', out);
    std::fflush(out);
}

// The category titles name the lists in both maps, so they stay as they are; the screens show
// them through shownCategoryTitle().
const char *const titles86[] = { QT_TRANSLATE_NOOP("KZORModel", "86版"),
    QT_TRANSLATE_NOOP("KZORModel", "86一级简码"), QT_TRANSLATE_NOOP("KZORModel", "86二级简码"),
    QT_TRANSLATE_NOOP("KZORModel", "86三级编码"), QT_TRANSLATE_NOOP("KZORModel", "86四级编码") };
const char *const titles98[] = { QT_TRANSLATE_NOOP("KZORModel", "98版"),
    QT_TRANSLATE_NOOP("KZORModel", "98一级简码"), QT_TRANSLATE_NOOP("KZORModel", "98二级简码"),
    QT_TRANSLATE_NOOP("KZORModel", "98三级编码"), QT_TRANSLATE_NOOP("KZORModel", "98四级编码") };

QStringList titles(const char *const (&sources)[5])
{
    QStringList list;
    for (const char *source : sources)
        list.append(QString::fromUtf8(source));
    return list;
}

} // namespace

// The records of both versions point into this storage: all text of the file decoded once into
// one UTF-16 buffer, where each word's codes follow the word, and one record per word and
// version.
struct KZORModel::Storage
{
    QString text;
    std::vector<WordRecord> records;
    // Where each version's records lie in `records`: 86 first, then 98.
    size_t versionBegin[2] = {};
    size_t versionEnd[2] = {};
};

namespace {

QString datasetPath()
{
    return kit::Bundle::pathForResource(QStringLiteral("Qelvo_code"), QStringLiteral("json"));
}

} // namespace

KZORModel &KZORModel::shared()
{
    // Created once, thread-safely, and never released: the system takes the memory back at
    // exit faster than freeing the records one by one would.
    static KZORModel *const model = new KZORModel;
    return *model;
}

const QStringList &KZORModel::categoryTitles(bool is86)
{
    static const QStringList list86 = titles(titles86);
    static const QStringList list98 = titles(titles98);
    return is86 ? list86 : list98;
}

QString KZORModel::shownCategoryTitle(const QString &title)
{
    return QCoreApplication::translate("KZORModel", title.toUtf8().constData());
}

KZORModel::KZORModel() : KZORModel(Contents {}) { }

KZORModel::KZORModel(Contents contents) : KZORModel(datasetPath(), contents) { }

KZORModel::KZORModel(const QString &path, Contents contents)
    : m_defaultArray(categoryTitles(true)), m_tagsArray(categoryTitles(false)), m_datasetPath(path)
{
    load(path, contents);
}

KZORModel::~KZORModel() = default;

void KZORModel::setMessageOutput(std::FILE *stream)
{
    messageOutput = stream;
}

void KZORModel::printMessage(const QString &line)
{
    printLine(line);
}

WordList KZORModel::categoryList(const QString &title) const
{
    if (m_defaultArray.contains(title))
        return m_defaultDict.value(title);
    if (m_tagsArray.contains(title))
        return m_tagsDict.value(title);
    return {};
}

WordRef KZORModel::record(QStringView word, bool is86) const
{
    return searchDict(is86).value(word, nullptr);
}

const CodeIndex &KZORModel::codeIndex(bool is86) const
{
    const int version = is86 ? 0 : 1;
    std::call_once(m_codeIndexOnce[version], [&] {
        // Built from the records in the file's order, which a shuffled list no longer keeps.
        const WordRecord *first = nullptr;
        size_t count = 0;
        if (m_storage) {
            first = m_storage->records.data() + m_storage->versionBegin[version];
            count = m_storage->versionEnd[version] - m_storage->versionBegin[version];
        }
        m_codeIndex[version].reset(new CodeIndex(first, count, searchDict(is86)));
        m_codeIndexBuilt[version] = true;
    });
    return *m_codeIndex[version];
}

WordList KZORModel::wordsInFileOrder(bool is86) const
{
    WordList words;
    if (!m_storage)
        return words;
    const int version = is86 ? 0 : 1;
    const WordIndex &index = searchDict(is86);
    words.reserve(index.size());
    for (size_t i = m_storage->versionBegin[version]; i < m_storage->versionEnd[version]; ++i) {
        const WordRecord *record = &m_storage->records[i];
        // A word given twice keeps its first entry, as in the lists.
        if (index.value(record->wordView()) == record)
            words.append(record);
    }
    return words;
}

bool KZORModel::hasCodeIndex(bool is86) const
{
    return m_codeIndexBuilt[is86 ? 0 : 1];
}

const PhraseTable &KZORModel::phrases(bool is86) const
{
    const int version = is86 ? 0 : 1;
    std::call_once(m_phrasesOnce[version], [&] {
        // Beside the dataset, so that a model of a test's own folder reads that folder's.
        QString path;
        if (!m_datasetPath.isEmpty()) {
            path = QFileInfo(m_datasetPath)
                       .dir()
                       .filePath(is86 ? QStringLiteral("Qelvo_phrases_86.txt")
                                      : QStringLiteral("Qelvo_phrases_98.txt"));
        }
        m_phrases[version].reset(new PhraseTable(path));
        m_phrasesRead[version] = true;
    });
    return *m_phrases[version];
}

bool KZORModel::hasPhrases(bool is86) const
{
    return m_phrasesRead[is86 ? 0 : 1];
}

void KZORModel::shuffleList(const QString &title)
{
    QHash<QString, WordList> *target = nullptr;
    if (m_defaultArray.contains(title))
        target = &m_defaultDict;
    else if (m_tagsArray.contains(title))
        target = &m_tagsDict;
    if (!target) {
        printLine(QStringLiteral("no shuffled title"));
        return;
    }
    const auto it = target->find(title);
    if (it == target->end())
        return;
    WordList &list = *it;
    QRandomGenerator *random = QRandomGenerator::system();
    for (qsizetype i = 0; i + 1 < list.size(); ++i) {
        const qsizetype j = i + qsizetype(random->bounded(quint64(list.size() - i)));
        list.swapItemsAt(i, j);
    }
}

void KZORModel::load(const QString &path, Contents contents)
{
    if (path.isEmpty()) {
        printLine(QStringLiteral("no find json file"));
        return;
    }
    if (!loadFile(path, contents)) {
        m_defaultDict.clear();
        m_tagsDict.clear();
        m_search86Dict.clear();
        m_search98Dict.clear();
        m_storage.reset();
    }
}

// Builds the lists and maps of the versions while the scanner reads the file.
struct KZORModel::Loader
{
    Loader(KZORModel &model, Storage &storage, Contents contents)
        : model(model), storage(storage), contents(contents)
    { }

    KZORModel &model;
    Storage &storage;
    const Contents contents;
    bool seen86 = false;
    bool seen98 = false;
    bool repeatedVersion = false;
    bool overlongCode = false;

    bool is86 = false;
    bool building = false; // whether the version being read is one the model holds
    WordList lists[5];
    qsizetype listSizes[5] = {};
    size_t firstRecord = 0;
    // The word the general reading gave last, and the lengths of its codes so far.
    bool pending = false;
    QStringView pendingWord;
    std::vector<qsizetype> pendingLengths;
    const QChar *nextCode = nullptr; // where the pending word's next code must start

    bool beginVersion(QStringView key)
    {
        is86 = key == u"86";
        if (!is86 && key != u"98")
            return false; // other versions are read for their shape only
        bool &seen = is86 ? seen86 : seen98;
        repeatedVersion = repeatedVersion || seen;
        seen = true;
        // A version the model does not hold is still read string by string, so that it is
        // refused for what would refuse it in a whole load.
        building = is86 ? contents.version86 : contents.version98;
        std::fill(std::begin(listSizes), std::end(listSizes), 0);
        firstRecord = storage.records.size();
        return true;
    }

    void word(QStringView word)
    {
        if (!building)
            return;
        finishWord();
        pending = true;
        pendingWord = word;
        pendingLengths.clear();
        nextCode = word.constData() + word.size();
    }

    void code(QStringView code)
    {
        if (code.size() > std::numeric_limits<quint16>::max())
            overlongCode = true;
        if (!building)
            return;
        // The scanner writes every string right behind the one before, so a word's codes are
        // found from their lengths alone.
        Q_ASSERT(pending && code.constData() == nextCode);
        nextCode = code.constData() + code.size();
        pendingLengths.push_back(code.size());
    }

    void entry(QStringView word, const unsigned char *codeLengths, int codeCount)
    {
        if (!building)
            return;
        finishWord();
        addRecord(word, codeLengths, codeCount);
    }

    void finishWord()
    {
        if (!pending)
            return;
        pending = false;
        addRecord(pendingWord, pendingLengths.data(), qsizetype(pendingLengths.size()));
    }

    // Adds the record of `word`, whose codes of the given lengths follow it in the text, and
    // counts it into the categories of those lengths.
    template <typename Length>
    void addRecord(QStringView word, const Length *lengths, qsizetype count)
    {
        quint32 packed = 0;
        bool fits = word.size() <= std::numeric_limits<quint16>::max()
            && count <= WordRecord::maxPackedCodes;
        ++listSizes[0];
        for (qsizetype i = count; i-- > 0;) {
            fits = fits && lengths[i] <= WordRecord::maxPackedCodeLength;
            packed = packed << 4 | quint32(lengths[i] & 0xF);
            if (lengths[i] < 5)
                ++listSizes[lengths[i]];
        }
        if (fits) {
            WordRecord &record = storage.records.emplace_back();
            record.m_text = word.constData();
            record.m_codeLengths = packed;
            record.m_wordSize = quint16(word.size());
            record.m_codeCount = quint8(count);
            return;
        }
        // More codes, or longer ones, than a Wubi word has: the record owns its codes.
        QStringList codes;
        const QChar *code = word.constData() + word.size();
        for (qsizetype i = 0; i < count; ++i) {
            codes.append(QString(code, lengths[i]));
            code += lengths[i];
        }
        storage.records.emplace_back(word.toString(), codes);
    }

    void endVersion()
    {
        if (!building)
            return;
        finishWord();
        // The lists are filled once the version is read, each allocated at its final size and
        // written in place. A word given twice keeps its first entry, and the later one enters
        // no list, so a list may end up shorter than counted.
        WordIndex &index = is86 ? model.m_search86Dict : model.m_search98Dict;
        index.setRecords(storage.records.data());
        // The range serves the look-ups by code, which a load of the search map alone answers
        // too.
        storage.versionBegin[is86 ? 0 : 1] = firstRecord;
        storage.versionEnd[is86 ? 0 : 1] = storage.records.size();
        if (!contents.categoryLists) {
            for (size_t i = firstRecord; i < storage.records.size(); ++i)
                index.insert(&storage.records[i]);
            return;
        }
        WordRef *next[5];
        for (int i = 0; i < 5; ++i) {
            lists[i].resize(listSizes[i]);
            next[i] = lists[i].data();
        }
        for (size_t i = firstRecord; i < storage.records.size(); ++i) {
            const WordRecord *record = &storage.records[i];
            if (!index.insert(record))
                continue;
            *next[0]++ = record;
            const int codeCount = int(record->codes().size());
            for (int c = 0; c < codeCount; ++c) {
                // Codes longer than four letters stay on the record but fit no category.
                const qsizetype length = record->codeLength(c);
                if (length < 5)
                    *next[length]++ = record;
            }
        }
        const QStringList &titles = is86 ? model.m_defaultArray : model.m_tagsArray;
        auto &dict = is86 ? model.m_defaultDict : model.m_tagsDict;
        for (int i = 0; i < 5; ++i) {
            lists[i].resize(next[i] - lists[i].constData());
            dict.insert(titles.at(i), std::exchange(lists[i], {}));
        }
    }
};

bool KZORModel::loadFile(const QString &path, Contents contents)
{
    // Copied into memory rather than mapped: a file that an upgrade rewrites in place while it
    // is mapped would end the process with SIGBUS. What stands at the path must be a regular
    // file of a size that a dataset can have.
    const kit::RegularFile::Result file = kit::RegularFile::read(path, maxDatasetSize);
    if (!file.ok()) {
        printLine(file.errorString);
        return false;
    }
    const QByteArray &bytes = file.bytes;
    std::string_view json(bytes.constData(), size_t(bytes.size()));
    // Some editors and tools open a UTF-8 file with a byte-order mark; it is no part of the JSON.
    if (json.starts_with("\xEF\xBB\xBF"))
        json.remove_prefix(3);

    auto storage = std::make_unique<Storage>();
    // Sized so that nothing moves while it fills: UTF-16 needs no more units than the UTF-8 has
    // bytes, and a word takes at least six bytes of the file. Pages that are never written cost
    // nothing.
    storage->text.resize(qsizetype(json.size()));
    storage->records.reserve(json.size() / 6);

    Loader loader(*this, *storage, contents);
    DatasetScanner scanner(json, storage->text.data());
    if (!scanner.scan(loader)) {
        // Not the dataset's shape: a full parser tells whether it is JSON at all.
        QJsonParseError error;
        QJsonDocument::fromJson(
            QByteArray::fromRawData(json.data(), qsizetype(json.size())), &error);
        printLine(error.error != QJsonParseError::NoError ? error.errorString()
                                                          : QStringLiteral("JSON is invalid"));
        return false;
    }
    if (!loader.seen86 || !loader.seen98 || loader.repeatedVersion || loader.overlongCode) {
        printLine(QStringLiteral("JSON is invalid"));
        return false;
    }
    m_storage = std::move(storage);
    return true;
}
