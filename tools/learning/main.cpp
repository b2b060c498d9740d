// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// Draws the learning diagrams: the five regions of the keyboard and the three character shapes.
//   qelvo_learning_diagrams --regions regions.png --shapes shapes.png
#include <QCommandLineParser>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <array>
#include <cstdio>

namespace {

// Device pixels per logical unit. Layout numbers in the drawing functions are logical; canvas()
// applies the factor once.
constexpr int scale = 2;

const QColor ink(40, 40, 40);
const QColor theme(250, 82, 0);

// The strokes of the five regions, each with its colour.
struct Region
{
    const char *stroke;
    QColor colour;
};
// The index is the region number minus one, and regionOf() and the legend keys in drawRegions()
// use the same order. The strokes are UTF-8 bytes, hence fromUtf8 where they are drawn.
const std::array<Region, 5> regions { {
    { "横", QColor(65, 178, 251) },
    { "竖", QColor(250, 82, 0) },
    { "撇", QColor(200, 54, 39) },
    { "点", QColor(77, 192, 86) },
    { "折", QColor(131, 146, 161) },
} };

// Takes the first preferred family that is installed, then any family listed for simplified
// Chinese, then the application font. It needs a running QGuiApplication.
QString cjkFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const QString &preferred : { QStringLiteral("Noto Sans CJK SC"),
             QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei") }) {
        if (families.contains(preferred))
            return preferred;
    }
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    return chinese.isEmpty() ? QGuiApplication::font().family() : chinese.first();
}

QFont font(int pixels, bool bold = false)
{
    // The size is in pixels rather than points, so text keeps its proportion to the boxes whatever
    // the screen resolution setting.
    QFont f(cjkFamily());
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QImage canvas(int width, int height)
{
    // canvas(720, 420) allocates 1440 by 840 pixels, and the pixel ratio lets the painter go on
    // working in 720 by 420. The fill is needed because a new QImage holds uninitialised data.
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    return image;
}

// The region (0 to 4) and position (1 to 5) of a letter key; region -1 for Z.
std::pair<int, int> regionOf(QChar key)
{
    // Each string lists a region's keys from position 1 to 5, so the index found plus one is the
    // position: D is at index 2 of the first string and gives region 0, position 3.
    static const char *order[] = { "GFDSA", "HJKLM", "TREWQ", "YUIOP", "NBVCX" };
    for (int region = 0; region < 5; ++region) {
        const QString keys = QLatin1String(order[region]);
        const qsizetype at = keys.indexOf(key);
        if (at >= 0)
            return { region, int(at) + 1 };
    }
    return { -1, 0 };
}

QImage drawRegions()
{
    const int keySize = 64;
    const int gap = 8;
    // Ten keys at a pitch of 72 plus a margin of 20 on both sides make 760 logical units.
    QImage image = canvas(10 * (keySize + gap) + 40, 420);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font(26, true));
    painter.setPen(ink);
    // width() counts device pixels, so it is divided by scale to centre the title in logical
    // units: 1520 becomes 760.
    painter.drawText(QRect(0, 14, image.width() / scale, 40), Qt::AlignCenter,
        QStringLiteral("五笔键盘的五个区"));

    const std::array<QString, 3> rows { QStringLiteral("QWERTYUIOP"), QStringLiteral("ASDFGHJKL"),
        QStringLiteral("ZXCVBNM") };
    // Shifts the lower rows by 21 and 42 units to imitate the stagger of a real keyboard.
    const std::array<int, 3> indents { 0, keySize / 3, keySize * 2 / 3 };
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < rows[row].size(); ++i) {
            const QChar key = rows[row].at(i);
            const QRectF rect(20 + indents[row] + i * (keySize + gap), 70 + row * (keySize + gap),
                keySize, keySize);
            const auto [region, position] = regionOf(key);
            // Region -1 must be tested before indexing regions; here that happens for Z, which
            // gets grey.
            QColor fill = region < 0 ? QColor(225, 225, 225) : regions[region].colour;
            if (region >= 0)
                fill.setAlphaF(0.8);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(rect, 8, 8);
            painter.setPen(region < 0 ? ink : QColor(Qt::white));
            painter.setFont(font(26, true));
            // The letter is centred in the upper part of the key, from 6 to 46 of its 64 units,
            // which leaves room for the number along the bottom edge.
            painter.drawText(rect.adjusted(0, 6, 0, -18), Qt::AlignCenter, QString(key));
            painter.setFont(font(14));
            // Region index and position form the two-digit code: H has index 1 and position 1, so
            // it shows 21.
            const QString number = region < 0 ? QStringLiteral("学习键")
                                              : QString::number((region + 1) * 10 + position);
            painter.drawText(
                rect.adjusted(0, 0, 0, -6), Qt::AlignHCenter | Qt::AlignBottom, number);
        }
    }
    // The legend: each region's number, its first stroke and its keys from position 1 to 5.
    static const char *legendKeys[]
        = { "G F D S A", "H J K L M", "T R E W Q", "Y U I O P", "N B V C X" };
    for (int region = 0; region < 5; ++region) {
        // Three entries to a line: regions 1 to 3 at y 300, regions 4 and 5 at y 350. The last key
        // row ends at 278, so the legend stays clear of it.
        const int y = 300 + (region / 3) * 50;
        const int x = 30 + (region % 3) * 240;
        painter.setPen(Qt::NoPen);
        painter.setBrush(regions[region].colour);
        painter.drawRoundedRect(QRectF(x, y, 26, 26), 5, 5);
        painter.setPen(ink);
        painter.setFont(font(17));
        painter.drawText(QRectF(x + 34, y - 4, 210, 34), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("%1区 %2：%3")
                .arg(region + 1)
                .arg(QString::fromUtf8(regions[region].stroke), QLatin1String(legendKeys[region])));
    }
    return image;
}

