// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// Installs the build into a temporary prefix and checks the installed tree as a desktop sees
// it: the launcher entry and the metadata pass their validators, the icon is in the theme, and
// the installed program, run from there on an X server, finds its data.
#include "support/PrivateHome.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// Starts other programs as child processes and judges the installed tree by their exit codes,
// their output and the pixels they put on the screen. The install step runs first and fills a
// temporary prefix that the fixture object owns; the tests then build their paths from that
// prefix. Short-lived tools go through one blocking helper that returns exit code and both streams
// together, while the window test drives its own process because it has to look at the program
// while it is still running. That test compares a start with the installed data against a start
// pointed at an empty folder.
struct Run
{
    // Starts as a failure, so a run that times out, crashes or cannot start does not pass a check
    // for status 0.
    int status = -1;
    QByteArray output;
    QByteArray error;
};

// Blocks until the child ends. The output is read afterwards in one piece, which works because
// QProcess keeps draining the pipes while it waits, so a talkative child does not stall on a full
// pipe.
Run run(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    // False after two minutes, and also when the program could not be started. The second wait
    // collects the killed child before the QProcess is destroyed.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.error = "did not finish";
        return result;
    }
    // The exit code has no meaning as a result after a crash, so a child ended by a signal is
    // reported as -1.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAllStandardOutput();
    result.error = process.readAllStandardError();
    return result;
}

// Searches PATH and gives an empty string when the tool is absent, which the callers check before
// they run it.
QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// The lines of a desktop entry's group, key to value.
QMap<QString, QString> desktopGroup(const QString &fileName, const QString &group)
{
    // A file that cannot be opened gives an empty map, so a caller comparing a value sees an empty
    // string and fails there.
    QFile file(fileName);
    QMap<QString, QString> entries;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    bool inside = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            // Every header line switches the state again, so entries of the next group are not
            // mixed in. The whole line must match: "[Desktop Action Rate]" does not open the group
            // "Desktop Action Search".
            inside = line == QLatin1Char('[') + group + QLatin1Char(']');
            continue;
        }
        // Splits at the first equals sign, so later ones stay in the value: "Exec=qelvo %u" has it
        // at 4 and gives "Exec" and "qelvo %u". Lines without one (-1) or with an empty key (0)
        // are passed over, and a repeated key keeps its last value.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inside && equals > 0)
            entries.insert(line.left(equals), line.mid(equals + 1));
    }
    return entries;
}

// Whether the program's orange navigation bar runs along the top of the screen, where the
// window lies on an X server without a window manager, under its menu bar (the launch picture
// hides it at first).
bool showsOrangeBar(const QImage &screen)
{
    // Looks at every fourth row of the top 120 and every fourth pixel in it, which is enough for a
    // solid bar and much cheaper than reading each pixel.
    for (int y = 0; y < qMin(120, screen.height()); y += 4) {
        int orange = 0;
        for (int x = 0; x < screen.width(); x += 4) {
            const QColor c = screen.pixelColor(x, y);
            orange += c.red() > 230 && c.green() > 60 && c.green() < 110 && c.blue() < 40;
        }
        // A row holds about width / 4 samples and more than half must be orange. On a screen 1280
        // wide that is more than 160 of 320.
        if (orange > screen.width() / 4 / 2)
            return true;
    }
    return false;
}

// The screen of the X server once the program's window is up and has settled: two grabs a
// moment apart that match, with the orange bar on them.
QImage settledScreen()
{
    // Null at first, so the first grab can never count as settled: it takes at least two rounds to
    // return.
    QImage previous;
    // 80 rounds of 250 ms allow the window about 20 seconds to appear, besides the time the grabs
    // take.
    for (int round = 0; round < 80; ++round) {
        QTest::qWait(250);
        // Window 0 stands for the whole screen, so the grab includes the other process's window.
        QImage grab = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        if (!grab.isNull() && showsOrangeBar(grab) && grab == previous)
            return grab;
        previous = std::move(grab);
    }
    // The null image tells the caller that no settled window was seen in time.
    return {};
}

// The class in WM_CLASS of the top-level window named `title`, through the X tools; empty when
// there is none.
QString classOfWindow(const QString &title)
{
    const Run tree
        = run(QStringLiteral("xwininfo"), { QStringLiteral("-root"), QStringLiteral("-tree") });
    for (const QString &line : QString::fromUtf8(tree.output).split(QLatin1Char('\n'))) {
        // The tree is indented by depth; trimmed, a line begins with the window's id, which is cut
        // out below for xprop.
        const QString trimmed = line.trimmed();
        if (!trimmed.contains(QLatin1Char('"') + title + QLatin1Char('"')))
            continue;
        const Run property = run(QStringLiteral("xprop"),
            { QStringLiteral("-id"), trimmed.section(QLatin1Char(' '), 0, 0),
                QStringLiteral("WM_CLASS") });
        // WM_CLASS(STRING) = "qelvo", "Qelvo"
        const QStringList parts = QString::fromUtf8(property.output).split(QLatin1Char('"'));
        // Cut at the quotes, the sample line above gives five parts, with qelvo at 1 and Qelvo at
        // 3. With fewer than four parts the window has no class pair, and the search goes on to
        // the next line.
        if (parts.size() >= 4)
            return parts.at(3);
    }
    return {};
}

