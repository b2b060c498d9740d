// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char magic[] = "QLV1";
constexpr qsizetype magicSize = 4;
constexpr qsizetype headerSize = magicSize + 4;
constexpr char answer[] = "ok";
constexpr qsizetype answerSize = 2;
// How long a start waits for the running one, and how long a connection may take to send.
constexpr int answerTimeout = 5000;
constexpr int messageTimeout = 5000;
// How often a start looks again for the socket of one that is starting at the same moment.
constexpr int connectRetry = 20;
// The pauses of a listener that has no file descriptor to spare: the first, and the longest.
constexpr int firstBackOff = 100;
constexpr int longestBackOff = 2000;
// Descriptors a connection must leave free for the rest of the program: each thread that Qt's
// pool starts needs its own for its event loop's wake-up, and a save needs one more.
constexpr int spareDescriptors = 32;

void reportMalformed()
{
    qWarning("qelvo: ignored a malformed message from another start");
}

// The socket address of `path`; false when the path does not fit one.
bool socketAddress(const QString &path, sockaddr_un *address)
{
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    // The comparison is >= so that one byte stays free for the terminating zero, which the memset
    // has already put there.
    if (bytes.isEmpty() || size_t(bytes.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// Waits up to `timeout` milliseconds for `events` on `fd`.
bool waitFor(int fd, short events, int timeout)
{
    pollfd watched { fd, events, 0 };
    int ready = 0;
    do {
        ready = ::poll(&watched, 1, timeout);
    } while (ready < 0 && errno == EINTR);
    // Also true when poll reports an error or a hang-up; the caller's next send or recv then finds
    // out which.
    return ready > 0;
}

bool writeAll(int fd, const QByteArray &bytes, int timeout)
{
    QElapsedTimer clock;
    clock.start();
    qsizetype written = 0;
    while (written < bytes.size()) {
        // One send may take only part of the bytes, so the loop goes on from what was written.
        // MSG_NOSIGNAL turns a vanished reader into an error return instead of a SIGPIPE that
        // would end the program.
        const ssize_t n
            = ::send(fd, bytes.constData() + written, size_t(bytes.size() - written), MSG_NOSIGNAL);
        if (n > 0) {
            written += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // The wait gets only what is left of the timeout since the first send, so several partial
        // writes do not each get the full time.
        const int left = timeout - int(clock.elapsed());
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && left > 0
            && waitFor(fd, POLLOUT, left))
            continue;
        return false;
    }
    return true;
}

// Whether the process could open `count` more descriptors, tried by copying `fd`.
bool canSpare(int fd, int count)
{
    int copies[spareDescriptors];
    int made = 0;
    while (made < count && (copies[made] = ::fcntl(fd, F_DUPFD_CLOEXEC, 0)) >= 0)
        ++made;
    for (int i = 0; i < made; ++i)
        ::close(copies[i]);
    return made == count;
}

} // namespace

/** One later start's connection: its bytes until the message is whole, then the answer. */
class SingleInstance::Connection : public QObject
{
public:
    Connection(int fd, SingleInstance *owner) : QObject(owner), m_fd(fd), m_owner(owner)
    {
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &Connection::read);
        // A start that connects and never finishes its message is let go.
        QTimer::singleShot(messageTimeout, this, [this] { finish(!m_buffer.isEmpty()); });
    }
    ~Connection() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    void read()
    {
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                m_buffer.append(chunk, n);
                // Checked while reading, so that a peer cannot make the buffer grow without end
                // before the message is decoded.
                if (m_buffer.size() > headerSize + maximumPayload) {
                    finish(true);
                    return;
                }
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            // The other side is gone (or failed) before its message was whole; one that only
            // looked sent nothing.
            handle(true);
            return;
        }
        handle(false);
    }

    // Decodes what has arrived so far. The flag matters only for an incomplete message: handOver()
    // shuts its sending side after the last byte, so a whole message may be read together with its
    // end and still gets its answer.
    void handle(bool ended)
    {
        QStringList arguments;
        switch (decode(m_buffer, &arguments)) {
        case Decoded::Incomplete:
            if (ended)
                finish(!m_buffer.isEmpty());
            return;
        case Decoded::Malformed:
            finish(true);
            return;
        case Decoded::Whole:
            // Answered before the signal is emitted, because the other start waits only a limited
            // time and the slots may take long.
            writeAll(m_fd, QByteArray(answer, answerSize), 1000);
            SingleInstance *owner = m_owner;
            finish(false);
            emit owner->argumentsReceived(arguments);
            return;
        }
    }

    void finish(bool malformed)
    {
        if (m_done)
            return;
        m_done = true;
        if (malformed)
            reportMalformed();
        m_notifier->setEnabled(false);
        ::close(m_fd);
        m_fd = -1;
        m_owner->descriptorReturned();
        deleteLater();
    }

    int m_fd;
    SingleInstance *m_owner;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_buffer;
    bool m_done = false;
};

