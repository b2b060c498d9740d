// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QColor>
#include <QString>
#include <QUrl>

namespace kit {
class ViewController;
}

/**
 * The ways out of the program: the product's store (download) page, the rating prompt and web
 * pages. Class-level operations only; every address comes from KZORLinks.
 */
class IAppleServiceUtil
{
public:
    IAppleServiceUtil() = delete;

    /** Appended to the store page address to open it at its review form. */
    static QString writeReviewSuffix() { return QStringLiteral("&action=write-review"); }

    /**
     * Opens `address` (followed by writeReviewSuffix() when `writeReview`) with the system;
     * false, and nothing opened, when it is not a valid absolute address or the system
     * cannot open it.
     */
    static bool openStorePage(const QString &address, bool writeReview);

    /** Asks for a rating: kit::StoreReview decides whether its prompt shows. Never opens the
     * store page. */
    static void requestStoreReview();

    /**
     * Shows the web page `address` from `host` in the in-app browser with `barTint` behind white
     * controls, or in the user's browser when the in-app one cannot be had. Only http and https
     * addresses open; false, with nothing shown, for anything else, and while `host` already
     * shows a screen. `title` is shown until the page names itself.
     */
    static bool openWebPage(const QString &address, const QColor &barTint,
        kit::ViewController *host, const QString &title = {});

    /** `address` as a web page address: http or https with a host; empty otherwise. */
    static QUrl webPageUrl(const QString &address);
};
