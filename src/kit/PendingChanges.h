// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QString>
#include <QStringList>

namespace kit {

/**
 * The keys a store set and removed since its last synchronisation, which it lays over the
 * file as it finds it when it writes. Setting a key cancels its removal and removing it cancels
 * its setting, so each key ends as its last change left it. `Map` is the store's object type
 * (QJsonObject, QVariantMap).
 */
template <typename Map> class PendingChanges
{
public:
    using Value = typename Map::mapped_type;

    bool isEmpty() const { return m_sets.isEmpty() && m_removals.isEmpty(); }

    void set(const QString &key, const Value &value)
    {
        m_sets.insert(key, value);
        m_removals.removeAll(key);
    }

    void remove(const QString &key)
    {
        m_sets.remove(key);
        if (!m_removals.contains(key))
            m_removals.append(key);
    }

    /** Sets `key` to be written without cancelling a removal of it (which is laid first). */
    void overlay(const QString &key, const Value &value) { m_sets.insert(key, value); }

    void clear()
    {
        m_sets = {};
        m_removals.clear();
    }

    const Map &sets() const { return m_sets; }
    const QStringList &removals() const { return m_removals; }

    /** Removes the removed keys from `target`, then writes the set ones in, each through `convert`.
     */
    template <typename Target, typename Convert> void applyTo(Target &target, Convert convert) const
    {
        for (const QString &key : m_removals)
            target.remove(key);
        for (auto it = m_sets.begin(); it != m_sets.end(); ++it)
            target.insert(it.key(), convert(it.value()));
    }

private:
    Map m_sets;
    QStringList m_removals;
};

} // namespace kit
