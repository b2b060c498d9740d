// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The messages a later start hands to the running one, on arbitrary bytes as they arrive on the
// socket. A message taken whole is exactly the encoding of the arguments it gave, within the
// limits; every part of it that came first reads as incomplete, never as another message; and
// the input cut into arguments survives encoding and decoding.
#include "FuzzSupport.h"

#include "app/SingleInstance.h"

#include <QStringDecoder>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    QStringList arguments { QStringLiteral("untouched") };
    const SingleInstance::Decoded decoded = SingleInstance::decode(input, &arguments);
    if (decoded == SingleInstance::Decoded::Whole) {
        FUZZ_CHECK(arguments.size() <= SingleInstance::maximumArguments);
        FUZZ_CHECK(SingleInstance::encode(arguments) == input);
        // What arrives in pieces is never taken before its last byte.
        for (qsizetype cut = 0; cut < input.size(); ++cut)
            FUZZ_CHECK(SingleInstance::decode(input.left(cut), nullptr)
                == SingleInstance::Decoded::Incomplete);
    } else {
        FUZZ_CHECK(arguments == QStringList { QStringLiteral("untouched") });
    }
    if (decoded == SingleInstance::Decoded::Malformed) {
        // Nothing more that arrives can make a broken start whole.
        FUZZ_CHECK(SingleInstance::decode(input + QByteArray(8, '\0'), nullptr)
            == SingleInstance::Decoded::Malformed);
    }

    // The input as arguments of a start: cut at zero bytes, read as UTF-8.
    QStringList sent;
    for (const QByteArray &part : input.split('\0'))
        sent.append(QString::fromUtf8(part));
    sent = sent.mid(0, SingleInstance::maximumArguments);
    const QByteArray message = SingleInstance::encode(sent);
    if (message.size() - 8 <= SingleInstance::maximumPayload) {
        QStringList received;
        FUZZ_CHECK(SingleInstance::decode(message, &received) == SingleInstance::Decoded::Whole);
        FUZZ_CHECK(received == sent);
    }
    return 0;
}
