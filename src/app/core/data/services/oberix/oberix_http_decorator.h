#pragma once

#include "app/core/data/services/http/base_http_service.h"
#include "app/core/data/services/local_storage/i_storage_observer.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class HttpClient;
class LocalStorage;

// The Oberix server's request client: plain HTTP to the stored domain on
// port 80 under "/ukto/api/v1.1" (the server speaks nothing else), JSON in
// UTF-8, 5-second time-outs, no redirects followed. Every request carries
// the stored session token in "X-Subject-Token" when there is one.
//
// The domain must be a host name or an IP address, nothing more: any other
// text leaves the client without an address, so requests fail before
// anything is sent. A new domain forgets the stored token, which belongs to
// the old server.
class OberixHttpDecorator : public BaseHttpService, public IStorageObserver
{
public:
    static constexpr quint16 defaultPort = 80;
    static constexpr std::chrono::milliseconds defaultTimeout{std::chrono::seconds(5)};
    static constexpr const char *connectionRefusedMessage = "The remote computer refused the network connection";

    // Reads the stored domain in the background and observes the store.
    OberixHttpDecorator(HttpClient &client, LocalStorage &secureStorage, quint16 port = defaultPort,
                        std::chrono::milliseconds timeout = defaultTimeout);
    ~OberixHttpDecorator() override;

    // Failures are HttpTimeoutError (any time-out), HttpConnectionError (a
    // refused or failed connection) or another HttpClientException.
    QCoro::Task<HttpResponseModel> post(HttpRequestModel request) override;

    QStringList listeningTo() const override;
    void onUpdate(const QString &key, const QVariant &value) override;

    // Leaves the store's observers.
    void dispose();

    // The base address for a domain text, or none when it is no host name
    // or IP address.
    static std::optional<QUrl> baseUrlFor(const QString &domain, quint16 port = defaultPort);

private:
    QCoro::Task<void> readDomain();
    void applyDomain(const QString &domain, bool forgetToken);
    QCoro::Task<void> forgetToken();

    HttpClient &m_client;
    LocalStorage &m_storage;
    quint16 m_port;
    std::chrono::milliseconds m_timeout;
    std::optional<QString> m_domain;
    bool m_observing = false;
    // While a forgotten token is being deleted, none is sent.
    int m_forgetting = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
