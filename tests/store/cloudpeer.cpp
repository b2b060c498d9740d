// Qelvo: learn and look up Wubi codes.
//
// One device of the user in a process of its own, for the tests that share a cloud folder
// between processes:
//   cloudpeer add <cloud folder> <settings file> <word>
//   cloudpeer wait <cloud folder> <settings file> <word>   prints "ready", then the favourites
//                                                            once a change brings the word
//   cloudpeer save <cloud folder> <settings file> <count> <tag>
#include "kit/CloudKeyValueStore.h"
#include "kit/UserDefaults.h"
#include "store/KZORUserDefaults.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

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
    const QString mode = arguments.at(1);
    kit::UserDefaults defaults(arguments.at(3));
    kit::CloudKeyValueStore cloud(arguments.at(2));
    KZORUserDefaults store(defaults, cloud);

    if (mode == QLatin1String("add")) {
        store.addFavorite(arguments.at(4));
        return 0;
    }
    if (mode == QLatin1String("save") && arguments.size() >= 6) {
        const int count = arguments.at(4).toInt();
        for (int i = 0; i < count; ++i)
            store.saveFavorites({ arguments.at(5) + QString::number(i), arguments.at(5) });
        return 0;
    }
    if (mode == QLatin1String("wait")) {
        const QString word = arguments.at(4);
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
