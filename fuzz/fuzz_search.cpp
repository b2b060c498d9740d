// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// Search matching on arbitrary text (UTF-8, or raw UTF-16 with lone surrogates and all): one
// row per user-perceived character in single-character mode, as ICU splits the text, the rows
// spelling the text again; one row holding the text as typed in phrase mode, with a phrase code
// of at most four letters.
#include "FuzzSupport.h"

#include "model/KZORModel.h"
#include "search/KZORSearchMatcher.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    fuzz::useSmallDataset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const QByteArray rest = fuzz::bytesOf(data + 1, size - 1);
    const QString text = (flags & 4)
        ? QString(reinterpret_cast<const QChar *>(rest.constData()), rest.size() / 2)
        : QString::fromUtf8(rest);
    const bool is86 = !(flags & 2);
    const KZORModel &model = KZORModel::shared();

    KZORSearchMatcher matcher(model);
    matcher.setIs86Word(is86);
    matcher.setSingleWord(!(flags & 1));
    matcher.refreshSearch(text);
    const QList<WordRecord> rows = matcher.searchArray();

    QList<WordRecord> streamed;
    matcher.matchRows(text, [&](const WordRecord &row) { streamed.append(row); });
    FUZZ_CHECK(streamed == rows);

    if (matcher.isSingleWord()) {
        QStringList words;
        for (const WordRecord &row : rows) {
            words.append(row.word());
            const WordRef known = model.record(row.wordView(), is86);
            FUZZ_CHECK(known ? row == *known : !row.hasCodes());
        }
        fuzz::checkOneRowPerCharacter(words, text);
        return 0;
    }

    if (text.isEmpty()) {
        FUZZ_CHECK(rows.isEmpty());
        return 0;
    }
    FUZZ_CHECK(rows.size() == 1);
    const WordRecord &row = rows.front();
    FUZZ_CHECK(row.word() == text);
    if (fuzz::characterCount(text) == 1) {
        const WordRef known = model.record(text, is86);
        FUZZ_CHECK(known ? row == *known : !row.hasCodes());
    } else {
        const QStringList codes = row.codeList();
        FUZZ_CHECK(codes.size() == 1);
        // Every code of the small dataset has a letter at least, so a phrase code has two.
        FUZZ_CHECK(codes.front().size() >= 2 && codes.front().size() <= 4);
    }
    return 0;
}
