#include "platform/reachability/reachability_check.h"
#include "support/loopback_http_server.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace std::chrono_literals;
using Reply = LoopbackHttpServer::Reply;

namespace {

enum class Endpoint { answers200, answers503, redirects, closedPort, hangs };

struct CheckCase {
    const char *name;
    std::vector<Endpoint> endpoints;
    ReachabilityStatus expected;
};

void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.name; }

// One loopback server per answering endpoint; a closed port for the others.
struct Endpoints {
    std::vector<std::unique_ptr<LoopbackHttpServer>> servers;
    QList<QUrl> urls;

    explicit Endpoints(const std::vector<Endpoint> &kinds)
    {
        for (Endpoint kind : kinds) {
            if (kind == Endpoint::closedPort) {
                urls.append(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort())));
                continue;
            }
            auto server = std::make_unique<LoopbackHttpServer>();
            server->setHandler([kind](const LoopbackHttpServer::Request &) {
                switch (kind) {
                case Endpoint::answers503:
                    return Reply{503, "{}", false};
                case Endpoint::redirects:
                    return Reply{302, "{}", false};
                case Endpoint::hangs:
                    return Reply{200, "{}", true};
                default:
                    return Reply{};
                }
            });
            urls.append(server->url());
            servers.push_back(std::move(server));
        }
    }
};

class ReachabilityCheckCases : public ::testing::TestWithParam<CheckCase>
{
};

} // namespace

