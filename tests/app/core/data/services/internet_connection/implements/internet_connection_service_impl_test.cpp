/*
 * Follows the internet connection service as its reachability checks meet a loopback server that
 * answers or hangs on demand. The answer starts out absent, turns true or false with the checks,
 * and stays as it was once the service is closed.
 */
#include "app/core/data/services/internet_connection/implements/internet_connection_service_impl.h"
#include "platform/reachability/reachability_check.h"
#include "support/loopback_http_server.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Reply = LoopbackHttpServer::Reply;

namespace {

struct ReachabilityFixture : ::testing::Test {
    LoopbackHttpServer server;
    bool hang = false;
    // Built from the server's address, so it has to be declared after the server.
    ReachabilityCheck check{{server.url()}, 200ms, 10ms};

    void SetUp() override
    {
        // The flag is read at each request, so a test can change the outcome of the next check
        // without a new handler.
        server.setHandler([this](const LoopbackHttpServer::Request &) { return Reply{200, "{}", hang}; });
    }
};

} // namespace

TEST_F(ReachabilityFixture, AbsentUntilTheFirstCheckThenFollowsChanges)
{
    hang = true;
    InternetConnectionServiceImpl service(check);
    // No event has run since the service was made, so no check can have ended; absent is not the
    // same as false.
    EXPECT_EQ(service.isConnected(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return service.isConnected().has_value(); }));
    EXPECT_EQ(service.isConnected(), false);

    hang = false;
    ASSERT_TRUE(waitUntil([&] { return service.isConnected() == true; }));
    hang = true;
    ASSERT_TRUE(waitUntil([&] { return service.isConnected() == false; }));
}

TEST_F(ReachabilityFixture, CloseKeepsTheLastAnswer)
{
    InternetConnectionServiceImpl service(check);
    ASSERT_TRUE(waitUntil([&] { return service.isConnected() == true; }));
    service.close();
    hang = true;
    // Nothing listens any more, so no check runs and the answer stays.
    const qsizetype requests = server.requests().size();
    pumpEvents(400ms);
    // One more is allowed for a check that was already on its way when the service closed.
    EXPECT_LE(server.requests().size(), requests + 1);
    EXPECT_EQ(service.isConnected(), true);
}

TEST_F(ReachabilityFixture, CloseBeforeTheFirstAnswerStopsEverything)
{
    hang = true;
    InternetConnectionServiceImpl service(check);
    service.close();
    // The first check had gone out before the close. Its request still arrives, but its result
    // must not be stored, and no second check may follow.
    ASSERT_TRUE(server.waitForRequests(1));
    pumpEvents(400ms);
    EXPECT_EQ(service.isConnected(), std::nullopt);
    EXPECT_EQ(server.requests().size(), 1);
}
