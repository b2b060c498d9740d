// Qelvo: learn and look up Wubi codes.
#include "app/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>

#include <unistd.h>

namespace {

constexpr char magic[] = "QLV1";
constexpr qsizetype magicSize = 4;
constexpr qsizetype headerSize = magicSize + 4;
constexpr char answer[] = "ok";
// How long a start waits for the running one, and how long a connection may take to send.
constexpr int connectTimeout = 1000;
constexpr int answerTimeout = 5000;
constexpr int messageTimeout = 5000;
constexpr char bufferProperty[] = "qelvoMessage";

void reportMalformed()
{
    qWarning("qelvo: ignored a malformed message from another start");
}

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent), m_name(serverName()) { }

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    // Only a folder that is the user's alone keeps other users away from the socket.
    const QFileInfo info(folder);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (!info.isDir() || info.ownerId() != ::getuid() || (info.permissions() & others))
        return {};
    return QDir(folder).filePath(QStringLiteral("qelvo-instance"));
}

QByteArray SingleInstance::encode(const QStringList &arguments)
{
    QByteArray payload;
    for (const QString &argument : arguments) {
        payload += argument.toUtf8();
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
    if (!message.startsWith(QByteArrayView(magic, qMin(magicSize, message.size()))))
        return Decoded::Malformed;
    if (message.size() < headerSize)
        return Decoded::Incomplete;
    const quint32 length = qFromBigEndian<quint32>(message.constData() + magicSize);
    if (length > quint32(maximumPayload) || message.size() > headerSize + qsizetype(length))
        return Decoded::Malformed;
    if (message.size() < headerSize + qsizetype(length))
        return Decoded::Incomplete;
    const QByteArray payload = message.mid(headerSize);
    if (!payload.isEmpty() && !payload.endsWith('\0'))
        return Decoded::Malformed;
    QStringList read;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    qsizetype start = 0;
    while (start < payload.size()) {
        const qsizetype end = payload.indexOf('\0', start);
        QString argument = utf8(QByteArrayView(payload).sliced(start, end - start));
        if (utf8.hasError() || read.size() >= maximumArguments)
            return Decoded::Malformed;
        read.append(std::move(argument));
        start = end + 1;
    }
    if (arguments)
        *arguments = std::move(read);
    return Decoded::Whole;
}

SingleInstance::HandOver SingleInstance::handOver(const QStringList &arguments)
{
    if (m_name.isEmpty())
        return HandOver::NoInstance;
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(connectTimeout)) {
        // Nobody listens: whatever is left at the path is a dead instance's socket.
        if (QFileInfo::exists(m_name))
            QLocalServer::removeServer(m_name);
        return HandOver::NoInstance;
    }
    socket.write(encode(arguments));
    socket.flush();
    QByteArray reply;
    while (reply.size() < qsizetype(sizeof answer - 1) && socket.waitForReadyRead(answerTimeout))
        reply += socket.readAll();
    socket.disconnectFromServer();
    if (reply.startsWith(answer))
        return HandOver::Taken;
    qWarning("qelvo: the running Qelvo does not answer");
    return HandOver::NoAnswer;
}

bool SingleInstance::listen()
{
    if (m_name.isEmpty() || m_server)
        return m_server != nullptr;
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_name)) {
        qWarning().noquote() << QStringLiteral("qelvo: cannot listen for later starts: %1")
                                    .arg(server->errorString());
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            readFrom(socket);
            // Gone before its message was whole (a start that only looked sent nothing).
            if (!socket->property(bufferProperty).toByteArray().isEmpty())
                reportMalformed();
            socket->setProperty(bufferProperty, QVariant());
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // A start that connects and never finishes its message is let go.
        QTimer::singleShot(messageTimeout, socket, [socket] {
            if (!socket->property(bufferProperty).toByteArray().isEmpty())
                reportMalformed();
            socket->setProperty(bufferProperty, QVariant());
            socket->abort();
        });
        socket->setProperty(bufferProperty, QByteArray());
        readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    if (!socket->property(bufferProperty).isValid())
        return; // already answered or dropped
    QByteArray message = socket->property(bufferProperty).toByteArray();
    message += socket->read(headerSize + maximumPayload + 1 - message.size());
    QStringList arguments;
    const Decoded decoded = decode(message, &arguments);
    if (decoded == Decoded::Incomplete) {
        socket->setProperty(bufferProperty, message); // wait for the rest
        return;
    }
    socket->setProperty(bufferProperty, QVariant());
    if (decoded == Decoded::Malformed) {
        reportMalformed();
        socket->abort();
        return;
    }
    socket->write(answer, qsizetype(sizeof answer - 1));
    socket->flush();
    socket->disconnectFromServer();
    emit argumentsReceived(arguments);
}
