// Qelvo: learn and look up Wubi codes.
#include "model/KZORModel.h"

#include "kit/Bundle.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <simdjson.h>

#include <cstdio>
#include <deque>
#include <vector>

namespace {

// Every message of the load is one line on standard output, where a user starting the program
// from a terminal sees it.
void printLine(const QString &line)
{
    const QByteArray utf8 = line.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QStringList titles(QStringView version)
{
    const QString v = version.toString();
    return {v + QStringLiteral("版"), v + QStringLiteral("一级简码"), v + QStringLiteral("二级简码"),
            v + QStringLiteral("三级编码"), v + QStringLiteral("四级编码")};
}

class ShapeError
{
};

} // namespace

// The records of both versions point into this storage: all text of the file decoded once into
// one UTF-16 buffer, the codes as raw views into it, and one record per word and version.
struct KZORModel::Storage
{
    QString text;
    std::vector<QString> codes;
    std::deque<WordRecord> records;
};

KZORModel &KZORModel::shared()
{
    static KZORModel model; // created once, thread-safely, and never released
    return model;
}

KZORModel::KZORModel() : m_defaultArray(titles(u"86")), m_tagsArray(titles(u"98"))
{
    load();
}

KZORModel::~KZORModel() = default;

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

void KZORModel::load()
{
    const QString path = kit::Bundle::pathForResource(QStringLiteral("Qelvo_code"), QStringLiteral("json"));
    if (path.isEmpty()) {
        printLine(QStringLiteral("no find json file"));
        return;
    }
    if (!loadFile(path)) {
        m_defaultDict.clear();
        m_tagsDict.clear();
        m_search86Dict.clear();
        m_search98Dict.clear();
        m_storage.reset();
    }
}

bool KZORModel::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        printLine(file.errorString());
        return false;
    }
    // simdjson wants a little readable padding behind the text.
    const qint64 size = file.size();
    simdjson::padded_string json(size_t(qMax<qint64>(size, 0)));
    if (file.read(json.data(), size) != size) {
        printLine(file.errorString());
        return false;
    }

    auto storage = std::make_unique<Storage>();
    // UTF-16 never needs more units than the UTF-8 text has bytes, so the buffer is never
    // reallocated and raw views into it stay valid.
    storage->text.resize(qsizetype(json.size()));
    QChar *const textBegin = storage->text.data();
    QChar *textEnd = textBegin;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const auto decode = [&](std::string_view utf8) {
        QChar *start = textEnd;
        textEnd = decoder.appendToBuffer(textEnd, QByteArrayView(utf8.data(), qsizetype(utf8.size())));
        return QString::fromRawData(start, textEnd - start);
    };

    struct Pending
    {
        WordRecord *record;
        size_t firstCode;
        size_t codeCount;
    };
    std::vector<Pending> pending;

    // The DOM parser picks the fastest kernel for this processor at run time and rejects a
    // document that is not JSON before anything is indexed.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (const auto error = parser.parse(json).get(root)) {
        printLine(QString::fromUtf8(simdjson::error_message(error)));
        return false;
    }
    try {
        bool seen86 = false;
        bool seen98 = false;
        // Each object and array is bound to a name before it is walked: the results simdjson
        // returns are temporaries that a range-for would not keep alive.
        const simdjson::dom::object versions = root.get_object().value();
        for (const auto versionField : versions) {
            const bool is86 = versionField.key == "86";
            const bool is98 = versionField.key == "98";
            const simdjson::dom::object words = versionField.value.get_object().value();
            if (!is86 && !is98) {
                // Other versions must have the same shape; they are checked and skipped.
                for (const auto wordField : words) {
                    const simdjson::dom::array codes = wordField.value.get_array().value();
                    for (const auto code : codes)
                        (void)code.get_string().value();
                }
                continue;
            }
            // A version given twice has no one meaning.
            if ((is86 && seen86) || (is98 && seen98))
                throw ShapeError();
            (is86 ? seen86 : seen98) = true;

            const QStringList &titleList = is86 ? m_defaultArray : m_tagsArray;
            auto &searchMap = is86 ? m_search86Dict : m_search98Dict;
            const qsizetype wordCount = qsizetype(words.size());
            searchMap.reserve(wordCount);
            WordList lists[5];
            lists[0].reserve(wordCount);
            for (const auto wordField : words) {
                const QString word = decode(wordField.key);
                const size_t firstCode = storage->codes.size();
                const simdjson::dom::array codes = wordField.value.get_array().value();
                for (const auto codeValue : codes)
                    storage->codes.push_back(decode(codeValue.get_string().value()));
                if (searchMap.contains(word))
                    continue; // a repeated key keeps its first entry
                WordRecord *record = &storage->records.emplace_back(WordRecord(word, std::span<const QString>()));
                pending.push_back({record, firstCode, storage->codes.size() - firstCode});
                lists[0].append(record);
                searchMap.insert(record->word(), record);
                for (size_t i = firstCode; i < storage->codes.size(); ++i) {
                    // Codes longer than four letters stay on the record but fit no category.
                    const qsizetype level = storage->codes[i].size();
                    if (level < 5)
                        lists[level].append(record);
                }
            }
            auto &dict = is86 ? m_defaultDict : m_tagsDict;
            for (int i = 0; i < 5; ++i)
                dict.insert(titleList.at(i), std::move(lists[i]));
        }
        if (!seen86 || !seen98)
            throw ShapeError();
    } catch (const ShapeError &) {
        printLine(QStringLiteral("JSON is invalid"));
        return false;
    } catch (const simdjson::simdjson_error &) {
        // Only a value of an unexpected type can fail once the document has parsed.
        printLine(QStringLiteral("JSON is invalid"));
        return false;
    }

    // The code list is complete now, so the records can point into it.
    for (const Pending &p : pending)
        p.record->m_codes = std::span<const QString>(storage->codes.data() + p.firstCode, p.codeCount);
    m_storage = std::move(storage);
    return true;
}
