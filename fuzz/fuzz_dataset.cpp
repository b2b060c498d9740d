// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The dataset loader on arbitrary bytes, checked against Qt's own JSON parser: whatever the
// loader accepts, QJsonDocument reads as the same words with the same codes. Whatever Qt reads
// in the dataset's shape is then written in the generator's format, and the loader must read
// that back word for word, in the file's order.
#include "FuzzSupport.h"

#include "DatasetBuilder.h"
#include "model/KZORModel.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString datasetPath()
{
    return fuzz::workFolder() + QStringLiteral("/bundle/Qelvo_code.json");
}

/** The words of one version as Qt reads them, or nothing when a value has another shape. */
std::optional<QList<dataset::Word>> wordsOf(const QJsonValue &version)
{
    if (!version.isObject())
        return std::nullopt;
    QList<dataset::Word> words;
    const QJsonObject object = version.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isArray())
            return std::nullopt;
        dataset::Word word { it.key(), {} };
        for (const QJsonValue code : it.value().toArray()) {
            if (!code.isString())
                return std::nullopt;
            word.codes.append(code.toString());
        }
        words.append(word);
    }
    return words;
}

bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

/**
 * The model holds exactly `words` for one version: in its map, and in its whole-version list,
 * where an empty code counts as a code of that list and adds its word once more. With
 * `checkOrder` the list follows the order of `words`.
 */
void checkVersion(const KZORModel &model, bool is86, const QList<dataset::Word> &words,
    bool checkOrder, const QByteArray &file = {})
{
    FUZZ_CHECK(model.searchDict(is86).size() == words.size());
    const QString wholeTitle = (is86 ? model.defaultArray() : model.tagsArray()).front();
    const WordList all = model.categoryList(wholeTitle);
    QStringList expected;
    for (const dataset::Word &word : words) {
        const WordRef record = model.record(word.text, is86);
        FUZZ_CHECK(record != nullptr);
        FUZZ_CHECK(record->word() == word.text);
        if (record->codeList() != word.codes) {
            // A word given twice keeps its first entry in the loader and its last in Qt's
            // parser; only that may differ. Without escapes the word is seen twice in the file.
            FUZZ_CHECK(!checkOrder);
            const QByteArray key = '"' + word.text.toUtf8() + "\":";
            FUZZ_CHECK(file.count(key) >= 2);
            return;
        }
        expected.append(word.text);
        for (const QString &code : word.codes) {
            if (code.isEmpty())
                expected.append(word.text);
        }
    }
    FUZZ_CHECK(all.size() == expected.size());
    QStringList listed;
    for (const WordRef record : all)
        listed.append(record->word());
    if (!checkOrder) {
        listed.sort();
        expected.sort();
    }
    FUZZ_CHECK(listed == expected);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    QDir().mkpath(fuzz::workFolder() + QStringLiteral("/bundle"));
    qputenv("QELVO_BUNDLE_DIR", QFile::encodeName(fuzz::workFolder() + QStringLiteral("/bundle")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::writeFile(datasetPath(), bytes);
    const KZORModel model;
    for (const QString &title : model.defaultArray() + model.tagsArray())
        FUZZ_CHECK(model.isLoaded() || model.categoryList(title).isEmpty());

    // The loader skips a byte-order mark; Qt's parser does not know one.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.mid(3);
    // Qt's parser drops a U+FEFF that opens a string, which the loader keeps; it reads the
    // same text with that character escaped.
    bytes.replace("\xEF\xBB\xBF", "\\ufeff");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    std::optional<QList<dataset::Word>> words86;
    std::optional<QList<dataset::Word>> words98;
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonObject top = document.object();
        bool shaped = top.contains(QStringLiteral("86")) && top.contains(QStringLiteral("98"));
        for (auto it = top.begin(); shaped && it != top.end(); ++it)
            shaped = wordsOf(it.value()).has_value();
        if (shaped) {
            words86 = wordsOf(top.value(QStringLiteral("86")));
            words98 = wordsOf(top.value(QStringLiteral("98")));
        }
    }

    if (model.isLoaded()) {
        // Qt must read it too, with the same words and codes; the order of a parsed object is
        // Qt's, not the file's, so only the content is compared.
        FUZZ_CHECK(words86 && words98);
        checkVersion(model, true, *words86, false, bytes);
        checkVersion(model, false, *words98, false, bytes);
    }
    if (!words86 || !words98)
        return 0;

    // What the generator writes from these words must load as exactly these words.
    const auto fits = [](const QList<dataset::Word> &words) {
        return std::all_of(words.begin(), words.end(), [](const dataset::Word &word) {
            return !hasLoneSurrogate(word.text)
                && std::all_of(word.codes.begin(), word.codes.end(),
                    [](const QString &code) { return !hasLoneSurrogate(code); });
        });
    };
    if (!fits(*words86) || !fits(*words98))
        return 0;
    fuzz::writeFile(datasetPath(), dataset::datasetJson(*words86, *words98));
    const KZORModel written;
    FUZZ_CHECK(written.isLoaded());
    checkVersion(written, true, *words86, true);
    checkVersion(written, false, *words98, true);
    return 0;
}