// The name is worked out once. When it is empty, handOver() returns NoInstance and listen()
// returns false.
SingleInstance::SingleInstance(QObject *parent) : QObject(parent), m_name(serverName()) { }

SingleInstance::~SingleInstance()
{
    if (m_listener >= 0) {
        ::close(m_listener);
        QFile::remove(m_name);
    }
    // The lock file stays: removing it could let two starts lock two different files.
    if (m_lock >= 0)
        ::close(m_lock);
}

bool SingleInstance::takeLock()
{
    if (m_lock >= 0)
        return true;
    const QByteArray path = QFile::encodeName(m_name + QStringLiteral(".lock"));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(fd);
        return false;
    }
    m_lock = fd;
    return true;
}

QString SingleInstance::serverName()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    // Only a folder that is the user's alone keeps other users away from the socket.
    const QFileInfo info(folder);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Any permission for group or others rules the folder out: mode 0700 passes, 0750 does not.
    if (!info.isDir() || info.ownerId() != ::getuid() || (info.permissions() & others))
        return {};
    return QDir(folder).filePath(QStringLiteral("qelvo-instance"));
}

QByteArray SingleInstance::encode(const QStringList &arguments)
{
    QByteArray payload;
    for (const QString &argument : arguments) {
        payload += argument.toUtf8();
        // The zero byte ends each argument rather than separating two, so one empty argument (a
        // single zero byte) differs from no arguments (an empty payload).
        payload += '\0';
    }
    QByteArray message(magic, magicSize);
    char length[4];
    qToBigEndian(quint32(payload.size()), length);
    message.append(length, 4);
    message += payload;
    return message;
}

SingleInstance::Decoded SingleInstance::decode(const QByteArray &message, QStringList *arguments)
{
    // Compares only as many bytes as have arrived: "QL" may still become a message, while "QX" is
    // refused at once. An empty buffer passes and counts as incomplete.
    if (!message.startsWith(QByteArrayView(magic, qMin(magicSize, message.size()))))
        return Decoded::Malformed;
    if (message.size() < headerSize)
        return Decoded::Incomplete;
    const quint32 length = qFromBigEndian<quint32>(message.constData() + magicSize);
    // The announced length is checked before more bytes are awaited. Bytes beyond it are an error
    // as well: a length of 5 allows 13 bytes in all, not 14.
    if (length > quint32(maximumPayload) || message.size() > headerSize + qsizetype(length))
        return Decoded::Malformed;
    if (message.size() < headerSize + qsizetype(length))
        return Decoded::Incomplete;
    const QByteArray payload = message.mid(headerSize);
    // With a zero byte at the end, the indexOf below finds an end for every argument.
    if (!payload.isEmpty() && !payload.endsWith('\0'))
        return Decoded::Malformed;
    QStringList read;
    // Stateless decoding makes a character cut off at the end of an argument an error instead of
    // carrying it into the next one.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    qsizetype start = 0;
    while (start < payload.size()) {
        const qsizetype end = payload.indexOf('\0', start);
        QString argument = utf8(QByteArrayView(payload).sliced(start, end - start));
        // The count is tested before the append, so exactly maximumArguments arguments are still
        // accepted.
        if (utf8.hasError() || read.size() >= maximumArguments)
            return Decoded::Malformed;
        read.append(std::move(argument));
        start = end + 1;
    }
    // The caller's list is written only for a whole message, and a null pointer is allowed.
    if (arguments)
        *arguments = std::move(read);
    return Decoded::Whole;
}

