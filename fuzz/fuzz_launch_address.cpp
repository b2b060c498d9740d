// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The addresses a start is asked to open, on arbitrary text. Whatever the text, reading it
// returns; only a qelvo address names a screen; a word named is within the bound; and the
// address made back from that word names the same word.
#include "FuzzSupport.h"

#include "app/LaunchAddress.h"

#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString argument = QString::fromUtf8(fuzz::bytesOf(data, size));
    const LaunchAddress address = LaunchAddress::parse(argument);
    switch (address.kind) {
    case LaunchAddress::Kind::None:
    case LaunchAddress::Kind::QuickAction:
        FUZZ_CHECK(address.word.isEmpty());
        break;
    case LaunchAddress::Kind::Search:
        FUZZ_CHECK(address.word.isEmpty());
        FUZZ_CHECK(argument.startsWith(QLatin1String("qelvo:"), Qt::CaseInsensitive));
        break;
    case LaunchAddress::Kind::Word: {
        FUZZ_CHECK(argument.startsWith(QLatin1String("qelvo:"), Qt::CaseInsensitive));
        FUZZ_CHECK(!address.word.isEmpty());
        FUZZ_CHECK(address.word.size() <= LaunchAddress::longestWord);
        const QString again = QStringLiteral("qelvo://word/")
            + QString::fromLatin1(QUrl::toPercentEncoding(address.word));
        const LaunchAddress reread = LaunchAddress::parse(again);
        // A word that itself holds a launcher action's name reads as that action; and Qt's
        // decoding of an escaped noncharacter gives the replacement character instead.
        bool nonCharacter = false;
        for (const char32_t c : address.word.toUcs4())
            nonCharacter = nonCharacter || QChar::isNonCharacter(c);
        if (reread.kind != LaunchAddress::Kind::QuickAction && !nonCharacter) {
            FUZZ_CHECK(reread.kind == LaunchAddress::Kind::Word);
            FUZZ_CHECK(reread.word == address.word);
        }
        break;
    }
    }
    return 0;
}
