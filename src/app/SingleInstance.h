// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QObject>
#include <QStringList>

class QSocketNotifier;
class QTimer;

/**
 * One Qelvo per user: the first start listens on a local socket in the user's runtime folder,
 * which only that user can reach; a later start hands its arguments to it and ends. Plain
 * POSIX sockets under a socket notifier, so that the start-up loads no network library.
 *
 * The one that listens holds a lock on a file beside the socket for as long as it runs, taken
 * before it binds: of many starts at the same moment exactly one takes it, and the others wait
 * for its socket and hand over. A lock that nobody holds belongs to a Qelvo that has ended, and
 * whatever it left at the socket's path is removed.
 *
 * A message is the magic "QLV1", the payload's length as four bytes (big-endian) and the
 * payload: the arguments in UTF-8, each ended by a zero byte. The receiver answers "ok" once it
 * has the whole message. A message that breaks any of these rules, or runs past the limits, is
 * reported once and dropped with its connection.
 */
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    /** The longest payload taken. */
    static constexpr int maximumPayload = 64 * 1024;
    /** The most arguments taken in one message. */
    static constexpr int maximumArguments = 64;

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    /**
     * The socket's path, in the user's runtime folder; empty when there is no such folder
     * that belongs to the user alone, and then there is no single instance.
     */
    static QString serverName();

    /** How a hand-over went. */
    enum class HandOver {
        Taken, ///< a running Qelvo took the arguments
        NoInstance, ///< none runs (a socket left behind by one that ended is removed)
        NoAnswer, ///< one listens but did not answer in time
        TooLarge, ///< one runs, but the arguments run past the limits of a message
    };

    /**
     * Gives `arguments` to a running Qelvo and waits for its answer. NoInstance means this
     * start is the one to listen.
     */
    HandOver handOver(const QStringList &arguments);

    /** Starts listening for later starts; false (and the program runs alone) when it cannot. */
    bool listen();
    bool isListening() const;

    /** The message that hands over `arguments`. */
    static QByteArray encode(const QStringList &arguments);
    /** What a message received so far holds. */
    enum class Decoded {
        Incomplete, ///< a good start; more is to come
        Malformed,
        Whole,
    };

    /** Reads `message`; a whole one fills `arguments`. */
    static Decoded decode(const QByteArray &message, QStringList *arguments);

signals:
    /** A later start handed over `arguments` (possibly none). */
    void argumentsReceived(const QStringList &arguments);

private:
    class Connection;
    void acceptConnections();
    /** Stops accepting for a while, when the process has no file descriptor to spare. */
    void backOff(int error);
    void descriptorReturned();
    bool takeLock();

    QString m_name;
    int m_lock = -1;
    int m_listener = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_resume = nullptr;
    int m_backOff = 0; // the current pause, in milliseconds; 0 while accepting
};
