// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <sys/resource.h>

/**
 * A ceiling on the memory of a program a test starts, so that one that grows without bound
 * fails at once instead of filling the machine. Under AddressSanitizer, which reserves far more
 * address space than it uses, the sanitizer's own limit on resident memory does it; elsewhere
 * the limit on address space. Both go on: the environment for the first, the child's side of the
 * start (a child process modifier) for the second.
 */
class MemoryCeiling
{
public:
    explicit MemoryCeiling(int megabytes) : m_megabytes(megabytes) { }

    void addTo(QProcessEnvironment *environment) const
    {
#if defined(__SANITIZE_ADDRESS__)
        QString options = environment->value(QStringLiteral("ASAN_OPTIONS"));
        if (!options.isEmpty())
            options += u':';
        environment->insert(QStringLiteral("ASAN_OPTIONS"),
            options + QStringLiteral("hard_rss_limit_mb=%1").arg(m_megabytes));
#else
        Q_UNUSED(environment);
#endif
    }

    /** Runs in the child, before the program starts. */
    void applyInChild() const
    {
#if !defined(__SANITIZE_ADDRESS__)
        const rlim_t bytes = rlim_t(m_megabytes) * 1024 * 1024;
        const rlimit limit { bytes, bytes };
        ::setrlimit(RLIMIT_AS, &limit);
#endif
    }

private:
    int m_megabytes;
};