// Counts over every second pixel in both directions, so at most about a quarter of the area. The
// caller's limit of area / 400 is therefore about one percent of the samples: 3276 of 327680 at
// 1280 by 1024. Images of different size count as wholly different.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); y += 2) {
        for (int x = 0; x < a.width(); x += 2)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

} // namespace

// Qt Test calls initTestCase() before the other slots and runs none of them if it fails, so the
// tests can rely on a filled prefix.
class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tree_holdsEveryPart_data();
    void tree_holdsEveryPart();
    void desktopEntry_validatesAndOffersActions();
    void metainfo_validates();
    void installedLookup_answers();
    void installedProgram_startsAndShowsData();

private:
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }

    // Removes the installed tree when the fixture object is destroyed.
    QTemporaryDir m_prefix;
};

// Installs from the existing build folder with the CMake command named by the build, and shows
// CMake's error output if that fails.
void TestInstall::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    const Run install = run(QStringLiteral(QELVO_CMAKE_COMMAND),
        { QStringLiteral("--install"), QStringLiteral(QELVO_BUILD_DIR), QStringLiteral("--prefix"),
            m_prefix.path() });
    QVERIFY2(install.status == 0, install.error.constData());
}

void TestInstall::tree_holdsEveryPart_data()
{
    // One row for each path, so a missing file is reported under its own name and the others are
    // still checked.
    QTest::addColumn<QString>("path");
    for (const char *path :
        { "bin/qelvo", "share/qelvo/Qelvo_code.json", "share/qelvo/Qelvo_facts.txt",
            "share/qelvo/Qelvo-links.json", "share/qelvo/DATA-LICENSES.txt",
            "share/qelvo/wubi86.COPYING", "share/qelvo/wubi98.LICENSE", "share/qelvo/LGPL-3.0.txt",
            "share/applications/app.qelvo.Qelvo.desktop",
            "share/metainfo/app.qelvo.Qelvo.metainfo.xml",
            "share/icons/hicolor/scalable/apps/app.qelvo.Qelvo.svg",
            "share/icons/hicolor/16x16/apps/app.qelvo.Qelvo.png",
            "share/icons/hicolor/48x48/apps/app.qelvo.Qelvo.png",
            "share/icons/hicolor/256x256/apps/app.qelvo.Qelvo.png", "share/doc/Qelvo/LICENSE" })
        QTest::addRow("%s", path) << QString::fromLatin1(path);
}

void TestInstall::tree_holdsEveryPart()
{
    QFETCH(QString, path);
    const QFileInfo info(installed(path));
    QVERIFY2(info.isFile(), qPrintable(info.filePath()));
    QVERIFY(info.size() > 0);
    if (path.endsWith(QStringLiteral(".png"))) {
        const QImage icon(info.filePath());
        // The expected size comes from the path itself: field 3 of
        // "share/icons/hicolor/48x48/apps/..." is "48x48", and the part before the x gives 48.
        const int side
            = path.section(QLatin1Char('/'), 3, 3).section(QLatin1Char('x'), 0, 0).toInt();
        // Must precede the pixel checks: an image that could not be decoded has size 0 by 0 and
        // stops here.
        QCOMPARE(icon.size(), QSize(side, side));
        // Orange in the middle of its left edge, transparent in the rounded corner.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        // One sixteenth in from the left, halfway down: pixel (1, 8) of the 16 pixel icon, (16,
        // 128) of the 256 pixel one.
        QVERIFY(QColor(icon.pixel(side / 16, side / 2)).red() > 200);
    }
}

void TestInstall::desktopEntry_validatesAndOffersActions()
{
    const QString validator = tool("desktop-file-validate");
    // A missing validator fails the test instead of skipping it, so the check cannot drop out
    // unnoticed.
    QVERIFY2(!validator.isEmpty(), "desktop-file-validate (desktop-file-utils) is not installed");
    const QString entry = installed(QStringLiteral("share/applications/app.qelvo.Qelvo.desktop"));
    const Run check = run(validator, { entry });
    // Anything the validator prints on standard output counts as a failure too, even when it exits
    // with 0.
    QVERIFY2(check.status == 0 && check.output.isEmpty(), QByteArray(check.output + check.error));

    const auto main = desktopGroup(entry, QStringLiteral("Desktop Entry"));
    QCOMPARE(main.value(QStringLiteral("Exec")), QStringLiteral("qelvo %u"));
    QCOMPARE(main.value(QStringLiteral("MimeType")), QStringLiteral("x-scheme-handler/qelvo;"));
    QCOMPARE(main.value(QStringLiteral("Icon")), QStringLiteral("app.qelvo.Qelvo"));
    QCOMPARE(main.value(QStringLiteral("Actions")), QStringLiteral("Search;Rate;Review;"));
    const std::pair<const char *, const char *> actions[] = { { "Search", "qelvo Qelvo://search" },
        { "Rate", "qelvo Qelvo://star" }, { "Review", "qelvo Qelvo://love" } };
    // The names must match those in Actions above, since each action is described in a group of
    // its own, such as "Desktop Action Search".
    for (const auto &[name, command] : actions) {
        const auto group
            = desktopGroup(entry, QStringLiteral("Desktop Action ") + QString::fromLatin1(name));
        QCOMPARE(group.value(QStringLiteral("Exec")), QString::fromLatin1(command));
        QVERIFY(!group.value(QStringLiteral("Name[zh_CN]")).isEmpty());
    }
}

