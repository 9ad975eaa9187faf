/*
 * Runs the decorator over a real HttpClient against a loopback server, with the settings in a
 * memory storage. A domain written to the storage becomes the client's base address, and a stored
 * token travels as a header of the requests that follow. The tests change the storage, post a
 * heartbeat, and read the outcome from the requests the server recorded. Writes and posts are
 * waited for one by one, so the number of recorded requests tells whether a post left the client.
 */
#include "app/core/data/errors/http_client_exception.h"
#include "app/core/data/services/http/implements/http_client.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/oberix/oberix_http_decorator.h"
#include "support/loopback_http_server.h"
#include "support/memory_storage.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The tests build their decorators as locals on these members, so a decorator is gone before the
// client and the storage it was given.
struct DecoratorTest : ::testing::Test {
    LoopbackHttpServer server;
    MemoryStorage secure;
    HttpClient client;

    HttpRequestModel heartbeat() const { return HttpRequestModel{QStringLiteral("/account/heartbeat"), std::nullopt}; }
};

} // namespace

TEST(OberixHttpDecoratorAddress, OnlyHostNamesAndAddressesMakeABaseAddress)
{
    const struct {
        const char *domain;
        const char *url; // empty: refused
    } cases[] = {
        {"192.168.0.10", "http://192.168.0.10:80/ukto/api/v1.1"},
        {" 10.0.0.1 ", "http://10.0.0.1:80/ukto/api/v1.1"},
        {"oberix.local", "http://oberix.local:80/ukto/api/v1.1"},
        {"server-01", "http://server-01:80/ukto/api/v1.1"},
        {"::1", "http://[::1]:80/ukto/api/v1.1"},
        {"10.0.0.1/evil", ""},
        {"10.0.0.1:8080", ""},
        {"http://10.0.0.1", ""},
        {"user@host", ""},
        {"host?x=1", ""},
        {"host#x", ""},
        {"exa mple", ""},
        {"-host", ""},
        {"host\r\nX-Injected: 1", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.domain);
        // A refusal is nullopt and becomes a null QString, which Qt compares equal to an empty
        // one. That is how an empty url in the table matches it.
        const std::optional<QUrl> url = OberixHttpDecorator::baseUrlFor(QString::fromUtf8(c.domain));
        EXPECT_EQ(url ? url->toString() : QString(), QString::fromUtf8(c.url));
    }
}

TEST_F(DecoratorTest, StoredDomainAtStartAndLaterDomains)
{
    // Stored before the decorator exists, so this address can only come from what it reads at its
    // start, not from a change it is told of.
    secure.put(QString(StorageKeys::oberixDomain), QStringLiteral("127.0.0.1"));
    OberixHttpDecorator http(client, secure, server.port());
    ASSERT_TRUE(waitUntil([&] { return !client.baseUrl().isEmpty(); }));
    waitForTask(http.post(heartbeat()));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].path, "/ukto/api/v1.1/account/heartbeat");
    EXPECT_FALSE(server.requests()[0].headers.contains("x-subject-token"));

    // An empty domain keeps the address in use.
    waitForTask(secure.set(QString(StorageKeys::oberixDomain), QString()));
    // The empty domain is proved harmless by the count: this second request still arrives at the
    // same server.
    waitForTask(http.post(heartbeat()));
    EXPECT_EQ(server.requests().size(), 2);

    // A text that is no host makes requests fail before anything is sent.
    waitForTask(secure.set(QString(StorageKeys::oberixDomain), QStringLiteral("127.0.0.1/other")));
    // The slash makes baseUrlFor refuse the text, as in the table above. The count staying at 2
    // shows that the former address is not used in its place.
    EXPECT_THROW(waitForTask(http.post(heartbeat())), HttpClientException);
    EXPECT_EQ(server.requests().size(), 2);

    // After dispose domain changes are no longer followed.
    waitForTask(secure.set(QString(StorageKeys::oberixDomain), QStringLiteral("127.0.0.1")));
    http.dispose();
    waitForTask(secure.set(QString(StorageKeys::oberixDomain), QStringLiteral("localhost.invalid")));
    waitForTask(http.post(heartbeat()));
    EXPECT_EQ(server.requests().size(), 3);
}

TEST_F(DecoratorTest, TokenHeaderAndANewDomainForgetsTheToken)
{
    OberixHttpDecorator http(client, secure, server.port());
    // The domain goes in before the token, since a change of domain removes a stored token.
    waitForTask(secure.set(QString(StorageKeys::oberixDomain), QStringLiteral("127.0.0.1")));
    waitForTask(secure.set(QString(StorageKeys::oberixToken), QStringLiteral("token-1")));
    waitForTask(http.post(heartbeat()));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].headers.value("x-subject-token"), "token-1");

    // The same domain written again keeps the session.
    waitForTask(secure.set(QString(StorageKeys::oberixDomain), QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(secure.contains(QString(StorageKeys::oberixToken)));

    // Another name for the same machine: the text differs, so it counts as a new domain, yet the
    // next request still reaches this server and its headers can be checked.
    waitForTask(secure.set(QString(StorageKeys::oberixDomain), QStringLiteral("localhost")));
    EXPECT_FALSE(secure.contains(QString(StorageKeys::oberixToken)));
    waitForTask(http.post(heartbeat()));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_FALSE(server.requests()[1].headers.contains("x-subject-token"));
}

TEST_F(DecoratorTest, ClientFailuresComeBackAsTheTwoKinds)
{
    {
        // The inner block ends this decorator before a second one is built on the same client and
        // storage.
        OberixHttpDecorator http(client, secure, LoopbackHttpServer::closedPort());
        http.onUpdate(QString(StorageKeys::oberixDomain), QStringLiteral("127.0.0.1"));
        try {
            waitForTask(http.post(heartbeat()));
            // Without this a post that returns normally would pass the test. An exception of
            // another type is not caught here and fails the test by itself.
            ADD_FAILURE() << "no failure";
        } catch (const HttpConnectionError &e) {
            EXPECT_STREQ(e.what(), "The remote computer refused the network connection");
        }
    }
    server.setHandler([](const auto &) { return LoopbackHttpServer::Reply{200, "{}", true}; });
    OberixHttpDecorator http(client, secure, server.port(), 300ms);
    http.onUpdate(QString(StorageKeys::oberixDomain), QStringLiteral("127.0.0.1"));
    try {
        waitForTask(http.post(heartbeat()));
        ADD_FAILURE() << "no failure";
    } catch (const HttpTimeoutError &e) {
        // The error carries the limit given to the constructor, kept at 300 ms so that the wait is
        // short.
        EXPECT_EQ(e.duration(), 300ms);
    }
}
