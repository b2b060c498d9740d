// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/LaunchAddress.h"

#include <QUrl>

// Sorts one start argument into a kind by its text alone, trying the launcher actions before the
// addresses. The action names are matched with their capital Q, so the same text with a small q
// goes on to the URL tests.
LaunchAddress LaunchAddress::parse(const QString &argument)
{
    LaunchAddress parsed;
    for (const char *type : { "Qelvo://search", "Qelvo://star", "Qelvo://love" }) {
        if (argument.contains(QLatin1String(type))) {
            parsed.kind = Kind::QuickAction;
            return parsed;
        }
    }
    const QUrl address(argument, QUrl::StrictMode);
    if (!address.isValid() || address.scheme().compare(u"qelvo", Qt::CaseInsensitive) != 0)
        return parsed;
    const QString host = address.host();
    const QString path = address.path();
    if (host == QLatin1String("search") && (path.isEmpty() || path == QLatin1String("/"))) {
        parsed.kind = Kind::Search;
    } else if (host == QLatin1String("word")) {
        // A path of "/%E4%BD%A0" decodes to "/你", and dropping one slash leaves the word 你. Any
        // further slash stays in the word.
        QString word = address.path(QUrl::FullyDecoded);
        if (word.startsWith(QLatin1Char('/')))
            word.remove(0, 1);
        if (!word.isEmpty() && word.size() <= longestWord) {
            parsed.kind = Kind::Word;
            parsed.word = std::move(word);
        }
    }
    return parsed;
}
