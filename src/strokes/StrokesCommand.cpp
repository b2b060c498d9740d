// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "strokes/StrokesCommand.h"

#include "kit/ImageOutput.h"
#include "store/KZORInterfaceStyle.h"
#include "strokes/StrokeFrame.h"
#include "strokes/StrokePack.h"

#include <QIODevice>
#include <QImage>
#include <QPainter>

namespace strokes {

namespace {

constexpr int defaultSize = 160;
constexpr int gap = 8;

const char usage[] = "usage: qelvo strokes CHARACTER -o FILE.png [--size PIXELS] [--dark]\n";

void write(QIODevice *device, const QString &text)
{
    if (device)
        device->write(text.toUtf8());
}

} // namespace

int runStrokesCommand(const QStringList &arguments, QIODevice *output, QIODevice *error)
{
    return runStrokesCommand(arguments, StrokePack::shared(), output, error);
}

int runStrokesCommand(
    const QStringList &arguments, const StrokePack &pack, QIODevice *output, QIODevice *error)
{
    QString word;
    QString file;
    int size = defaultSize;
    bool dark = false;
    bool haveWord = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"-h" || argument == u"--help") {
            write(output,
                QString::fromLatin1(usage)
                    + QStringLiteral(
                        "Writes every step of the character's stroke order as one "
                        "strip of frames. The name's suffix picks the format\n"
                        "(.png, .jpg, ...); - writes a PNG to the standard output.\n"));
            return 0;
        }
        if (argument == u"-o" || argument == u"--output" || argument == u"--size") {
            if (i + 1 >= arguments.size()) {
                write(error, argument + QStringLiteral(" needs a value\n") + QLatin1String(usage));
                return 2;
            }
            const QString &value = arguments[++i];
            if (argument == u"--size") {
                bool ok = false;
                size = value.toInt(&ok);
                if (!ok || size < 32 || size > 1024) {
                    write(error, QStringLiteral("--size takes 32 to 1024 pixels\n"));
                    return 2;
                }
            } else {
                file = value;
            }
        } else if (argument == u"--dark") {
            dark = true;
        } else if (argument.startsWith(u'-') && argument.size() > 1) {
            write(
                error, QStringLiteral("unknown option ") + argument + u'\n' + QLatin1String(usage));
            return 2;
        } else if (haveWord) {
            write(error, QStringLiteral("one character at a time\n") + QLatin1String(usage));
            return 2;
        } else {
            word = argument;
            haveWord = true;
        }
    }
    if (!haveWord || file.isEmpty()) {
        write(error, QLatin1String(usage));
        return 2;
    }

    // Refused before anything is drawn; a format the name asks for that cannot be written is a
    // usage fault.
    const kit::ImageOutput destination(file);
    if (const kit::ImageOutput::Result checked = destination.check(); !checked.ok()) {
        write(error, QStringLiteral("qelvo strokes: ") + checked.errorString + u'\n');
        return checked.status == kit::ImageOutput::Status::UnknownFormat ? 2 : 1;
    }

    const std::optional<StrokeGlyph> glyph = pack.glyph(word);
    if (!glyph) {
        write(error, QStringLiteral("no stroke data for \"%1\"\n").arg(word));
        return 1;
    }
    const StrokeDrawing drawing(*glyph);
    const int count = drawing.strokeCount();
    const FrameColors colors = FrameColors::forPalette(
        dark ? KZORInterfaceStyle::darkPalette() : KZORInterfaceStyle::lightPalette());

    QImage picture(gap + count * (size + gap), size + 2 * gap, QImage::Format_RGB32);
    picture.fill(colors.background);
    {
        QPainter painter(&picture);
        for (int step = 0; step < count; ++step) {
            const QRectF box(gap + step * (size + gap), gap, size, size);
            drawing.paint(painter, box, step + 1, 0, colors);
        }
    }

    if (const kit::ImageOutput::Result written = destination.write(picture); !written.ok()) {
        write(error, QStringLiteral("qelvo strokes: ") + written.errorString + u'\n');
        return 1;
    }
    return 0;
}

} // namespace strokes
