// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "services/IAppleServiceUtil.h"

#include "kit/InAppBrowser.h"
#include "kit/StoreReview.h"
#include "kit/ViewController.h"
#include "store/KZORConstants.h"

#include <QDesktopServices>

// Checks addresses before they leave the program, so a refused one returns false and opens
// nothing. Store pages go straight to the desktop's URL opener, while web pages first pass
// webPageUrl(), whose empty QUrl is the refusal openWebPage() tests for.
bool IAppleServiceUtil::openStorePage(const QString &address, bool writeReview)
{
    const QString text = writeReview ? address + writeReviewSuffix() : address;
    const QUrl url(text, QUrl::StrictMode);
    // With `writeReview` an empty `address` still gives the non-empty "&action=write-review",
    // which has no scheme, so isRelative() is what refuses it.
    if (text.isEmpty() || !url.isValid() || url.isRelative())
        return false;
    return QDesktopServices::openUrl(url);
}

void IAppleServiceUtil::requestStoreReview()
{
    kit::StoreReview::shared().requestReview(currentKeyWindow());
}

QUrl IAppleServiceUtil::webPageUrl(const QString &address)
{
    QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    return url;
}

bool IAppleServiceUtil::openWebPage(
    const QString &address, const QColor &barTint, kit::ViewController *host, const QString &title)
{
    const QUrl url = webPageUrl(address);
    if (url.isEmpty())
        return false;
    return kit::InAppBrowser::open(url, barTint, host, title);
}
