// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// Every `#include "folder/Header.h"` of a source in src/ is an arrow from the source's folder to
// the named one. The arrows must never lead from a folder back to itself: a folder's library
// can then be built, read and tested above the folders it uses and below those that use it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <functional>

namespace {

using FolderGraph = QMap<QString, QSet<QString>>;

// Keys are the first folder below `root` on a source's path, so `browse/sub/X.cpp` counts for
// `browse`. A folder gets a key only once it has an arrow to another one, and several includes of
// the same folder make one arrow.
FolderGraph includeGraph(const QString &root)
{
    // Captures the part before the first slash of a quoted include. The multiline option lets `^`
    // match at every line start, and the spaces allowed around `#` cover indented directives.
    // Includes in angle brackets do not match.
    static const QRegularExpression include(
        QStringLiteral(R"(^\s*#\s*include\s*"([A-Za-z0-9_]+)/[^"]+")"),
        QRegularExpression::MultilineOption);
    FolderGraph graph;
    QDirIterator sources(root,
        { QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.h.in") }, QDir::Files,
        QDirIterator::Subdirectories);
    const QDir base(root);
    while (sources.hasNext()) {
        const QString path = sources.next();
        const QString relative = base.relativeFilePath(path);
        // A source lying directly in `root` belongs to no folder and is left out.
        const qsizetype slash = relative.indexOf(u'/');
        if (slash < 0)
            continue;
        const QString folder = relative.left(slash);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        auto matches = include.globalMatch(text);
        while (matches.hasNext()) {
            const QString target = matches.next().captured(1);
            // Includes within the same folder would be loops of length one, so they are dropped.
            // So is a name that does not exist below `root`, since it cannot be a folder of the
            // tree.
            if (target != folder && base.exists(target))
                graph[folder].insert(target);
        }
    }
    return graph;
}

/** A loop of folders as "a -> b -> a", or empty when there is none. */
QString firstLoop(const FolderGraph &graph)
{
    // `open` marks a folder on the path now being followed, `done` one whose targets have all been
    // followed without finding a loop. Meeting an `open` folder again closes a loop; meeting a
    // `done` one is harmless and saves a second visit.
    enum class Mark { unseen, open, done };
    QMap<QString, Mark> marks;
    QStringList path;
    // A depth-first walk. It is a `std::function` because the lambda has to call itself by name,
    // and it shares `marks` and `path` with the loop below through its captures.
    std::function<QString(const QString &)> visit = [&](const QString &folder) -> QString {
        marks[folder] = Mark::open;
        path.append(folder);
        // A folder without arrows is missing from the graph and yields an empty set here. Sorting
        // matters because the order of a `QSet` is not fixed; without it the loop reported could
        // change from run to run.
        QStringList targets = graph.value(folder).values();
        targets.sort();
        for (const QString &target : std::as_const(targets)) {
            const Mark mark = marks.value(target, Mark::unseen);
            // The target is on the path, so the loop starts at its position there and not at the
            // start of the path. With the path app, x, y and the target x, this cuts off app and
            // gives "x -> y -> x".
            if (mark == Mark::open)
                return (path.mid(path.indexOf(target)) << target).join(QStringLiteral(" -> "));
            if (mark == Mark::unseen) {
                QString loop = visit(target);
                if (!loop.isEmpty())
                    return loop;
            }
        }
        // Reached only when no target led to a loop. The folder must leave the path before its
        // caller goes on, or a later loop would be reported with folders that are not in it.
        path.removeLast();
        marks[folder] = Mark::done;
        return {};
    };
    // Starts from each folder not yet visited, so parts of the tree that are not connected are
    // searched too. `QMap` runs in key order, which makes the starting point repeatable.
    for (auto it = graph.cbegin(); it != graph.cend(); ++it) {
        if (marks.value(it.key(), Mark::unseen) != Mark::unseen)
            continue;
        QString loop = visit(it.key());
        if (!loop.isEmpty())
            return loop;
    }
    return {};
}

/** The includes that make up the arrows of `loop`, one "file -> include" a line. */
QString arrowsOf(const QString &root, const QString &loop)
{
    const QStringList folders = loop.split(QStringLiteral(" -> "));
    QStringList lines;
    // Takes neighbouring names as pairs: "a -> b -> a" gives a to b, then b to a. An empty `loop`
    // splits into a single empty name, so there is no pair and the result is empty.
    for (qsizetype index = 0; index + 1 < folders.size(); ++index) {
        QDirIterator sources(root + u'/' + folders.at(index), QDir::Files);
        while (sources.hasNext()) {
            QFile file(sources.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            // The closing slash keeps a folder from matching another whose name merely begins with
            // the same letters.
            const QString wanted = QStringLiteral("#include \"") + folders.at(index + 1) + u'/';
            for (const QString &line : text.split(u'\n')) {
                if (line.trimmed().startsWith(wanted))
                    lines.append(folders.at(index) + u'/' + sources.fileName()
                        + QStringLiteral(": ") + line.trimmed());
            }
        }
    }
    return lines.join(u'\n');
}

// Makes the folders on the way first, since `QFile` does not create them.
void writeSource(const QString &root, const QString &relative, const QString &text)
{
    QVERIFY(QDir(root).mkpath(QFileInfo(relative).path()));
    QFile file(root + u'/' + relative);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.fileName()));
    file.write(text.toUtf8());
}

} // namespace

// One test applies the check to the real sources; the other feeds it small trees with known
// answers, so a check that overlooks loops cannot pass unnoticed.
class FolderLoopsTest : public QObject
{
    Q_OBJECT

private slots:
    void sourceTree_hasNoFolderLoop()
    {
        const QString root = QStringLiteral(QELVO_SOURCE_DIR);
        const FolderGraph graph = includeGraph(root);
        // The tree is read at all: the screens' folders include the kit.
        QVERIFY2(graph.value(QStringLiteral("browse")).contains(QStringLiteral("kit")),
            "no include of kit/ found under src/browse");
        const QString loop = firstLoop(graph);
        // The message lists the offending includes as well, so a failure shows which lines to
        // change and not just which folders are involved.
        QVERIFY2(loop.isEmpty(),
            qPrintable(QStringLiteral("folder loop: ") + loop + u'\n' + arrowsOf(root, loop)));
    }

