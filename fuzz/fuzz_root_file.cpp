// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The root drill's file on arbitrary bytes, read as the drill reads it, with the decks made
// from it. What comes back holds: each root has a key from a to y and a name, each card is one
// code point that finds its root again and no other root of the version has, and each key's
// card gives back its key.
#include "FuzzSupport.h"

#include "model/KZORModel.h"
#include "practice/Deck.h"
#include "split/RootFile.h"

#include <QSet>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    const QString path = fuzz::workFolder() + QStringLiteral("/Qelvo_roots.txt");
    fuzz::writeFile(path, input);
    QString error;
    const split::RootFile file(path, &error);
    FUZZ_CHECK(file.isEmpty() != error.isEmpty());

    // The root decks do not read the model; the character decks of an empty one are empty.
    static const KZORModel model(KZORModel::Contents { false, false, false });
    for (const bool is86 : { true, false }) {
        QSet<QString> cards;
        for (const split::KeyRoot &root : file.roots(is86)) {
            FUZZ_CHECK(root.key >= u'a' && root.key <= u'y');
            FUZZ_CHECK(!root.root.isEmpty());
            FUZZ_CHECK(root.card.toUcs4().size() == 1);
            FUZZ_CHECK(!cards.contains(root.card));
            cards.insert(root.card);
            const split::KeyRoot *found = file.rootOfCard(root.card, is86);
            FUZZ_CHECK(found && found->root == root.root && found->key == root.key);
        }
        for (const QChar key : file.keys(is86))
            FUZZ_CHECK(split::RootFile::keyOfCard(split::RootFile::cardOfKey(key)) == key);
        for (const practice::Deck &deck : practice::decks(model, is86, {}, file)) {
            if (deck.id == u"roots")
                FUZZ_CHECK(deck.characters.size() == file.roots(is86).size());
            if (deck.id == u"keyroots")
                FUZZ_CHECK(deck.characters.size() == file.keys(is86).size());
        }
    }
    return 0;
}
