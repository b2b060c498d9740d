// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "strokes/StrokesCommand.h"

#include "kit/ImageOutput.h"
#include "store/KZORInterfaceStyle.h"
#include "strokes/StrokeFrame.h"
#include "strokes/StrokePack.h"
#include "strokes/StrokesUsage.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>

namespace strokes {

namespace {

constexpr int defaultSize = 160;
constexpr int gap = 8;

// What the command says, each in one place.
QString needsValue(const QString &option)
{
    return QCoreApplication::translate("strokes::StrokesCommand", "%1 后面缺少值").arg(option);
}
QString sizeRange()
{
    return QCoreApplication::translate("strokes::StrokesCommand", "--size 取 32 到 1024 像素");
}
QString unknownOption(const QString &option)
{
    return QCoreApplication::translate("strokes::StrokesCommand", "未知选项 %1").arg(option);
}
QString oneCharacter(const QString &text, qsizetype count)
{
    return QCoreApplication::translate("strokes::StrokesCommand", "一次写一个字，“%1”有 %2 个字")
        .arg(text)
        .arg(count);
}
QString extraArgument(const QString &argument)
{
    return QCoreApplication::translate("strokes::StrokesCommand", "一次写一个字，多出了“%1”")
        .arg(argument);
}
QString noOutput()
{
    return QCoreApplication::translate("strokes::StrokesCommand", "缺少 -o：要把图片写到哪个文件");
}
QString noCharacter()
{
    return QCoreApplication::translate("strokes::StrokesCommand", "缺少要写的字");
}
QString noStrokeData(const QString &character)
{
    return QCoreApplication::translate("strokes::StrokesCommand", "没有“%1”的笔顺数据")
        .arg(character);
}

void write(QIODevice *device, const QByteArray &text)
{
    if (device)
        device->write(text);
}

// A message of the command, on its own line after the command's name.
void say(QIODevice *device, const QString &message)
{
    write(device, QStringLiteral("qelvo strokes: %1\n").arg(message).toUtf8());
}

// A usage fault: what is wrong, then the usage line.
int usageFault(QIODevice *error, const QString &message)
{
    say(error, message);
    write(error, usageLine());
    return 2;
}

// The characters of `text` as a reader counts them (grapheme clusters): a character with a
// variation selector is one.
qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// The frames of a worksheet: a border around each, and the stroke each one adds marked.
void paintFrame(QPainter &painter, const StrokeDrawing &drawing, const QRectF &box, int step,
    const FrameColors &colors, const QColor &border, const QColor &newest)
{
    drawing.paint(painter, box, step + 1, 0, colors);
    drawing.paintStroke(painter, box, step, newest);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.restore();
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
            write(output, helpText());
            return 0;
        }
        if (argument == u"-o" || argument == u"--output" || argument == u"--size") {
            if (i + 1 >= arguments.size())
                return usageFault(error, needsValue(argument));
            const QString &value = arguments[++i];
            if (argument == u"--size") {
                bool ok = false;
                size = value.toInt(&ok);
                if (!ok || size < 32 || size > 1024)
                    return usageFault(error, sizeRange());
            } else {
                file = value;
            }
        } else if (argument == u"--dark") {
            dark = true;
        } else if (argument.startsWith(u'-') && argument.size() > 1) {
            return usageFault(error, unknownOption(argument));
        } else if (haveWord) {
            return usageFault(error, extraArgument(argument));
        } else {
            word = argument;
            haveWord = true;
        }
    }
    if (!haveWord || word.isEmpty())
        return usageFault(error, noCharacter());
    if (const qsizetype count = characterCount(word); count > 1)
        return usageFault(error, oneCharacter(word, count));
    if (file.isEmpty())
        return usageFault(error, noOutput());

    // Refused before anything is drawn; a format the name asks for that cannot be written is a
    // usage fault.
    const kit::ImageOutput destination(file);
    if (const kit::ImageOutput::Result checked = destination.check(); !checked.ok()) {
        say(error, checked.errorString);
        return checked.status == kit::ImageOutput::Status::UnknownFormat ? 2 : 1;
    }

    const std::optional<StrokeGlyph> glyph = pack.glyph(word);
    if (!glyph) {
        say(error, noStrokeData(word));
        return 1;
    }
    const StrokeDrawing drawing(*glyph);
    const int count = drawing.strokeCount();
    const FrameColors colors = FrameColors::forPalette(
        dark ? KZORInterfaceStyle::darkPalette() : KZORInterfaceStyle::lightPalette());

    // The stroke each frame adds is blue, apart from the theme colour of the radical; the
    // border is the colour of the guides, drawn solid.
    const QColor newest = dark ? QColor(0x5a, 0xa0, 0xff) : QColor(0x1e, 0x6f, 0xd9);
    QColor border = colors.grid;
    border.setAlphaF(dark ? 0.5F : 0.4F);

    QImage picture(gap + count * (size + gap), size + 2 * gap, QImage::Format_RGB32);
    picture.fill(colors.background);
    {
        QPainter painter(&picture);
        for (int step = 0; step < count; ++step) {
            const QRectF box(gap + step * (size + gap), gap, size, size);
            paintFrame(painter, drawing, box, step, colors, border, newest);
        }
    }

    if (const kit::ImageOutput::Result written = destination.write(picture); !written.ok()) {
        say(error, written.errorString);
        return 1;
    }
    return 0;
}

} // namespace strokes
