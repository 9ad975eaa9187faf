#include "platform/reachability/reachability_check.h"
#include "support/loopback_http_server.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"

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