TEST_P(ReachabilityCheckCases, AnyStatusFromAnyEndpointMeansConnected)
{
    Endpoints endpoints(GetParam().endpoints);
    ReachabilityCheck check(endpoints.urls, 500ms, 5s);
    EXPECT_EQ(waitForTask(check.check()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Endpoints, ReachabilityCheckCases,
    ::testing::Values(CheckCase{"ok", {Endpoint::answers200}, ReachabilityStatus::connected},
                      CheckCase{"serverError", {Endpoint::answers503}, ReachabilityStatus::connected},
                      CheckCase{"redirectNotFollowed", {Endpoint::redirects}, ReachabilityStatus::connected},
                      CheckCase{"refused", {Endpoint::closedPort}, ReachabilityStatus::disconnected},
                      CheckCase{"timedOut", {Endpoint::hangs}, ReachabilityStatus::disconnected},
                      CheckCase{"oneOfSeveral", {Endpoint::closedPort, Endpoint::hangs, Endpoint::answers200},
                                ReachabilityStatus::connected},
                      CheckCase{"noneAnswers", {Endpoint::closedPort, Endpoint::hangs},
                                ReachabilityStatus::disconnected},
                      CheckCase{"noEndpoint", {}, ReachabilityStatus::disconnected}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReachabilityCheck, RepeatsWhileListenedToAndEmitsOnlyChanges)
{
    LoopbackHttpServer server;
    bool hang = false;
    server.setHandler([&](const LoopbackHttpServer::Request &) { return Reply{200, "{}", hang}; });
    ReachabilityCheck check({server.url()}, 200ms, 10ms);
    EXPECT_EQ(server.requests().size(), 0) << "no listener, no check";

    std::vector<ReachabilityStatus> seen;
    auto listening = QObject::connect(&check, &ReachabilityCheck::statusChanged,
                                      [&](ReachabilityStatus status) { seen.push_back(status); });
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen[0], ReachabilityStatus::connected);

    // Many more checks with the same answer emit nothing.
    const qsizetype before = server.requests().size();
    ASSERT_TRUE(server.waitForRequests(int(before) + 5));
    EXPECT_EQ(seen.size(), 1u);

    hang = true;
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen[1], ReachabilityStatus::disconnected);
    const qsizetype afterChange = server.requests().size();
    ASSERT_TRUE(server.waitForRequests(int(afterChange) + 3));
    EXPECT_EQ(seen.size(), 2u);

    // Without a listener the checks end (one may still be in flight).
    QObject::disconnect(listening);
    pumpEvents(300ms);
    const qsizetype stopped = server.requests().size();
    pumpEvents(300ms);
    EXPECT_EQ(server.requests().size(), stopped);
}

TEST(ReachabilityCheck, CheckInFlightOutlivesTheObject)
{
    LoopbackHttpServer server;
    server.setHandler([](const LoopbackHttpServer::Request &) { return Reply{200, "{}", true}; });
    auto check = std::make_unique<ReachabilityCheck>(QList<QUrl>{server.url()}, 300ms, 5s);
    QCoro::Task<ReachabilityStatus> running = check->check();
    ASSERT_TRUE(server.waitForRequests(1));
    check.reset();
    EXPECT_EQ(waitForTask(std::move(running)), ReachabilityStatus::disconnected);
}

namespace {

struct AnswerCase {
    const char *name;
    Reply reply;
    ReachabilityStatus expected;
};

void PrintTo(const AnswerCase &c, std::ostream *os) { *os << c.name; }

class ReachabilityAnswers : public ::testing::TestWithParam<AnswerCase>
{
};

// Kept open after the bytes, so only reading them can settle the check.
Reply openAfter(QByteArray bytes)
{
    return Reply{.keepAlive = true, .raw = std::move(bytes)};
}

} // namespace

// Settled by what the server sent, never by the time-out: the check's
// time-out is far longer than the test waits.
TEST_P(ReachabilityAnswers, OnlyAValidStatusLineIsAnAnswer)
{
    LoopbackHttpServer server;
    server.setHandler([](const LoopbackHttpServer::Request &) { return GetParam().reply; });
    ReachabilityCheck check({server.url()}, 120s, 5s);
    EXPECT_EQ(waitForTask(check.check(), 30s), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReachabilityAnswers,
    ::testing::Values(
        AnswerCase{"garbage", openAfter("garbage\r\n\r\n"), ReachabilityStatus::disconnected},
        AnswerCase{"statusNotANumber", openAfter("HTTP/1.1 2x0 Status\r\n\r\n"), ReachabilityStatus::disconnected},
        AnswerCase{"statusAbove599", openAfter("HTTP/1.1 600 Status\r\n\r\n"), ReachabilityStatus::disconnected},
        AnswerCase{"statusBelow100", openAfter("HTTP/1.1 099 Status\r\n\r\n"), ReachabilityStatus::disconnected},
        AnswerCase{"statusOfFourDigits", openAfter("HTTP/1.1 2000 Status\r\n\r\n"),
                   ReachabilityStatus::disconnected},
        AnswerCase{"otherVersion", openAfter("HTTP/2 200\r\n\r\n"), ReachabilityStatus::disconnected},
        AnswerCase{"endlessStatusLine", openAfter("HTTP/1.1 200 " + QByteArray(9000, 'x')),
                   ReachabilityStatus::disconnected},
        AnswerCase{"closedInsideStatusLine", Reply{.raw = "HTTP/1.1 20"}, ReachabilityStatus::disconnected},
        AnswerCase{"closedWithoutAnswer", Reply{.drop = true}, ReachabilityStatus::disconnected},
        AnswerCase{"statusWithoutReason", openAfter("HTTP/1.1 204\r\n\r\n"), ReachabilityStatus::connected},
        AnswerCase{"http10", openAfter("HTTP/1.0 200 OK\r\n\r\n"), ReachabilityStatus::connected},
        AnswerCase{"interim", openAfter("HTTP/1.1 100 Continue\r\n\r\n"), ReachabilityStatus::connected},
        AnswerCase{"bareLineFeeds", openAfter("HTTP/1.1 200 OK\n\n"), ReachabilityStatus::connected},
        AnswerCase{"statusLineOnlyThenSilence", openAfter("HTTP/1.1 200 OK\r\n"), ReachabilityStatus::connected},
        AnswerCase{"statusLineInPieces", Reply{.pieceBytes = 3, .pieceMs = 20}, ReachabilityStatus::connected}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReachabilityCheck, AsksWithHeadForThePathAndQuery)
{
    LoopbackHttpServer server;
    QUrl endpoint = server.url();
    endpoint.setPath(QStringLiteral("/probe"));
    endpoint.setQuery(QStringLiteral("a=1"));
    ReachabilityCheck check({endpoint}, 5s, 5s);
    ASSERT_EQ(waitForTask(check.check()), ReachabilityStatus::connected);
    ASSERT_EQ(server.requests().size(), 1);
    const LoopbackHttpServer::Request &request = server.requests().first();
    EXPECT_EQ(request.method, "HEAD");
    EXPECT_EQ(request.path, "/probe?a=1");
    EXPECT_EQ(request.headers.value("host"), "127.0.0.1:" + QByteArray::number(server.port()));
    EXPECT_FALSE(request.headers.value("user-agent").isEmpty());
    EXPECT_EQ(request.headers.value("accept"), "*/*");
}

namespace {

struct ReuseCase {
    const char *name;
    Reply reply;
    int connections; // over three checks
};

void PrintTo(const ReuseCase &c, std::ostream *os) { *os << c.name; }

class ReachabilityConnections : public ::testing::TestWithParam<ReuseCase>
{
};

} // namespace

TEST_P(ReachabilityConnections, KeptOpenOnlyWhenTheServerAllows)
{
    LoopbackHttpServer server;
    server.setHandler([](const LoopbackHttpServer::Request &) { return GetParam().reply; });
    ReachabilityCheck check({server.url()}, 5s, 5s);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(waitForTask(check.check()), ReachabilityStatus::connected) << "check " << i;
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.connectionCount(), GetParam().connections);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReachabilityConnections,
    ::testing::Values(
        ReuseCase{"keepAlive", Reply{.keepAlive = true}, 1},
        ReuseCase{"connectionClose", Reply{}, 3},
        ReuseCase{"saysCloseButStaysOpen", openAfter("HTTP/1.1 200 OK\r\nConnection: Keep-Alive, Close\r\n\r\n"), 3},
        ReuseCase{"http10", openAfter("HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n"), 3},
        ReuseCase{"http10KeepAlive", openAfter("HTTP/1.0 200 OK\r\nconnection: keep-alive\r\n\r\n"), 1},
        ReuseCase{"interim", openAfter("HTTP/1.1 103 Early Hints\r\n\r\n"), 3},
        ReuseCase{"bytesAfterTheHeaders", openAfter("HTTP/1.1 200 OK\r\n\r\n{}"), 3}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReachabilityCheck, KeptConnectionClosedByTheServerIsRetriedOnce)
{
    // The server drops the kept connection as the second request comes, and
    // then `dropsAfter` more.
    for (const int dropsAfter : {0, 1}) {
        LoopbackHttpServer server;
        server.setHandler([&server, dropsAfter](const LoopbackHttpServer::Request &) {
            const qsizetype n = server.requests().size();
            return n >= 2 && n <= 2 + dropsAfter ? Reply{.drop = true} : Reply{.keepAlive = true};
        });
        ReachabilityCheck check({server.url()}, 5s, 5s);
        ASSERT_EQ(waitForTask(check.check()), ReachabilityStatus::connected);
        const ReachabilityStatus expected =
            dropsAfter == 0 ? ReachabilityStatus::connected : ReachabilityStatus::disconnected;
        EXPECT_EQ(waitForTask(check.check()), expected) << dropsAfter;
        EXPECT_EQ(server.requests().size(), 3) << dropsAfter;
        EXPECT_EQ(server.connectionCount(), 2) << dropsAfter;
    }
}

TEST(ReachabilityCheck, KeptConnectionClosedWhileIdleIsReplaced)
{
    LoopbackHttpServer server;
    server.setHandler([](const LoopbackHttpServer::Request &) { return Reply{.keepAlive = true}; });
    ReachabilityCheck check({server.url()}, 5s, 5s);
    ASSERT_EQ(waitForTask(check.check()), ReachabilityStatus::connected);
    server.closeConnections();
    pumpEvents(50ms);
    EXPECT_EQ(waitForTask(check.check()), ReachabilityStatus::connected);
    EXPECT_EQ(server.connectionCount(), 2);
}

TEST(ReachabilityCheck, TimedOutProbeDropsItsConnection)
{
    LoopbackHttpServer server;
    server.setHandler([&server](const LoopbackHttpServer::Request &) {
        return server.requests().size() == 2 ? Reply{.hang = true} : Reply{.keepAlive = true};
    });
    ReachabilityCheck check({server.url()}, 300ms, 5s);
    ASSERT_EQ(waitForTask(check.check()), ReachabilityStatus::connected);
    EXPECT_EQ(waitForTask(check.check()), ReachabilityStatus::disconnected);
    // The late answer of the hung request can't be taken for the next one.
    EXPECT_EQ(waitForTask(check.check()), ReachabilityStatus::connected);
    EXPECT_EQ(server.connectionCount(), 2);
}

TEST(ReachabilityCheck, ProbeLeftBehindByTheFirstAnswerDropsItsConnection)
{
    LoopbackHttpServer quick;
    LoopbackHttpServer slow;
    slow.setHandler([&slow](const LoopbackHttpServer::Request &) {
        return slow.requests().size() == 1 ? Reply{.hang = true} : Reply{.keepAlive = true};
    });
    ReachabilityCheck check({slow.url(), quick.url()}, 5s, 5s);
    ASSERT_EQ(waitForTask(check.check()), ReachabilityStatus::connected);
    ASSERT_EQ(waitForTask(check.check()), ReachabilityStatus::connected);
    ASSERT_TRUE(slow.waitForRequests(2));
    EXPECT_EQ(slow.connectionCount(), 2);
}

namespace {

// Self-signed for 127.0.0.1, valid for a century: trusted by nobody unless
// a test adds it.
constexpr char loopbackCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBkTCCATagAwIBAgIUKWz5MWOus4cszNrI6CXn4Ul220cwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNzA5MzIwMloYDzIxMjYxMTIz
MDkzMjAyWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAStfCAtXeBy4/Bkz4wWAA66GVuclRTJuu9yD93pl6cu/7zwzgvC9CSw
oryXPrwz+BXcnIxyuYmbfArluqAwinz0o2QwYjAdBgNVHQ4EFgQUHtW+0TESuHke
hWHjxpMijAPtguEwHwYDVR0jBBgwFoAUHtW+0TESuHkehWHjxpMijAPtguEwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0kAMEYC
IQD3CVxUqdEXzn/winaxad2MIbiGTV1cqaO8ByTM0d7NFgIhAOAM4NfTSIDlenIu
vAT/ZwZJCuasIluKi3ZXcbfLW1X9
-----END CERTIFICATE-----
)";

constexpr char loopbackKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgyuFyPQ5sbvgbKUX1
Kpb58041iOxuCw6lgV321sdQBlGhRANCAAStfCAtXeBy4/Bkz4wWAA66GVuclRTJ
uu9yD93pl6cu/7zwzgvC9CSworyXPrwz+BXcnIxyuYmbfArluqAwinz0
-----END PRIVATE KEY-----
)";

// Makes `certificate` a trusted authority of every new TLS connection
// while it lives.
class TrustedAuthority
{
public:
    explicit TrustedAuthority(const QSslCertificate &certificate)
        : m_saved(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = m_saved;
        trusting.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustedAuthority() { QSslConfiguration::setDefaultConfiguration(m_saved); }
    TrustedAuthority(const TrustedAuthority &) = delete;
    TrustedAuthority &operator=(const TrustedAuthority &) = delete;

private:
    QSslConfiguration m_saved;
};

} // namespace

TEST(ReachabilityCheck, HttpsAnswersOnlyWithATrustedCertificate)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    const QSslCertificate certificate(QByteArray(loopbackCertificate), QSsl::Pem);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(QSslKey(QByteArray(loopbackKey), QSsl::Ec, QSsl::Pem));
    ASSERT_FALSE(tls.localCertificate().isNull());
    ASSERT_FALSE(tls.privateKey().isNull());
    LoopbackHttpServer server(tls);
    server.setHandler([](const LoopbackHttpServer::Request &) { return Reply{.keepAlive = true}; });
    ASSERT_EQ(server.url().scheme(), QStringLiteral("https"));

    {
        ReachabilityCheck check({server.url()}, 5s, 5s);
        EXPECT_EQ(waitForTask(check.check()), ReachabilityStatus::disconnected);
        EXPECT_EQ(server.requests().size(), 0);
    }

    // Trusted, the same server answers, and its connection is kept.
    const TrustedAuthority trusted(certificate);
    ReachabilityCheck check({server.url()}, 5s, 5s);
    EXPECT_EQ(waitForTask(check.check()), ReachabilityStatus::connected);
    EXPECT_EQ(waitForTask(check.check()), ReachabilityStatus::connected);
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.connectionCount(), 1);
}
