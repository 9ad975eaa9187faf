#include "platform/reachability/endpoint_probe.h"

#include "platform/reachability/kept_connections.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>
#include <optional>

namespace {

constexpr QByteArrayView statusPrefix = "HTTP/1.";

bool isHttps(const QUrl &endpoint)
{
    return endpoint.scheme() == QLatin1String("https");
}

quint16 defaultPort(const QUrl &endpoint)
{
    return isHttps(endpoint) ? 443 : 80;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "HTTP/1.x NNN" with an optional reason after a space; the status, or -1.
int statusOf(QByteArrayView line)
{
    if (line.size() < 12 || !line.startsWith(statusPrefix) || !isDigit(line[7]) || line[8] != ' ')
        return -1;
    if (!isDigit(line[9]) || !isDigit(line[10]) || !isDigit(line[11]) || (line.size() > 12 && line[12] != ' '))
        return -1;
    return (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
}

// The next line of `buffer` without its end (CRLF, or a bare LF), taken out
// of the buffer; nullopt while the line is not complete.
std::optional<QByteArray> takeLine(QByteArray &buffer)
{
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0)
        return std::nullopt;
    QByteArray line = buffer.left(end);
    buffer.remove(0, end + 1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

EndpointProbe::EndpointProbe(QUrl endpoint, std::chrono::milliseconds timeout,
                             std::shared_ptr<KeptConnections> connections)
    : m_endpoint(std::move(endpoint))
    , m_key(m_endpoint.toString(QUrl::FullyEncoded))
    , m_connections(std::move(connections))
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(timeout);
    connect(&m_deadline, &QTimer::timeout, this, &EndpointProbe::timedOut);
}

EndpointProbe::~EndpointProbe() = default;

QByteArray EndpointProbe::request(const QUrl &endpoint)
{
    QByteArray target = endpoint.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (endpoint.hasQuery())
        target += '?' + endpoint.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = endpoint.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (endpoint.port() != -1 && endpoint.port() != defaultPort(endpoint))
        host += ':' + QByteArray::number(endpoint.port());
    return "HEAD " + target + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: Vantelo\r\nAccept: */*\r\n\r\n";
}

void EndpointProbe::start()
{
    if (m_stage != Stage::idle)
        return;
    m_stage = Stage::awaitingStatus;
    m_deadline.start();
    // A socket may fail inside its connect call: from the event loop, the
    // starter hears of it only once it waits.
    QMetaObject::invokeMethod(this, &EndpointProbe::begin, Qt::QueuedConnection);
}

void EndpointProbe::begin()
{
    if (m_stage != Stage::awaitingStatus || m_socket)
        return;
    const bool known = m_endpoint.scheme() == QLatin1String("http") || isHttps(m_endpoint);
    if (!known || m_endpoint.host().isEmpty()) {
        finish(false);
        report(false);
    } else if (QTcpSocket *kept = m_connections->take(m_key)) {
        m_reused = true;
        use(kept);
        kept->write(request(m_endpoint));
    } else {
        connectFresh();
    }
}

void EndpointProbe::cancel()
{
    if (m_stage == Stage::over || m_reported)
        return;
    m_reported = true;
    finish(false);
}

void EndpointProbe::connectFresh()
{
    const QString host = m_endpoint.host(QUrl::FullyEncoded);
    const auto port = quint16(m_endpoint.port(defaultPort(m_endpoint)));
    if (isHttps(m_endpoint)) {
        auto *socket = new QSslSocket;
        use(socket);
        // The usual verification: a certificate error ends the handshake,
        // and the probe with it, unanswered.
        socket->connectToHostEncrypted(host, port);
    } else {
        auto *socket = new QTcpSocket;
        use(socket);
        socket->connectToHost(host, port);
    }
    // Held by the socket until the connection (and the handshake) is up.
    if (m_socket)
        m_socket->write(request(m_endpoint));
}

void EndpointProbe::use(QTcpSocket *socket)
{
    socket->setParent(this);
    m_socket = socket;
    m_received = false;
    connect(socket, &QTcpSocket::readyRead, this, &EndpointProbe::readReply);
    connect(socket, &QTcpSocket::errorOccurred, this, &EndpointProbe::connectionFailed);
    connect(socket, &QTcpSocket::disconnected, this, &EndpointProbe::connectionFailed);
}

void EndpointProbe::readReply()
{
    if (m_stage == Stage::over || !m_socket)
        return;
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty())
        return;
    m_received = true;
    m_buffer += bytes;
    if (m_stage == Stage::awaitingStatus && !readStatusLine())
        return;
    if (m_stage == Stage::readingHeaders)
        readHeaders();
    report(true);
}

void EndpointProbe::connectionFailed()
{
    if (m_stage == Stage::over || !m_socket)
        return;
    // What came with the close is still to be read.
    if (m_socket->bytesAvailable() > 0) {
        readReply();
        if (m_stage == Stage::over)
            return;
    }
    if (m_stage == Stage::awaitingStatus && m_reused && !m_received && !m_retried) {
        // The server closed the kept connection while it was idle: once
        // more on a new one, within the same time-out.
        m_retried = true;
        m_reused = false;
        dropSocket();
        connectFresh();
        return;
    }
    finish(false);
    report(false); // nothing when it has answered already
}

void EndpointProbe::timedOut()
{
    if (m_stage == Stage::over)
        return;
    finish(false);
    report(false); // nothing when it has answered already
}

bool EndpointProbe::readStatusLine()
{
    const qsizetype compared = std::min(m_buffer.size(), statusPrefix.size());
    bool http = QByteArrayView(m_buffer).first(compared) == statusPrefix.first(compared);
    std::optional<QByteArray> line;
    if (http) {
        line = takeLine(m_buffer);
        if (!line && m_buffer.size() <= maxLineLength)
            return false;
    }
    const int status = line ? statusOf(*line) : -1;
    if (status < 100 || status > 599) {
        finish(false);
        report(false);
        return false;
    }
    m_http11 = (*line)[7] != '0';
    m_headerLength = 0;
    if (status < 200) {
        // What follows an interim answer is not worth parsing: the answer
        // is in, the connection goes.
        finish(false);
        report(true);
        return false;
    }
    m_stage = Stage::readingHeaders;
    return true;
}

void EndpointProbe::readHeaders()
{
    while (m_stage == Stage::readingHeaders) {
        const qsizetype before = m_buffer.size();
        std::optional<QByteArray> line = takeLine(m_buffer);
        if (!line) {
            if (m_buffer.size() > maxLineLength)
                finish(false);
            return;
        }
        m_headerLength += before - m_buffer.size();
        if (m_headerLength > maxHeaderLength) {
            finish(false);
            return;
        }
        if (line->isEmpty()) {
            // A reply to HEAD ends with its headers: anything after them
            // was not asked for, and the connection is not trusted again.
            const bool clean = m_buffer.isEmpty() && m_socket && m_socket->bytesAvailable() == 0;
            finish(clean && !m_closes && (m_http11 || m_keepsAlive));
            return;
        }
        const qsizetype colon = line->indexOf(':');
        if (colon <= 0 || line->left(colon).trimmed().compare("connection", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &token : line->mid(colon + 1).split(',')) {
            const QByteArray option = token.trimmed();
            if (option.compare("close", Qt::CaseInsensitive) == 0)
                m_closes = true;
            else if (option.compare("keep-alive", Qt::CaseInsensitive) == 0)
                m_keepsAlive = true;
        }
    }
}

void EndpointProbe::finish(bool keepConnection)
{
    if (m_stage == Stage::over)
        return;
    m_stage = Stage::over;
    m_deadline.stop();
    if (keepConnection && m_socket) {
        m_socket->disconnect(this);
        m_connections->keep(m_key, m_socket);
        m_socket = nullptr;
    } else {
        dropSocket();
    }
    deleteLater();
}

void EndpointProbe::report(bool answered)
{
    if (m_reported)
        return;
    m_reported = true;
    emit ended(answered);
}

void EndpointProbe::dropSocket()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    // Never deleted at once: this may run inside one of its signals.
    socket->abort();
    socket->deleteLater();
}