void TestInstall::metainfo_validates()
{
    const QString validator = tool("appstreamcli");
    QVERIFY2(!validator.isEmpty(), "appstreamcli (appstream) is not installed");
    // The --no-net option keeps the result independent of whether the addresses in the metadata
    // can be reached.
    const Run check = run(validator,
        { QStringLiteral("validate"), QStringLiteral("--no-net"),
            installed(QStringLiteral("share/metainfo/app.qelvo.Qelvo.metainfo.xml")) });
    QVERIFY2(check.status == 0, QByteArray(check.output + check.error));
}

void TestInstall::installedLookup_answers()
{
    PrivateHome home;
    QProcessEnvironment environment = home.environment();
    // With this variable set the program would take its data from the folder it names; without it,
    // the program has to find the data installed beside it.
    environment.remove(QStringLiteral("QELVO_BUNDLE_DIR"));
    const Run lookup = run(installed(QStringLiteral("bin/qelvo")),
        { QStringLiteral("lookup"), QStringLiteral("好") }, environment);
    QVERIFY2(lookup.status == 0, lookup.error.constData());
    QCOMPARE(
        QString::fromUtf8(lookup.output).section(QLatin1Char('\t'), 0, 0), QStringLiteral("好"));
    QVERIFY2(lookup.output.contains("VB"), lookup.output.constData());
}

void TestInstall::installedProgram_startsAndShowsData()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        QSKIP("needs an X server (run under xvfb-run)");
    PrivateHome home;
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QString windowClass;
    // The checking macros leave a function with a plain return, so the lambda returns nothing and
    // hands back its results through pointers.
    auto start = [&](bool withData, QImage *screen, QByteArray *errors) {
        QProcessEnvironment environment = home.environment();
        environment.remove(QStringLiteral("QELVO_BUNDLE_DIR"));
        environment.remove(QStringLiteral("QELVO_PLUGIN_DIR"));
        if (!withData)
            environment.insert(QStringLiteral("QELVO_BUNDLE_DIR"), empty.path());
        QProcess program;
        // Standard output and standard error are joined, so the search for the message below
        // covers both.
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setProcessEnvironment(environment);
        program.start(installed(QStringLiteral("bin/qelvo")), {});
        QVERIFY(program.waitForStarted());
        // A failed check returns early from the lambda; the guard then still ends the program,
        // before the QProcess declared above it is destroyed.
        const auto stop = qScopeGuard([&program] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished();
            }
        });
        *screen = settledScreen();
        QVERIFY2(!screen->isNull(), "the program's window did not come up");
        if (withData) {
            // Must happen while the program runs, since both its window and its memory map vanish
            // with it.
            windowClass = classOfWindow(QStringLiteral("Qelvo"));
            // A start shows its window without any OpenGL driver or web engine: they come with
            // the first web page.
            QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
            QVERIFY(maps.open(QIODevice::ReadOnly));
            const QByteArray mapped = maps.readAll();
            for (const char *library : { "swrast", "libLLVM", "libGLX_mesa", "WebEngine" })
                QVERIFY2(!mapped.contains(library), library);
        }
        // Shows that the program did not die after its window was drawn. Only then is it asked to
        // end, and its messages are read once it has.
        QCOMPARE(program.state(), QProcess::Running);
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        *errors = program.readAll();
    };
    QImage withData;
    QImage withoutData;
    QByteArray errors;
    QByteArray emptyErrors;
    start(true, &withData, &errors);
    start(false, &withoutData, &emptyErrors);
    QVERIFY2(!errors.contains("no find json file"), errors.constData());
    // The dock and the window list find the launcher entry of the window by its class.
    const auto entry
        = desktopGroup(installed(QStringLiteral("share/applications/app.qelvo.Qelvo.desktop")),
            QStringLiteral("Desktop Entry"));
    QCOMPARE(windowClass, entry.value(QStringLiteral("StartupWMClass")));
    // The counterpart of the check above: the message does appear when data is lacking, so its
    // absence in the first start means something.
    QVERIFY2(emptyErrors.contains("no find json file"), emptyErrors.constData());
    // The word list fills the window only when the installed data was found.
    QVERIFY2(differingPixels(withData, withoutData) > withData.width() * withData.height() / 400,
        "the installed program shows the same window with and without its data");
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
