/*
 * Sends real requests from the HTTP client to a server on the loopback interface. What the server
 * recorded shows how the request was built, and the awaited task shows how the reply or the
 * failure comes back. A reply with any of the tested status codes is returned as a value; only a
 * failure to get a usable JSON reply is thrown.
 */
#include "app/core/data/services/http/implements/http_client.h"

#include "app/core/data/errors/http_client_exception.h"
#include "support/loopback_http_server.h"

#include "support/wait_for_task.h"
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The default limit is generous so that only the test of the time-out, which passes 200 ms, meets
// it.
HttpClient clientFor(const QUrl &base, std::chrono::milliseconds timeout = 5s)
{
    return HttpClient(HttpClientOptions{base, {{"Accept-Language", "pt_BR"}}, timeout});
}

} // namespace

TEST(HttpClientTest, PostsJsonToBasePlusPathWithDefaultHeaders)
{
    LoopbackHttpServer server;
    server.setHandler([](const auto &) { return LoopbackHttpServer::Reply::json(201, {{"ok", true}}); });
    QUrl base = server.url();
    // The request path is appended to this one and does not replace it, as URL resolution would:
    // "/api/v1" and "/account/x" give "/api/v1/account/x".
    base.setPath(QStringLiteral("/api/v1"));
    HttpClient client(HttpClientOptions{base, {{"Accept-Language", "pt_BR"}}, 5s});

    const HttpResponseModel response = waitForTask(client.post(
        HttpRequestModel{QStringLiteral("/account/x"), QJsonObject{{QStringLiteral("a"), 1}}}, {{"X-Extra", "1"}}));

    EXPECT_EQ(response.code, 201);
    EXPECT_EQ(response.data.value(QStringLiteral("ok")).toBool(), true);
    ASSERT_EQ(server.requests().size(), 1);
    const auto &request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/v1/account/x");
    // Looked up in lower case, though sent as "Accept-Language". The default header and the one
    // given with the call must both arrive.
    EXPECT_EQ(request.headers.value("accept-language"), "pt_BR");
    EXPECT_EQ(request.headers.value("x-extra"), "1");
    EXPECT_EQ(request.json().value(QStringLiteral("a")).toInt(), 1);
}

TEST(HttpClientTest, EveryStatusIsAnAnswerAndRedirectsAreNotFollowed)
{
    LoopbackHttpServer server;
    for (int status : {301, 401, 404, 500}) {
        server.setHandler([status](const auto &) { return LoopbackHttpServer::Reply::json(status, {{"s", status}}); });
        HttpClient client = clientFor(server.url());
        const HttpResponseModel response = waitForTask(client.post(HttpRequestModel{QStringLiteral("/p")}));
        EXPECT_EQ(response.code, status);
        EXPECT_EQ(response.data.value(QStringLiteral("s")).toInt(), status);
    }
    // One request for each of the four statuses, so neither the redirect nor an error led to a
    // second one.
    EXPECT_EQ(server.requests().size(), 4);
}

TEST(HttpClientTest, ClientFailuresAreTyped)
{
    LoopbackHttpServer server;
    // "/hang" is left without an answer; any other path gets status 200 with a body that is not
    // JSON, so a good status alone does not make a good reply.
    server.setHandler([](const LoopbackHttpServer::Request &request) {
        if (request.path == "/hang")
            return LoopbackHttpServer::Reply{200, {}, true};
        return LoopbackHttpServer::Reply{200, "not json", false};
    });
    QUrl closed(QStringLiteral("http://127.0.0.1"));
    // Nothing listens on this port, so the connection itself is refused, which must be told apart
    // from a time-out.
    closed.setPort(LoopbackHttpServer::closedPort());

    HttpClient hanging = clientFor(server.url(), 200ms);
    EXPECT_THROW(waitForTask(hanging.post(HttpRequestModel{QStringLiteral("/hang")})), HttpTimeoutError);
    HttpClient refused = clientFor(closed);
    EXPECT_THROW(waitForTask(refused.post(HttpRequestModel{QStringLiteral("/p")})), HttpConnectionError);
    HttpClient notJson = clientFor(server.url());
    EXPECT_THROW(waitForTask(notJson.post(HttpRequestModel{QStringLiteral("/p")})), HttpClientException);
    // An empty base address leaves nowhere to send to. That too must come out as the client's own
    // exception.
    HttpClient noBase = clientFor(QUrl());
    EXPECT_THROW(waitForTask(noBase.post(HttpRequestModel{QStringLiteral("/p")})), HttpClientException);
}