QImage drawShapes()
{
    QImage image = canvas(720, 420);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font(26, true));
    painter.setPen(ink);
    painter.drawText(QRect(0, 14, 720, 40), Qt::AlignCenter, QStringLiteral("三种字型"));

    struct Shape
    {
        const char *name;
        const char *example;
        const char *parts;
    };
    // The order is tied to the loop below, where the index alone decides how the box is divided: 0
    // side by side, 1 stacked, 2 nested.
    const std::array<Shape, 3> shapes { {
        { "左右型 1", "汉", "氵 又" },
        { "上下型 2", "字", "宀 子" },
        { "杂合型 3", "自", "丿 目" },
    } };
    for (int i = 0; i < 3; ++i) {
        // Boxes start at x 40, 270 and 500 and the last ends at 680, so both margins of the
        // 720-wide canvas are 40.
        const QRectF box(40 + i * 230, 80, 180, 180);
        QPen outline(theme, 3);
        outline.setStyle(Qt::DashLine);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        // How the box divides: side by side, one above the other, or one inside the other.
        if (i == 0) {
            // Each half gives up 4 units at the middle: the 180-wide box becomes two parts 86 wide
            // with a gap of 8.
            painter.drawRect(box.adjusted(0, 0, -box.width() / 2 - 4, 0));
            painter.drawRect(box.adjusted(box.width() / 2 + 4, 0, 0, 0));
        } else if (i == 1) {
            painter.drawRect(box.adjusted(0, 0, 0, -box.height() / 2 - 4));
            painter.drawRect(box.adjusted(0, box.height() / 2 + 4, 0, 0));
        } else {
            painter.drawRect(box);
            // An inset of 40 on each side leaves an inner square of 100.
            painter.drawRect(box.adjusted(40, 40, -40, -40));
        }
        // Slightly transparent black, so the dashed outline drawn before it still shows where the
        // large character crosses it.
        painter.setPen(QColor(0, 0, 0, 200));
        painter.setFont(font(130));
        painter.drawText(box, Qt::AlignCenter, QString::fromUtf8(shapes[i].example));
        painter.setPen(ink);
        painter.setFont(font(22, true));
        painter.drawText(QRectF(box.left(), 280, box.width(), 34), Qt::AlignCenter,
            QString::fromUtf8(shapes[i].name));
        painter.setFont(font(20));
        painter.drawText(QRectF(box.left(), 320, box.width(), 30), Qt::AlignCenter,
            QString::fromUtf8(shapes[i].parts));
    }
    painter.setFont(font(17));
    painter.drawText(QRectF(0, 370, 720, 30), Qt::AlignCenter,
        QStringLiteral("字型是识别码的位号，末笔是它的区号"));
    return image;
}

bool write(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    // The steps run in order and stop at the first failure. QSaveFile replaces the target only on
    // commit, so a failed encode leaves an existing picture as it was. The format is named because
    // a device has no file extension to derive it from.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        std::fprintf(stderr, "qelvo_learning_diagrams: cannot write %s\n", qUtf8Printable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before any drawing, since font lookup and text painting depend on it.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    // Inside main this name hides the region array of the same name.
    const QCommandLineOption regions(QStringLiteral("regions"),
        QStringLiteral("PNG of the five regions"), QStringLiteral("file"));
    const QCommandLineOption shapes(QStringLiteral("shapes"),
        QStringLiteral("PNG of the three shapes"), QStringLiteral("file"));
    parser.addOptions({ regions, shapes });
    parser.addHelpOption();
    // Handles --help and unknown options itself by ending the program, so the code below sees only
    // a well-formed command line.
    parser.process(app);
    if (!parser.isSet(regions) || !parser.isSet(shapes)) {
        std::fputs("qelvo_learning_diagrams: --regions and --shapes are both needed\n", stderr);
        return 2;
    }
    // If the first picture cannot be written, the second is not drawn. If only the second fails,
    // the first stays on disk and the exit code is still 1.
    const bool ok
        = write(drawRegions(), parser.value(regions)) && write(drawShapes(), parser.value(shapes));
    return ok ? 0 : 1;
}
