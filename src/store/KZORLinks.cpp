// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "store/KZORLinks.h"

#include "kit/Bundle.h"
#include "kit/JsonObjectFile.h"

#include <QJsonArray>

#include <cstdio>

namespace {

// Builds the set of addresses by starting from the built-in ones and letting a JSON file replace
// them key by key. A value of the wrong type leaves the address already in place, so a partial
// file is enough. shared() does this once for the bundled resource and keeps the result.
void readString(const QJsonObject &object, const char *key, QString &into)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isString())
        into = value.toString();
}

} // namespace

KZORLinks KZORLinks::defaults()
{
    KZORLinks links;
    // A Linux desktop has no single application store; the download page works from any
    // device, which matters because the share pictures print it as a QR code for phones.
    links.storePageAddress = QStringLiteral("https://qelvo.app/download?platform=linux");
    links.licenceAddress = QStringLiteral("https://qelvo.app/licence");
    links.sourceRepositoryAddress = QStringLiteral("https://github.com/qelvo/qelvo");
    links.authorWebSiteAddress = QStringLiteral("https://qelvo.app");
    links.feedbackRecipients = { QStringLiteral("feedback@qelvo.app") };
    links.dictionaryLookupAddress = QStringLiteral("https://m.youdao.com/dict");
    links.dictionaryWordPageAddress = QStringLiteral("https://dict.youdao.com/w/eng/");
    return links;
}

KZORLinks KZORLinks::read(const QString &path)
{
    KZORLinks links = defaults();
    const kit::JsonObjectFile file = kit::JsonObjectFile::read(path);
    // An empty path counts as a missing file, whatever state the reader reports for it. Both this
    // exit and the next return the untouched defaults.
    if (file.state == kit::JsonObjectFile::State::missing || path.isEmpty()) {
        std::fputs("no find json file\n", stdout);
        return links;
    }
    // The file exists but does not hold a JSON object at its top level, so there are no keys to
    // look up.
    if (file.state != kit::JsonObjectFile::State::object) {
        std::fputs("JSON is invalid\n", stdout);
        return links;
    }
    const QJsonObject &object = file.object;
    readString(object, "storePageAddress", links.storePageAddress);
    readString(object, "licenceAddress", links.licenceAddress);
    readString(object, "sourceRepositoryAddress", links.sourceRepositoryAddress);
    readString(object, "authorWebSiteAddress", links.authorWebSiteAddress);
    readString(object, "dictionaryLookupAddress", links.dictionaryLookupAddress);
    readString(object, "dictionaryWordPageAddress", links.dictionaryWordPageAddress);
    const QJsonValue recipients = object.value(QLatin1String("feedbackRecipients"));
    // The list is replaced as a whole, not added to: an array, even an empty one, drops the
    // built-in recipient, while any other type keeps it.
    if (recipients.isArray()) {
        QStringList list;
        const QJsonArray entries = recipients.toArray();
        for (const QJsonValue entry : entries) {
            // Entries of other types are skipped one by one, so ["a", 5] gives just "a".
            if (entry.isString())
                list.append(entry.toString());
        }
        links.feedbackRecipients = list;
    }
    return links;
}

const KZORLinks &KZORLinks::shared()
{
    // A function-local static is initialised once, even with several threads calling. An edit of
    // the file therefore shows only after a restart.
    static const KZORLinks links
        = read(kit::Bundle::pathForResource(QStringLiteral("Qelvo-links"), QStringLiteral("json")));
    return links;
}
