// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// One device of the user in a process of its own, for the tests that share a cloud folder
// between processes:
//   cloudpeer add <cloud folder> <settings file> <word>      exits 1 when a save failed
//   cloudpeer wait <cloud folder> <settings file> <word>   prints "ready", then the favourites
//                                                            once a change brings the word
//   cloudpeer save <cloud folder> <settings file> <count> <tag>
//   cloudpeer quit <cloud folder> <settings file> <word>   adds the word through a store that,
//                                                            like the program's, is never
//                                                            released, and quits at once
//   cloudpeer hold <cloud folder> <settings file> -   takes the stores' locks, prints "held",
//                                                     and waits to be killed
//   cloudpeer keys <cloud folder> <settings file> <count> <tag>  once a line comes on
//                                   standard input, sets the keys <tag>0 .. in both stores,
//                                   one save each
//   cloudpeer serve <cloud folder> <settings file> -   a running program: each line "+word" or
//                                   "-word" on standard input adds or removes a favourite and
//                                   prints "done"; meanwhile the store follows the cloud folder
#include "kit/CloudKeyValueStore.h"
#include "kit/SaveFailures.h"
#include "kit/StoreLock.h"
#include "kit/UserDefaults.h"
#include "store/KZORUserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

namespace {

void say(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 5)
        return 64;
    const QString &mode = arguments.at(1);
    kit::UserDefaults defaults(arguments.at(3));
    kit::CloudKeyValueStore cloud(arguments.at(2));
    KZORUserDefaults store(defaults, cloud);

    if (mode == QLatin1String("add")) {
        // A save that failed tells of it, as the program's commands do.
        store.addFavorite(arguments.at(4));
        return kit::SaveFailures::instance().count() == 0 ? 0 : 1;
    }
    if (mode == QLatin1String("save") && arguments.size() >= 6) {
        const int count = arguments.at(4).toInt();
        for (int i = 0; i < count; ++i)
            store.saveFavorites({ arguments.at(5) + QString::number(i), arguments.at(5) });
        return 0;
    }
    if (mode == QLatin1String("keys") && arguments.size() >= 6) {
        const int count = arguments.at(4).toInt();
        // Wait for the start signal, so that the writers really write at the same time.
        char line[8];
        if (!std::fgets(line, sizeof line, stdin))
            return 1;
        bool saved = true;
        for (int i = 0; i < count; ++i) {
            const QString key = arguments.at(5) + QString::number(i);
            defaults.setObject(i, key);
            saved = defaults.synchronize() && saved;
            cloud.setObject(i, key);
            saved = cloud.synchronize() && saved;
        }
        return saved ? 0 : 1;
    }
    if (mode == QLatin1String("quit")) {
        // Never released, like the program's default store: held by a static, as a singleton is.
        static auto *kept = new kit::CloudKeyValueStore(arguments.at(2));
        KZORUserDefaults device(defaults, *kept);
        device.addFavorite(arguments.at(4));
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return app.exec();
    }
    if (mode == QLatin1String("hold")) {
        kit::StoreLock cloudLock(cloud.lockFilePath());
        kit::StoreLock defaultsLock(defaults.fileName() + QStringLiteral(".lock"));
        QDir().mkpath(QFileInfo(defaults.fileName()).absolutePath());
        if (!cloudLock.lock(0) || !defaultsLock.lock(0))
            return 1;
        say(QStringLiteral("held"));
        QThread::sleep(60);
        return 0;
    }
    if (mode == QLatin1String("serve")) {
        store.favoritesItems(); // reads the folder and follows it from now on
        QObject::connect(&cloud, &kit::CloudKeyValueStore::didChangeExternally, &app, [] {});
        QSocketNotifier input(0, QSocketNotifier::Read);
        QByteArray received;
        QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
            char chunk[256];
            const ssize_t count = ::read(0, chunk, sizeof chunk);
            if (count <= 0) {
                QCoreApplication::exit(0);
                return;
            }
            received.append(chunk, count);
            for (qsizetype end = received.indexOf('\n'); end >= 0; end = received.indexOf('\n')) {
                const QString command = QString::fromUtf8(received.left(end)).trimmed();
                received.remove(0, end + 1);
                if (command.startsWith(u'+'))
                    store.addFavorite(command.mid(1));
                else if (command.startsWith(u'-'))
                    store.removeFavorite(command.mid(1));
                say(QStringLiteral("done"));
            }
        });
        say(QStringLiteral("ready"));
        return app.exec();
    }
    if (mode == QLatin1String("wait")) {
        const QString &word = arguments.at(4);
        QObject::connect(&cloud, &kit::CloudKeyValueStore::didChangeExternally, &app, [&] {
            const QStringList items = store.favoritesItems();
            if (items.contains(word)) {
                say(items.join(u','));
                QCoreApplication::exit(0);
            }
        });
        // The caller bounds the wait; this only keeps a lost process from lingering.
        QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(1); });
        say(QStringLiteral("ready"));
        return app.exec();
    }
    return 64;
}
