/*
 * Keeps the request client's base address in step with the stored domain and adds the session
 * token to outgoing requests. The constructor clears the address, observes the store and starts a
 * background read; that read and later store updates both end in applyDomain, which rebuilds the
 * address. An update that changes the domain also deletes the token, and post leaves the token out
 * while that deletion runs. readDomain and forgetToken check a shared flag after waiting, since
 * they may outlive the object.
 */
#include "app/core/data/services/oberix/oberix_http_decorator.h"

#include "app/core/data/errors/http_client_exception.h"
#include "app/core/data/services/http/implements/http_client.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"

#include <QHostAddress>
#include <QLocale>
#include <QRegularExpression>

namespace {

bool isHostName(const QString &text)
{
    // Letters, digits and hyphens in dot-separated labels of up to 63
    // characters, none starting or ending with a hyphen.
    static const QRegularExpression pattern(QStringLiteral(
        "^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.?$"));
    return pattern.match(text).hasMatch();
}

} // namespace

OberixHttpDecorator::OberixHttpDecorator(HttpClient &client, LocalStorage &secureStorage, quint16 port,
                                         std::chrono::milliseconds timeout)
    : m_client(client)
    , m_storage(secureStorage)
    , m_port(port)
    , m_timeout(timeout)
{
    m_client.setBaseUrl(QUrl());
    m_client.setHeaders({{QByteArrayLiteral("Accept-Language"), QLocale::system().name().toUtf8()},
                         {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json;charset=UTF-8")}});
    m_client.setTimeout(m_timeout);
    // Observing starts before the read, so a domain written while the read is pending still
    // arrives through onUpdate.
    m_storage.addObserver(this);
    m_observing = true;
    readDomain();
}

OberixHttpDecorator::~OberixHttpDecorator()
{
    *m_alive = false;
    dispose();
}

void OberixHttpDecorator::dispose()
{
    // The destructor calls this as well, so a second call must do nothing.
    if (!m_observing)
        return;
    m_observing = false;
    m_storage.removeObserver(this);
}

std::optional<QUrl> OberixHttpDecorator::baseUrlFor(const QString &domain, quint16 port)
{
    const QString host = domain.trimmed();
    QHostAddress address;
    QString urlHost;
    if (address.setAddress(host) && !host.contains(QLatin1Char('%'))) {
        urlHost = address.protocol() == QAbstractSocket::IPv6Protocol
                      ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
                      : address.toString();
    } else if (isHostName(host)) {
        urlHost = host;
    } else {
        return std::nullopt;
    }
    // Neither kind of host can hold a "%", so the second arg() fills in only the port.
    QUrl url(QStringLiteral("http://%1:%2/ukto/api/v1.1").arg(urlHost).arg(port), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QCoro::Task<void> OberixHttpDecorator::readDomain()
{
    const std::shared_ptr<bool> alive = m_alive;
    try {
        auto reading = m_storage.get<QString>(QString(StorageKeys::oberixDomain));
        const std::optional<QString> domain = co_await reading;
        // A domain written meanwhile has been applied already and wins.
        if (!*alive || m_domain || !domain)
            co_return;
        // The stored token belongs to the stored domain, so this first read must not forget it.
        applyDomain(*domain, false);
    } catch (...) {
        // An unreadable store leaves the client without an address.
    }
}

void OberixHttpDecorator::applyDomain(const QString &domain, bool forget)
{
    // An empty domain keeps the address in use.
    if (domain.trimmed().isEmpty())
        return;
    const bool changed = m_domain && *m_domain != domain;
    m_domain = domain;
    const std::optional<QUrl> url = baseUrlFor(domain, m_port);
    // Text that gives no URL clears the address instead of leaving requests going to the previous
    // server.
    m_client.setBaseUrl(url.value_or(QUrl()));
    if (forget && changed)
        forgetToken();
}

QCoro::Task<void> OberixHttpDecorator::forgetToken()
{
    const std::shared_ptr<bool> alive = m_alive;
    // Raised before the first wait, so a post made right after the domain change already leaves
    // the token out. It is a count because two deletions can overlap.
    ++m_forgetting;
    try {
        auto removing = m_storage.remove(QString(StorageKeys::oberixToken));
        co_await removing;
    } catch (...) {
        // The token stays stored; it is still never sent to the new server
        // before a new sign-in replaces it (see post).
    }
    if (*alive)
        --m_forgetting;
}

QStringList OberixHttpDecorator::listeningTo() const
{
    return {QString(StorageKeys::oberixDomain)};
}

void OberixHttpDecorator::onUpdate(const QString &key, const QVariant &value)
{
    if (key != StorageKeys::oberixDomain || !value.canConvert<QString>())
        return;
    applyDomain(value.toString(), true);
}

QCoro::Task<HttpResponseModel> OberixHttpDecorator::post(HttpRequestModel request)
{
    HttpClient::Headers headers;
    if (m_forgetting == 0) {
        auto reading = m_storage.get<QString>(QString(StorageKeys::oberixToken));
        const std::optional<QString> token = co_await reading;
        if (token && !token->isEmpty())
            headers.append({QByteArrayLiteral("X-Subject-Token"), token->toUtf8()});
    }
    try {
        auto posting = m_client.post(std::move(request), std::move(headers));
        // Awaited inside the try block; handing back the task unawaited would let its exceptions
        // bypass the handlers below.
        co_return co_await posting;
    } catch (const HttpTimeoutError &) {
        throw HttpTimeoutError(m_timeout);
    } catch (const HttpConnectionError &) {
        throw HttpConnectionError(connectionRefusedMessage);
    }
}
