// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The facts file beside the dataset on arbitrary bytes, read as the word detail reads it, and
// asked for the character at the start of each line (and for words of two characters). What
// comes back is in range: a level of 0 to 3, a stroke count of at least 0, readings without
// spaces, simplified and traditional forms of one character each; a word that is not one
// character has no facts.
#include "FuzzSupport.h"

#include "detail/KZORCharacterFacts.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    const QString path = fuzz::workFolder() + QStringLiteral("/Qelvo_facts.txt");
    fuzz::writeFile(path, input);
    const KZORCharacterFactsTable table(path);

    const QList<QByteArray> lines = input.split('\n');
    for (qsizetype i = 0; i < lines.size() && i < 256; ++i) {
        const QString first = QString::fromUtf8(lines.at(i).left(lines.at(i).indexOf('\t')));
        for (const QString &word : { first, QString(first + first), first.left(1) }) {
            const std::optional<KZORCharacterFacts> facts = table.facts(word);
            if (!facts)
                continue;
            FUZZ_CHECK(word.toUcs4().size() == 1);
            FUZZ_CHECK(facts->level >= 0 && facts->level <= 3);
            FUZZ_CHECK(facts->strokes >= 0);
            for (const QString &reading : facts->readings)
                FUZZ_CHECK(!reading.isEmpty() && !reading.contains(u' '));
            for (const QStringList *forms : { &facts->simplified, &facts->traditional }) {
                for (const QString &form : *forms)
                    FUZZ_CHECK(form.toUcs4().size() == 1);
            }
        }
    }
    return 0;
}
