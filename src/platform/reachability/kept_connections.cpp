/*
 * Parks idle sockets by endpoint: keep() makes the socket a child of this object, and take()
 * removes the entry and hands the socket over without a parent.
 */
#include "platform/reachability/kept_connections.h"

#include <QTcpSocket>

namespace {

void closeUnusedConnection(QTcpSocket *socket)
{
    // Never deleted at once: the caller may be inside one of its signals.
    socket->abort();
    socket->deleteLater();
}

} // namespace

KeptConnections::KeptConnections(QObject *parent)
    : QObject(parent)
{
}

KeptConnections::~KeptConnections() = default;

QTcpSocket *KeptConnections::take(const QString &endpoint)
{
    // The entry goes even if the socket proves unusable, so the endpoint is free for the next
    // keep().
    const QPointer<QTcpSocket> socket = m_sockets.take(endpoint);
    if (!socket)
        return nullptr;
    if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesAvailable() > 0) {
        closeUnusedConnection(socket);
        return nullptr;
    }
    socket->setParent(nullptr);
    return socket;
}

void KeptConnections::keep(const QString &endpoint, QTcpSocket *socket)
{
    // An entry whose socket was deleted reads as null and is replaced.
    if (m_sockets.value(endpoint)) {
        closeUnusedConnection(socket);
        return;
    }
    socket->setParent(this);
    m_sockets.insert(endpoint, socket);
}
