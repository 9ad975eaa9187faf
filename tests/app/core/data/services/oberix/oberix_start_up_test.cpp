#include "app/core/data/services/oberix/oberix_start_up.h"

#include "app/core/data/errors/oberix_exception.h"
#include "implements/oberix_link_fixture.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace std::chrono_literals;

namespace {

// The whole link against the loopback server, started as the program does
// when it starts.
struct OberixStartUpTest : ::testing::Test, OberixLinkFixture {
    std::unique_ptr<OberixStartUp> startUp()
    {
        auto shared = std::shared_ptr<OberixMediator>(mediator.get(), [](OberixMediator *) {});
        auto started = std::make_unique<OberixStartUp>(
            secure,
            [this, shared] {
                ++asked;
                return shared;
            },
            app);
        EXPECT_TRUE(waitUntil([&] { return started->isDone(); }, 20s));
        return started;
    }

    int asked = 0;
};

} // namespace

// On and configured: the link signs in by itself, and the events notified
// from then on reach the server.
TEST_F(OberixStartUpTest, TheStoredIntegrationSignsInAtStartAndEventsReachTheServer)
{
    auto started = startUp();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(requestsTo("/account/authorize").size(), 1);
    EXPECT_EQ(storedToken(), QStringLiteral("token-1"));
    ASSERT_TRUE(waitUntil([&] { return sender.isAuthorized() && heartbeatScheduler.isRunning(); }));

    waitForTask(notifier.send(Event{EventType::gridFailure, std::nullopt}));
    ASSERT_EQ(requestsTo("/bridge/event/push").size(), 1);
    EXPECT_EQ(requestsTo("/bridge/event/push").first().json()["eventTypeCode"].toString(), "T42");
    EXPECT_TRUE(errors.isEmpty());
}

// Off, or not configured: nothing is asked of the link or the server, and
// nothing is told.
TEST_F(OberixStartUpTest, NothingStartsUnlessOnAndConfigured)
{
    struct Case {
        const char *name;
        QLatin1String key;
        QVariant value; // invalid: the key is not stored
    };
    const Case cases[] = {
        {"switched off", StorageKeys::isOberixEnabled, QStringLiteral("false")},
        {"never switched on", StorageKeys::isOberixEnabled, QVariant()},
        {"no server", StorageKeys::oberixDomain, QVariant()},
        {"no access key", StorageKeys::oberixAccess, QStringLiteral("")},
        {"no secret key", StorageKeys::oberixSecret, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant kept = secure.value(QString(c.key));
        waitForTask(secure.set(QString(c.key), c.value, false));
        asked = 0;
        auto started = startUp();
        pumpEvents(100ms);
        EXPECT_EQ(asked, 0);
        EXPECT_TRUE(server.requests().isEmpty());
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_FALSE(sender.isAuthorized());
        secure.put(QString(c.key), kept);
    }
}

// A sign-in that fails is told on the in-app error stream, where the
// connection popup takes it up.
TEST_F(OberixStartUpTest, AFailedSignInIsTold)
{
    struct Case {
        const char *name;
        int code;
        const std::type_info &error;
    };
    const Case cases[] = {
        {"secret key refused", 170010, typeid(SecretKeyException)},
        {"access key refused", 170003, typeid(AccessKeyException)},
        {"another code", 500, typeid(UnexpectedError)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        authorizeCode = c.code;
        auto started = startUp();
        ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }, 10s));
        try {
            std::rethrow_exception(errors.first());
        } catch (const std::exception &error) {
            EXPECT_EQ(typeid(error), c.error) << typeid(error).name();
        }
        EXPECT_FALSE(sender.isAuthorized());
    }
}