    void smallTree_loopIsFound_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("loop");
        // Each source as "path|first line", the loop the check reports (empty: none).
        QTest::newRow("layered") << QStringList { "low/A.h|#include <QString>",
            "mid/B.h|#include \"low/A.h\"", "top/C.cpp|#include \"mid/B.h\"" }
                                 << QString();
        // The loop is reported from `low` because it sorts before `top`, whichever file was
        // written first.
        QTest::newRow("two folders")
            << QStringList { "low/A.cpp|#include \"top/C.h\"", "top/C.cpp|#include \"low/A.h\"" }
            << QStringLiteral("low -> top -> low");
        QTest::newRow("three folders, indented include") << QStringList {
            "a/A.cpp|#include \"b/B.h\"", "b/B.h|#  include \"c/C.h\"", "c/C.cpp|#include \"a/A.h\""
        } << QStringLiteral("a -> b -> c -> a");
        // Only the arrow from b to a remains here. Counting the include in angle brackets as well
        // would close a loop.
        QTest::newRow("own folder and system headers are no arrows") << QStringList {
            "a/A.cpp|#include \"a/A.h\"", "a/B.cpp|#include <b/B.h>", "b/B.cpp|#include \"a/A.h\""
        } << QString();
        QTest::newRow("a folder that is not in the tree is no arrow") << QStringList {
            "a/A.cpp|#include \"generated/Layout.h\"", "b/B.cpp|#include \"a/A.h\""
        } << QString();
        // The walk begins at `app`, which leads into the loop without being part of it and must
        // not appear in the report.
        QTest::newRow("loop below a layered start") << QStringList { "app/M.cpp|#include \"x/X.h\"",
            "x/X.cpp|#include \"y/Y.h\"", "y/Y.cpp|#include \"x/X.h\"" }
                                                    << QStringLiteral("x -> y -> x");
    }

    void smallTree_loopIsFound()
    {
        QFETCH(QStringList, sources);
        QFETCH(QString, loop);
        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        // The first bar separates path from text, so neither may contain one of its own.
        for (const QString &source : std::as_const(sources)) {
            const QStringList parts = source.split(u'|');
            writeSource(tree.path(), parts.at(0), parts.at(1) + u'\n');
        }
        const QString found = firstLoop(includeGraph(tree.path()));
        QCOMPARE(found, loop);
        if (!loop.isEmpty())
            QVERIFY2(!arrowsOf(tree.path(), found).isEmpty(), "the loop's includes are not named");
    }
};

QTEST_GUILESS_MAIN(FolderLoopsTest)
#include "tst_folderloops.moc"
