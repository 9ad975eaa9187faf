/*
 * Carries one message, "show" and a newline, from a later start to the running program over a
 * local socket. The running one calls listen(); accept() then reads a line from each connection
 * and emits showRequested() if it matches. A later start uses the static askToShow(), which blocks
 * on a socket of its own and needs no event loop.
 */
#include "app/root/running_instance_link.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace {

const QByteArray kShow = QByteArrayLiteral("show\n");

} // namespace

QString RunningInstanceLink::pathBeside(const QString &lockPath)
{
    if (lockPath.isEmpty())
        return {};
    return QFileInfo(lockPath).dir().filePath(QStringLiteral("vantelo.socket"));
}

RunningInstanceLink::RunningInstanceLink(QString path, QObject *parent)
    : QObject(parent), m_path(std::move(path)), m_server(new QLocalServer(this))
{
    // The folder is the user's alone; the socket is too.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &RunningInstanceLink::accept);
}

RunningInstanceLink::~RunningInstanceLink() = default;

bool RunningInstanceLink::listen()
{
    if (m_path.isEmpty()) {
        m_failure = QStringLiteral("no folder for the instance socket");
        return false;
    }
    if (m_server->isListening())
        return true;
    if (m_server->listen(m_path))
        return true;
    // Removal comes only after a failed attempt, so other errors leave the path untouched.
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Left by an instance that ended without removing it: the lock is
        // ours, so no running instance serves it.
        QLocalServer::removeServer(m_path);
        if (m_server->listen(m_path))
            return true;
    }
    m_failure = QStringLiteral("cannot listen on %1: %2").arg(m_path, m_server->errorString());
    return false;
}

void RunningInstanceLink::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<RunningInstanceLink> self(this);
        auto read = [self, socket] {
            // One short line is all a start says; anything longer is not ours.
            if (!socket->canReadLine()) {
                // The message has 5 bytes: "sho" waits for more, while 6 bytes without a newline
                // end the connection.
                if (socket->bytesAvailable() > kShow.size())
                    socket->abort();
                return;
            }
            // One byte more than the message is allowed, so a longer line cannot compare equal.
            const QByteArray line = socket->readLine(kShow.size() + 1);
            socket->disconnectFromServer();
            if (self && line == kShow)
                emit self->showRequested();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        // Bytes that came before the connection to readyRead would not be announced again.
        if (socket->bytesAvailable() > 0)
            read();
    }
}

bool RunningInstanceLink::askToShow(const QString &path, std::chrono::milliseconds timeout)
{
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    const int ms = int(timeout.count());
    if (!socket.waitForConnected(ms))
        return false;
    socket.write(kShow);
    // True means the message was written, not that a window has appeared.
    const bool sent = socket.waitForBytesWritten(ms);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(ms);
    return sent;
}
