#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpSocket;

// Connections of the reachability probes left open after a complete reply,
// one per endpoint, so the next probe of that endpoint skips the connect and
// the TLS handshake. Owned by the check and shared with its probes in
// flight; an idle connection wakes nothing until it is taken again.
class KeptConnections : public QObject
{
    Q_OBJECT

public:
    explicit KeptConnections(QObject *parent = nullptr);
    ~KeptConnections() override;

    // The connection kept for `endpoint`, handed over to the caller (no
    // parent), or nullptr when none is kept or the kept one is known to be
    // unusable (closed, or holding bytes nobody asked for).
    QTcpSocket *take(const QString &endpoint);

    // Keeps `socket` for `endpoint`; a second one for the same endpoint is
    // closed instead.
    void keep(const QString &endpoint, QTcpSocket *socket);

    int size() const { return int(m_sockets.size()); }

private:
    QHash<QString, QPointer<QTcpSocket>> m_sockets;
};
