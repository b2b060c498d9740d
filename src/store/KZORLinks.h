// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QString>
#include <QStringList>

/**
 * Every address the program sends the user to, read once from the resource "Qelvo-links.json"
 * so that a packager can point them elsewhere without rebuilding. A key that the file lacks, or
 * holds as anything but a string (a list of strings for the recipients), keeps the built-in
 * address; a missing or malformed file prints one line and keeps them all.
 */
struct KZORLinks
{
    /** The product's download page; it carries a query string, so parameters follow "&". */
    QString storePageAddress;
    QString licenceAddress;
    QString sourceRepositoryAddress;
    QString authorWebSiteAddress;
    QStringList feedbackRecipients;
    /** The online dictionary's mobile look-up page; the word goes into its query key "q". */
    QString dictionaryLookupAddress;
    /** The online dictionary's word page; the word is appended as the last path part. */
    QString dictionaryWordPageAddress;

    /** The built-in addresses. */
    static KZORLinks defaults();
    /** Reads `path`, falling back to defaults() key by key. */
    static KZORLinks read(const QString &path);
    /** The addresses of the bundle's resource, read on first use and kept. */
    static const KZORLinks &shared();
};
