// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/StoreLock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QtDebug>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

// A lock file in the old form (no system lock on it) whose process still runs, but which has
// not been touched for this long, belongs to a program that hangs, and is taken over.
constexpr qint64 staleMilliseconds = 10000;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The name of the running program as a lock file holds it: the file name of its executable,
// which is what other lock takers compare with the process they find.
QByteArray programName()
{
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QByteArray path(buffer, length);
    if (path.endsWith(" (deleted)"))
        path.chop(int(sizeof " (deleted)" - 1));
    return path.mid(path.lastIndexOf('/') + 1);
}

bool isZombie(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "<pid> (<name>) <state> ...": the name may hold spaces and parentheses.
    const QByteArray line = stat.read(1024);
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.size() > close + 2 && line.at(close + 2) == 'Z';
}

// Whether the lock file read as `content` names a process of this host that still runs.
bool namesLiveProcess(const QByteArray &content)
{
    const QList<QByteArray> lines = content.split('\n');
    if (lines.size() < 3)
        return false;
    bool ok = false;
    const qint64 pid = lines.at(0).toLongLong(&ok);
    if (!ok || pid <= 0 || pid == QCoreApplication::applicationPid())
        return false;
    const QByteArray &host = lines.at(2);
    if (!host.isEmpty() && host != QSysInfo::machineHostName().toUtf8())
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    return !isZombie(pid);
}

bool sameFile(int fd, const QByteArray &name)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

enum class Attempt { taken, held, retry, failed };

} // namespace

StoreLock::StoreLock(const QString &path) : m_path(path) { }

StoreLock::~StoreLock()
{
    unlock();
}

bool StoreLock::lock(int waitMilliseconds)
{
    if (isLocked())
        return true;
    m_error.clear();
    const QByteArray name = QFile::encodeName(m_path);
    const QDeadlineTimer deadline(waitMilliseconds);

    // One look at the path: make the lock file, or see whether the one there is still held.
    const auto attempt = [&]() -> Attempt {
        const int made
            = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (made >= 0) {
            // Someone who found the file before our system lock may have taken it for a dead
            // holder's and removed it: ours only while the path still names what we made.
            if (::flock(made, LOCK_EX | LOCK_NB) != 0) {
                ::close(made);
                return Attempt::retry;
            }
            const QByteArray content = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                + programName() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
            const bool written = ::write(made, content.constData(), size_t(content.size()))
                == ssize_t(content.size());
            if (!written || !sameFile(made, name)) {
                ::close(made);
                return written ? Attempt::retry : Attempt::failed;
            }
            m_fd = made;
            return Attempt::taken;
        }
        if (errno != EEXIST) {
            m_error = systemError(errno);
            return errno == EINTR ? Attempt::retry : Attempt::failed;
        }
        const int found = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (found < 0) {
            if (errno == ENOENT || errno == EINTR)
                return Attempt::retry; // let go of meanwhile
            m_error = systemError(errno);
            return Attempt::failed;
        }
        Attempt result = Attempt::held;
        if (::flock(found, LOCK_EX | LOCK_NB) == 0) {
            // Nobody holds it through the system: its holder is gone, unless it is a program
            // that takes the lock by the file alone and still runs.
            char buffer[512];
            const ssize_t length = ::read(found, buffer, sizeof buffer);
            const QByteArray content(buffer, qMax<ssize_t>(0, length));
            struct stat info;
            const bool fresh = ::fstat(found, &info) == 0
                && (QDateTime::currentSecsSinceEpoch() - info.st_mtime) * 1000 < staleMilliseconds;
            if (!(fresh && namesLiveProcess(content)) && sameFile(found, name)) {
                ::unlink(name.constData());
                result = Attempt::retry;
            }
        }
        ::close(found);
        return result;
    };

    int pause = 2;
    for (;;) {
        const Attempt result = attempt();
        if (result == Attempt::taken)
            return true;
        if (result == Attempt::failed) {
            if (m_error.isEmpty())
                m_error = QStringLiteral("the lock file cannot be written");
            return false;
        }
        if (result == Attempt::held) {
            if (deadline.hasExpired()) {
                m_error = QStringLiteral("held by another program");
                return false;
            }
            QThread::msleep(qMin<qint64>(pause, qMax<qint64>(1, deadline.remainingTime())));
            pause = qMin(pause * 2, 50);
        }
    }
}

void StoreLock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed before the system lock ends, so that a waiter who then gets that lock finds the
    // path gone or made anew, and takes the lock through the path, not through this file.
    const QByteArray name = QFile::encodeName(m_path);
    if (sameFile(m_fd, name))
        ::unlink(name.constData());
    ::close(m_fd);
    m_fd = -1;
}

QString StoreLock::privateFolder()
{
    const auto isPrivate = [](const QString &folder) {
        struct stat info;
        const QByteArray name = QFile::encodeName(folder);
        return !folder.isEmpty() && ::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode)
            && info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    };
    // The session's runtime folder, as the session made it; asked of the environment, as
    // QStandardPaths would otherwise make one in the shared temporary folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivate(runtime))
        return QDir::cleanPath(runtime);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty()) {
        QString folder = cache + QStringLiteral("/qelvo-locks");
        QDir().mkpath(cache);
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
        if (isPrivate(folder))
            return folder;
    }
    qWarning().noquote() << QStringLiteral("There is no folder of the user's own for lock files "
                                           "(neither a runtime folder nor a cache folder)");
    return {};
}

} // namespace kit
