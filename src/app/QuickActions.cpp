// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/QuickActions.h"

#include "app/LaunchAddress.h"
#include "detail/KZORSearchDetailVC.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"
#include "search/KZORSearchMatcher.h"
#include "search/KZORSearchViewController.h"
#include "services/IAppleServiceUtil.h"
#include "store/KZORConstants.h"
#include "store/KZORLinks.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// The store page waits this long after the action, as the touch toolkit's launcher does.
constexpr int storePageDelay = 1500;

// The root screen of the key window, or null when there is no key window or it is not a
// kit::Window.
kit::ViewController *keyWindowRoot()
{
    auto *window = qobject_cast<kit::Window *>(currentKeyWindow());
    return window ? window->rootViewController() : nullptr;
}

// The navigation stack on top: that of the screen presented last, else the selected tab's.
kit::NavigationController *shownNavigation()
{
    kit::ViewController *shown = keyWindowRoot();
    if (!shown)
        return nullptr;
    // Climbs to the topmost presented screen. The check inside ends the loop for a screen that
    // names itself as the presented one, which would otherwise never finish.
    while (kit::ViewController *presented = shown->presentedViewController()) {
        if (presented == shown)
            break;
        shown = presented;
    }
    if (auto *tabs = qobject_cast<kit::TabBarController *>(shown))
        shown = tabs->selectedViewController();
    // A topmost screen that is not a navigation controller gives null, and openWordAddress() then
    // opens nothing.
    return qobject_cast<kit::NavigationController *>(shown);
}

void refuse(const QString &argument)
{
    // The argument may be anything at all: it is shown escaped and cut short.
    QString shown = argument.left(200);
    // Control and format characters are replaced one for one with question marks, so a line break
    // inside the argument does not split the message.
    for (QChar &c : shown) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QChar(u'?');
    }
    qWarning().noquote() << QStringLiteral("qelvo: cannot open \"%1\"").arg(shown);
}

bool openWordAddress(const QString &word)
{
    // Looked up before the search runs: without a navigation stack there is nowhere to push the
    // detail.
    kit::NavigationController *navigation = shownNavigation();
    if (!navigation)
        return false;
    // The word's own record, or for a phrase the record with its built code.
    KZORSearchMatcher matcher;
    matcher.setSingleWord(false);
    matcher.refreshSearch(word);
    if (matcher.searchArray().isEmpty())
        return false;
    auto *detail = new KZORSearchDetailVC;
    detail->setTitle(word);
    detail->setIs86Word(true);
    detail->setQuestionModle(matcher.searchArray().constFirst());
    detail->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(detail, true);
    return true;
}

} // namespace

void presentSearchScreen()
{
    KZORSearchViewController::presentFrom(keyWindowRoot(), true);
}

bool performQuickAction(const QString &type)
{
    bool matched = false;
    if (type.contains(QLatin1String("Qelvo://search"))) {
        matched = true;
        presentSearchScreen();
    }
    if (type.contains(QLatin1String("Qelvo://star"))) {
        matched = true;
        IAppleServiceUtil::requestStoreReview();
    }
    if (type.contains(QLatin1String("Qelvo://love"))) {
        matched = true;
        // A timer object of its own rather than a queued call, so that a page still to come
        // can be seen.
        auto *delay = new QTimer(QCoreApplication::instance());
        delay->setObjectName(QLatin1String(storePageTimerName));
        delay->setSingleShot(true);
        // A coarse timer may fire up to 5% early; the page waits the whole delay.
        delay->setTimerType(Qt::PreciseTimer);
        QObject::connect(delay, &QTimer::timeout, delay, [delay] {
            IAppleServiceUtil::openStorePage(KZORLinks::shared().storePageAddress, false);
            delay->deleteLater();
        });
        delay->start(storePageDelay);
    }
    if (!matched)
        refuse(type);
    return matched;
}

bool openLaunchArgument(const QString &argument)
{
    const LaunchAddress address = LaunchAddress::parse(argument);
    bool opened = false;
    switch (address.kind) {
    case LaunchAddress::Kind::QuickAction:
        // Returned directly because performQuickAction() prints its own refusal; going on to the
        // check below could print a second one.
        return performQuickAction(argument);
    case LaunchAddress::Kind::Search:
        presentSearchScreen();
        opened = true;
        break;
    case LaunchAddress::Kind::Word:
        opened = openWordAddress(address.word);
        break;
    case LaunchAddress::Kind::None:
        break;
    }
    // A word that has no result, or no stack to open on, is refused here in the same way as an
    // argument of no known kind.
    if (!opened)
        refuse(argument);
    return opened;
}

QStringList launchArguments(const QStringList &arguments)
{
    QStringList named;
    for (const QString &argument : arguments) {
        // Only two dashes mark an option. An argument such as "-x" is kept, and
        // openLaunchArgument() then refuses it because it names neither an action nor an address.
        if (!argument.startsWith(QLatin1String("--")))
            named.append(argument);
    }
    return named;
}
