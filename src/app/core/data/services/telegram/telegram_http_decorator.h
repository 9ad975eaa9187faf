#pragma once

#include "app/core/data/services/http/base_http_service.h"
#include "app/core/data/services/http/implements/http_client.h"

#include <QUrl>

#include <chrono>

// The Bot API client: paths are "<token>/<method>" under "<api host>/bot".
// The host and time-out are injectable so tests talk to a local fake.
class TelegramHttpDecorator : public BaseHttpService
{
public:
    static QUrl defaultApiUrl();
    static constexpr std::chrono::milliseconds defaultTimeout{std::chrono::seconds(5)};

    explicit TelegramHttpDecorator(QUrl apiUrl = defaultApiUrl(),
                                   std::chrono::milliseconds timeout = defaultTimeout);

    QCoro::Task<HttpResponseModel> post(HttpRequestModel request) override;

    // A token as a path segment: percent-encoded, so it cannot leave "/bot".
    static QString tokenPath(const QString &token, const QString &method);

private:
    HttpClient m_client;
};
