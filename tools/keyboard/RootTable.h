// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <optional>

/** What one letter key carries in both versions. */
struct KeyRoots
{
    QChar letter;
    int region = 0; // 1 to 5; 0 for the learning key, which holds no roots
    int position = 0; // 1 to 5 within the region
    QString keyName86;
    QString mnemonic86;
    QString keyName98;
    QString mnemonic98;

    QString keyName(bool is86) const { return is86 ? keyName86 : keyName98; }
    QString mnemonic(bool is86) const { return is86 ? mnemonic86 : mnemonic98; }
};

/**
 * The root table of the keyboard pictures: exactly one row per letter A to Z, read from the
 * Markdown table whose header names the columns Key, Region, 86 key name, 86 mnemonic,
 * 98 key name and 98 mnemonic (in any order). Text around the table is ignored.
 */
class RootTable
{
public:
    /** The table in `markdown`, or nothing with a message naming the first fault in `error`. */
    static std::optional<RootTable> parse(const QString &markdown, QString *error);

    /** The row of an upper-case letter; every letter has one. */
    const KeyRoots &key(QChar letter) const;
    const QList<KeyRoots> &keys() const { return m_keys; }

private:
    QList<KeyRoots> m_keys; // ordered A to Z
};
