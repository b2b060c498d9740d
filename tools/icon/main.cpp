// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// Writes the application icon for the desktop's icon theme: PNG pictures at the usual sizes
// and one scalable SVG, all from the same outline: an orange rounded square with a white 五.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cstdio>

namespace {

// Draws the icon as geometry in a square of 512 units. main takes the outline from glyph() once
// and hands it to picture(), which scales and paints it for each PNG, and to writeSvg(), which
// turns it into path data through svgPath(). Both repeat the same gradient and corner radius, so a
// change to the look must be made in both. The first failure ends the run with 1 and leaves the
// pictures already written in place.
constexpr qreal side = 512;
const QColor orange = QColor::fromRgbF(0.979f, 0.322f, 0.0f);

// The white character, as an outline in a square of `side`.
QPainterPath glyph()
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(int(side * 0.62));
    QPainterPath path;
    path.addText(0, 0, font, QStringLiteral("五"));
    const QRectF box = path.boundingRect();
    // addText puts the baseline at the origin, so the outline is moved by the middle of its own
    // box: to 256 across and 245.76 down, slightly above the centre of the square.
    path.translate(side / 2 - box.center().x(), side * 0.48 - box.center().y());
    return path;
}

QString svgPath(const QPainterPath &path)
{
    QString d;
    QTextStream out(&d);
    out.setRealNumberPrecision(5);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out << 'M' << e.x << ' ' << e.y;
            break;
        case QPainterPath::LineToElement:
            out << 'L' << e.x << ' ' << e.y;
            break;
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            out << 'C' << e.x << ' ' << e.y << ' ' << c2.x << ' ' << c2.y << ' ' << end.x << ' '
                << end.y;
            // A cubic curve takes three elements, two control points and the end point, all
            // written above. A curve at index 4 uses 5 and 6 as well, and the loop's own step goes
            // on to 7.
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    out.flush();
    return d;
}

bool writeSvg(const QString &fileName, const QPainterPath &character)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    const QColor top = orange.lighter(115);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" "
           "viewBox=\"0 0 512 512\">\n"
        << "<defs><linearGradient id=\"fill\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
        << "<stop offset=\"0\" stop-color=\"" << top.name() << "\"/>"
        << "<stop offset=\"1\" stop-color=\"" << orange.name() << "\"/>"
        << "</linearGradient></defs>\n"
        << "<rect width=\"512\" height=\"512\" rx=\"" << side * 0.22 << "\" fill=\"url(#fill)\"/>\n"
        << "<path fill=\"#ffffff\" fill-rule=\"nonzero\" d=\"" << svgPath(character) << "\"/>\n"
        << "</svg>\n";
    // Pushes the remaining text to the file, so that the error check below covers it too.
    out.flush();
    return file.error() == QFile::NoError;
}

QImage picture(int pixels, const QPainterPath &character)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the corners outside the rounded square are not
    // painted, so they must be cleared first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on shapes and gradient are in units of `side`. For 16 pixels the factor is 16 /
    // 512 = 0.03125, a real division because `side` is a qreal.
    p.scale(pixels / side, pixels / side);
    QLinearGradient fill(0, 0, 0, side);
    fill.setColorAt(0, orange.lighter(115));
    fill.setColorAt(1, orange);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, side, side), side * 0.22, side * 0.22);
    p.fillPath(shape, fill);
    p.fillPath(character, Qt::white);
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must be set before the application object is created, which picks the platform plugin; with
    // it the tool needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || args.at(1) != QStringLiteral("--output")) {
        std::fputs("usage: qelvo_icon_gen --output FOLDER\n", stderr);
        return 2;
    }
    const QDir root(args.at(2));
    const QString name = QStringLiteral("app.qelvo.Qelvo");
    const QPainterPath character = glyph();
    for (int pixels : { 16, 22, 24, 32, 48, 64, 128, 256, 512 }) {
        // arg() replaces both places of %1, giving hicolor/48x48/apps for 48.
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(pixels);
        if (!root.mkpath(folder)
            || !picture(pixels, character)
                    .save(
                        root.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png")))) {
            std::fprintf(stderr, "cannot write the %d pixel icon\n", pixels);
            return 1;
        }
    }
    if (!root.mkpath(QStringLiteral("hicolor/scalable/apps"))
        || !writeSvg(
            root.filePath(QStringLiteral("hicolor/scalable/apps/") + name + QStringLiteral(".svg")),
            character)) {
        std::fputs("cannot write the scalable icon\n", stderr);
        return 1;
    }
    return 0;
}
