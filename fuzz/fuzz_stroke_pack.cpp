// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The strokes file on arbitrary bytes, read as the stroke order panel and `qelvo strokes` read
// it: the pack's index, then the glyphs it holds decoded. The same bytes are also taken as one
// character's data, decoded on their own and through a pack built around them, which must
// agree; a glyph that decodes has a middle line for each stroke and radical strokes among its
// strokes, and encodes back to data that decodes to the same glyph.
#include "FuzzSupport.h"

#include "strokes/StrokePack.h"

#include <QtEndian>

namespace {

bool same(const strokes::StrokeGlyph &a, const strokes::StrokeGlyph &b)
{
    return a.strokes == b.strokes && a.medians == b.medians && a.radicalStrokes == b.radicalStrokes;
}

void checkGlyph(const strokes::StrokeGlyph &glyph)
{
    FUZZ_CHECK(glyph.strokeCount() > 0);
    FUZZ_CHECK(glyph.medians.size() == glyph.strokes.size());
    for (const int stroke : glyph.radicalStrokes)
        FUZZ_CHECK(stroke >= 0 && stroke < glyph.strokeCount());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);

    // The bytes as a whole pack: a refused one is empty and says why.
    QString error;
    const strokes::StrokePack pack = strokes::StrokePack::fromBytes(input, &error);
    FUZZ_CHECK(error.isEmpty() || pack.isEmpty());
    // The characters its index may hold: every four bytes of the input read as a code point.
    for (qsizetype at = 0; at + 4 <= input.size() && at < 4 * 64; at += 4) {
        const char32_t point = qFromLittleEndian<quint32>(input.constData() + at);
        if (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            continue;
        const QString word = QString::fromUcs4(&point, 1);
        const std::optional<strokes::StrokeGlyph> glyph = pack.glyph(word);
        FUZZ_CHECK(!glyph || pack.contains(word));
        if (glyph)
            checkGlyph(*glyph);
    }

    // The bytes as one character's data.
    QString why;
    const std::optional<strokes::StrokeGlyph> alone = strokes::StrokePack::decodeGlyph(input, &why);
    FUZZ_CHECK(alone || !why.isEmpty());
    const strokes::StrokePack single = strokes::StrokePack::fromBytes(
        strokes::StrokePack::build(QStringLiteral("fuzz"), { { U'\u53e3', input } }), nullptr);
    FUZZ_CHECK(single.size() == 1);
    const std::optional<strokes::StrokeGlyph> packed = single.glyph(u"\u53e3");
    FUZZ_CHECK(alone.has_value() == packed.has_value());
    if (!alone)
        return 0;
    checkGlyph(*alone);
    FUZZ_CHECK(same(*alone, *packed));
    QString encodeError;
    const QByteArray again = strokes::StrokePack::encodeGlyph(*alone, &encodeError);
    FUZZ_CHECK(!again.isEmpty());
    const std::optional<strokes::StrokeGlyph> back
        = strokes::StrokePack::decodeGlyph(again, nullptr);
    FUZZ_CHECK(back && same(*back, *alone));
    return 0;
}
