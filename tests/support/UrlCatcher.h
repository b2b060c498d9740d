// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

/**
 * Takes the addresses of `scheme` (https pages by default, or mailto: mails) that the program
 * hands to the system, for as long as it lives.
 */
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    explicit UrlCatcher(const QString &scheme = QStringLiteral("https")) : m_scheme(scheme)
    {
        QDesktopServices::setUrlHandler(m_scheme, this, "open");
    }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(m_scheme); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }

private:
    QString m_scheme;
};