SingleInstance::HandOver SingleInstance::handOver(const QStringList &arguments)
{
    sockaddr_un address {};
    if (m_name.isEmpty() || !socketAddress(m_name, &address))
        return HandOver::NoInstance;
    // The start that takes the lock is the one: whatever is left at the path is a dead
    // instance's socket.
    if (takeLock()) {
        ::unlink(address.sun_path);
        return HandOver::NoInstance;
    }
    const QByteArray message = encode(arguments);
    if (message.size() - headerSize > maximumPayload || arguments.size() > maximumArguments) {
        qWarning("qelvo: the request is too large to hand over to the running Qelvo (at most %d "
                 "arguments and %d KB)",
            maximumArguments, maximumPayload / 1024);
        return HandOver::TooLarge;
    }

    // The one that holds the lock may be binding its socket at this moment: it is looked for
    // until it answers, or the lock comes free (that one ended, and this start is the one).
    QElapsedTimer clock;
    clock.start();
    int fd = -1;
    for (;;) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return HandOver::NoInstance;
        // A listener with a full backlog makes connect() wait: not for ever.
        const timeval wait { answerTimeout / 1000, 0 };
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            break;
        const int error = errno;
        ::close(fd);
        fd = -1;
        if (error != ENOENT && error != ECONNREFUSED && error != EINTR)
            break;
        if (takeLock()) {
            ::unlink(address.sun_path);
            return HandOver::NoInstance;
        }
        if (clock.elapsed() >= answerTimeout)
            break;
        ::poll(nullptr, 0, connectRetry);
    }
    QByteArray reply;
    if (fd >= 0 && writeAll(fd, message, answerTimeout)) {
        ::shutdown(fd, SHUT_WR);
        char chunk[16];
        while (reply.size() < answerSize && waitFor(fd, POLLIN, answerTimeout)) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0 && !(n < 0 && errno == EINTR))
                break;
            if (n > 0)
                reply.append(chunk, n);
        }
    }
    if (fd >= 0)
        ::close(fd);
    if (reply.startsWith(QByteArrayView(answer, answerSize)))
        return HandOver::Taken;
    qWarning("qelvo: the running Qelvo does not answer");
    return HandOver::NoAnswer;
}

bool SingleInstance::listen()
{
    if (m_listener >= 0)
        return true;
    sockaddr_un address {};
    if (m_name.isEmpty() || !socketAddress(m_name, &address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // The socket file is the user's alone from the moment it exists.
    const mode_t previous = ::umask(077);
    const bool bound
        = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    const int bindError = errno;
    ::umask(previous);
    if (!bound || ::listen(fd, SOMAXCONN) != 0) {
        qWarning(
            "qelvo: cannot listen for later starts: %s", std::strerror(bound ? errno : bindError));
        ::close(fd);
        return false;
    }
    m_listener = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
    m_resume = new QTimer(this);
    m_resume->setSingleShot(true);
    connect(m_resume, &QTimer::timeout, this, [this] {
        m_notifier->setEnabled(true);
        acceptConnections();
    });
    return true;
}

bool SingleInstance::isListening() const
{
    return m_listener >= 0;
}

void SingleInstance::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            // The connection waits in the backlog, and the notifier would report it again at
            // once: with no descriptor to spare, the listener pauses and tries again, while the
            // connections it has end and give theirs back.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                backOff(errno);
            return;
        }
        // A flood of connections must not take the descriptors the rest of the program needs:
        // one that would leave too few is let go, as when none is left.
        if (!canSpare(fd, spareDescriptors)) {
            ::close(fd);
            backOff(EMFILE);
            return;
        }
        m_backOff = 0;
        // Only the user's own starts are heard, whatever the socket file's mode.
        ucred peer {};
        socklen_t size = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0
            || peer.uid != ::getuid()) {
            ::close(fd);
            continue;
        }
        new Connection(fd, this);
    }
}

void SingleInstance::descriptorReturned()
{
    // A listener paused for want of descriptors takes what waits as soon as one comes back,
    // rather than at the end of its pause: a later start queued behind a flood is not kept
    // waiting for the longest pause once the flood is over.
    if (m_resume && m_resume->isActive())
        m_resume->start(0);
}

void SingleInstance::backOff(int error)
{
    if (m_backOff == 0) {
        qWarning("qelvo: cannot take later starts for now: %s; trying again shortly",
            std::strerror(error));
    }
    m_backOff = m_backOff == 0 ? firstBackOff : qMin(2 * m_backOff, longestBackOff);
    m_notifier->setEnabled(false);
    m_resume->start(m_backOff);
}
