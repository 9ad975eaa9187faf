#pragma once

#include "app/core/data/services/http/base_http_service.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <chrono>

struct HttpClientOptions {
    QUrl baseUrl;
    QList<QPair<QByteArray, QByteArray>> headers;
    std::chrono::milliseconds timeout{std::chrono::seconds(30)};
};

// The JSON request client over QNetworkAccessManager: a base address that the
// request's path is appended to, default headers, one time-out per request
// (from sending to the end of the reply) and no redirects followed.
class HttpClient : public QObject, public BaseHttpService
{
    Q_OBJECT

public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    using Options = HttpClientOptions;

    explicit HttpClient(Options options = Options(), QObject *parent = nullptr);

    // An empty base address makes every request fail as a client error.
    void setBaseUrl(const QUrl &url) { m_options.baseUrl = url; }
    QUrl baseUrl() const { return m_options.baseUrl; }
    void setHeaders(Headers headers) { m_options.headers = std::move(headers); }
    void setTimeout(std::chrono::milliseconds timeout) { m_options.timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_options.timeout; }

    QCoro::Task<HttpResponseModel> post(HttpRequestModel request) override;
    // The same with headers added to the defaults for this request only.
    QCoro::Task<HttpResponseModel> post(HttpRequestModel request, Headers extraHeaders);

private:
    QNetworkAccessManager m_manager;
    Options m_options;
};
