#include "app/core/data/services/telegram/telegram_http_decorator.h"

QUrl TelegramHttpDecorator::defaultApiUrl()
{
    // VANTELO_TELEGRAM_API_URL (an http or https address) replaces the public
    // endpoint, so test runs and the screenshot tool talk to a loopback fake.
    const QUrl configured(qEnvironmentVariable("VANTELO_TELEGRAM_API_URL"), QUrl::StrictMode);
    if (configured.isValid() && (configured.scheme() == QLatin1String("http") || configured.scheme() == QLatin1String("https")))
        return configured;
    return QUrl(QStringLiteral("https://api.telegram.org"));
}

TelegramHttpDecorator::TelegramHttpDecorator(QUrl apiUrl, std::chrono::milliseconds timeout)
    : m_client(HttpClient::Options{QUrl(apiUrl.toString(QUrl::StripTrailingSlash) + QStringLiteral("/bot")), {}, timeout})
{
}

QCoro::Task<HttpResponseModel> TelegramHttpDecorator::post(HttpRequestModel request)
{
    co_return co_await m_client.post(std::move(request));
}

QString TelegramHttpDecorator::tokenPath(const QString &token, const QString &method)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(token, ":")) + QLatin1Char('/') + method;
}
