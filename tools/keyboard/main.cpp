// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// Draws the two root keyboard pictures from the Markdown root table:
//   qelvo_keyboard_gen --roots keyboard-roots.md --output86 a.ppm --output98 b.ppm
#include "KeyboardPicture.h"
#include "RootTable.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The keys need a font with the simplified roots; Noto Sans CJK SC is the one we design for.
QString cjkFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const QString &preferred :
        { QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
            QStringLiteral("Noto Sans SC"), QStringLiteral("WenQuanYi Micro Hei") }) {
        if (families.contains(preferred))
            return preferred;
    }
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    QString fallback = chinese.isEmpty() ? QGuiApplication::font().family() : chinese.first();
    err() << "qelvo_keyboard_gen: Noto Sans CJK SC not found, drawing with \"" << fallback
          << "\" (install fonts-noto-cjk)\n";
    err().flush();
    return fallback;
}

bool writePicture(const QImage &picture, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        err() << "qelvo_keyboard_gen: cannot write " << path << ": " << file.errorString() << '\n';
        return false;
    }
    // A binary PPM: the picture is opaque, and the program decodes it while it starts, where
    // this plain RGB format reads several times faster than even an uncompressed PNG.
    QImageWriter writer(&file, "ppm");
    if (!writer.write(picture) || !file.commit()) {
        err() << "qelvo_keyboard_gen: cannot write " << path << ": " << writer.errorString()
              << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing text needs a GUI application but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws the 86 and 98 root keyboard pictures from the root table."));
    parser.addHelpOption();
    const QCommandLineOption roots(QStringLiteral("roots"),
        QStringLiteral("The Markdown root table."), QStringLiteral("file"));
    const QCommandLineOption output86(QStringLiteral("output86"),
        QStringLiteral("The 86 picture to write (PNG)."), QStringLiteral("file"));
    const QCommandLineOption output98(QStringLiteral("output98"),
        QStringLiteral("The 98 picture to write (PNG)."), QStringLiteral("file"));
    parser.addOptions({ roots, output86, output98 });
    parser.process(app);
    if (!parser.isSet(roots) || !parser.isSet(output86) || !parser.isSet(output98)) {
        err() << "qelvo_keyboard_gen: --roots, --output86 and --output98 are all needed\n";
        return 2;
    }

    const QString rootsPath = parser.value(roots);
    QFile file(rootsPath);
    if (!file.open(QIODevice::ReadOnly)) {
        err() << "qelvo_keyboard_gen: cannot read " << rootsPath << ": " << file.errorString()
              << '\n';
        return 1;
    }
    QString error;
    const std::optional<RootTable> table
        = RootTable::parse(QString::fromUtf8(file.readAll()), &error);
    if (!table) {
        err() << rootsPath << ": " << error << '\n';
        return 1;
    }

    const QString family = cjkFamily();
    if (!writePicture(drawKeyboard(*table, true, family), parser.value(output86))
        || !writePicture(drawKeyboard(*table, false, family), parser.value(output98))) {
        return 1;
    }
    return 0;
}
