/*
 * Sends one JSON POST and turns its outcome into either a response model or a typed exception. The
 * request is built from the options as they stand at the call, then awaited under a timer that
 * aborts it when the time runs out. Afterwards a time-out is ruled out first, then a missing HTTP
 * status, and last an unreadable body.
 */
#include "app/core/data/services/http/implements/http_client.h"

#include "app/core/data/errors/http_client_exception.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace {

// Consulted only when no HTTP status came back; errors outside this list end as the general client
// exception.
bool isConnectionFailure(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

} // namespace

HttpClient::HttpClient(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    // Our own timer bounds each request; the manager keeps no time-out.
    m_manager.setTransferTimeout(0);
}

QCoro::Task<HttpResponseModel> HttpClient::post(HttpRequestModel request)
{
    // Named, not temporaries: GCC 12 mishandles class temporaries inside co_await.
    Headers none;
    co_return co_await post(std::move(request), std::move(none));
}

QCoro::Task<HttpResponseModel> HttpClient::post(HttpRequestModel request, Headers extraHeaders)
{
    if (m_options.baseUrl.isEmpty() || !m_options.baseUrl.isValid())
        throw HttpClientException("No base address configured");
    // Plain joining, not URL resolution: a base path of /api and a request path of /v1 give
    // /api/v1, where resolving would give /v1. No slash is added between them, and strict mode
    // rejects a malformed result instead of repairing it.
    const QUrl url(m_options.baseUrl.toString(QUrl::FullyEncoded) + request.path, QUrl::StrictMode);
    if (!url.isValid())
        throw HttpClientException("Invalid request path");

    QNetworkRequest networkRequest(url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    for (const auto &[name, value] : std::as_const(m_options.headers))
        networkRequest.setRawHeader(name, value);
    // Set last, because setRawHeader replaces a header of the same name: these win over the
    // defaults, and both win over the content type above.
    for (const auto &[name, value] : std::as_const(extraHeaders))
        networkRequest.setRawHeader(name, value);

    const QByteArray body = request.data ? QJsonDocument(*request.data).toJson(QJsonDocument::Compact) : QByteArray();
    // Guarded, since the reply belongs to the manager and can be destroyed with it during the
    // wait.
    QPointer<QNetworkReply> reply = m_manager.post(networkRequest, body);

    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    // The flag is raised before abort(), which finishes the reply at once with a cancellation
    // error; the flag is what tells our time-out from another cancellation.
    QObject::connect(&timer, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    timer.start(m_options.timeout);

    auto awaitable = qCoro(reply.data());
    // -1 turns off the wait's own limit, leaving the timer as the only one.
    co_await awaitable.waitForFinished(std::chrono::milliseconds(-1));
    timer.stop();
    if (!reply)
        throw HttpClientException("Request dropped");
    reply->deleteLater();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // Tested before the status, because a reply cut off midway may already carry one along with
    // half a body.
    if (timedOut || error == QNetworkReply::TimeoutError)
        throw HttpTimeoutError(m_options.timeout);
    // The status decides, not the error: a 404 sets an error too, yet it is an answer and goes on
    // to be parsed.
    if (!status.isValid()) {
        if (isConnectionFailure(error))
            throw HttpConnectionError("Connection failed (network error " + std::to_string(int(error)) + ")");
        throw HttpClientException("Request failed (network error " + std::to_string(int(error)) + ")");
    }

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
    // An empty body or a top-level array is refused as well, even under a 200; the exception
    // carries the status.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw HttpUnreadableReplyError(status.toInt());
    co_return HttpResponseModel{status.toInt(), document.object()};
}
