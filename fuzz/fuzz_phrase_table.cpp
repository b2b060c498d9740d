// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// A version's phrase file on arbitrary bytes, read as the model reads it on first use, and
// asked for the code and the text of each line. What comes back holds: every phrase has one
// code of one to four letters a to y, in lower case, the one asked for; a text found is the
// text asked for; the phrases of a code run from the highest weight down.
#include "FuzzSupport.h"

#include "model/CodeIndex.h"
#include "model/PhraseTable.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    const QString path = fuzz::workFolder() + QStringLiteral("/Qelvo_phrases_86.txt");
    fuzz::writeFile(path, input);
    const PhraseTable table(path);

    const QList<QByteArray> lines = input.split('\n');
    for (qsizetype i = 0; i < lines.size() && i < 256; ++i) {
        const QList<QByteArray> columns = lines.at(i).split('\t');
        const QString text = QString::fromUtf8(columns.value(0));
        const QString code = QString::fromUtf8(columns.value(1));
        const WordList withCode = table.withCode(code);
        for (qsizetype r = 0; r < withCode.size(); ++r) {
            const WordRef phrase = withCode.at(r);
            FUZZ_CHECK(phrase->codes().size() == 1);
            FUZZ_CHECK(phrase->codes().front() == code.toLower());
            FUZZ_CHECK(phrase->wordView().size() >= 2);
            if (r > 0)
                FUZZ_CHECK(table.weight(withCode.at(r - 1)) >= table.weight(phrase));
        }
        if (!CodeIndex::isCode(code))
            FUZZ_CHECK(withCode.isEmpty());
        for (WordRef phrase : table.find(text)) {
            FUZZ_CHECK(phrase->wordView() == text);
            FUZZ_CHECK(CodeIndex::isCode(phrase->codes().front()));
        }
    }
    const WordList all = table.byWeight();
    FUZZ_CHECK(all.size() == table.size());
    return 0;
}
