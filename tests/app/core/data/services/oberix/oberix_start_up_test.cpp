#include "app/core/data/services/oberix/oberix_start_up.h"

#include "app/core/data/errors/oberix_exception.h"
#include "implements/oberix_link_fixture.h"
#include "support/manual_timekeeper.h"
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
            app, retryClock);
        EXPECT_TRUE(waitUntil([&] { return started->isDone(); }, 20s));
        return started;
    }

    // Lets the next pause pass, and waits for the sign-in it brings to
    // fail and be put off again.
    void nextRefusedSignIn(OberixStartUp &started, std::chrono::milliseconds pause)
    {
        const int before = asked;
        retryClock.advance(pause - 1ms);
        EXPECT_EQ(asked, before) << "a sign-in before its pause of " << pause.count() << " ms";
        retryClock.advance(1ms);
        EXPECT_TRUE(waitUntil([&] { return asked == before + 1 && started.isRetrying(); }))
            << "no sign-in after a pause of " << pause.count() << " ms";
    }

    ManualTimekeeper retryClock;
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

// The server refuses at login (the network is not up yet) and can be reached
// later: the link signs in by itself, after pauses that grow to their bound,
// having told the first failure only.
TEST_F(OberixStartUpTest, ASignInThatFindsNoServerIsTriedAgainUntilItSucceeds)
{
    server.stopListening();
    auto started = startUp();
    ASSERT_TRUE(waitUntil([&] { return started->isRetrying(); }));
    ASSERT_EQ(errors.size(), 1);
    try {
        std::rethrow_exception(errors.first());
    } catch (const ConnectionError &) {
    } catch (const std::exception &error) {
        ADD_FAILURE() << "told " << typeid(error).name();
    }
    for (const auto pause : {2s, 4s, 8s, 16s, 32s, 60s, 60s})
        nextRefusedSignIn(*started, pause);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(sender.isAuthorized());

    ASSERT_TRUE(server.resumeListening());
    retryClock.advance(60s);
    ASSERT_TRUE(waitUntil([&] { return sender.isAuthorized() && heartbeatScheduler.isRunning(); }));
    EXPECT_EQ(storedToken(), QStringLiteral("token-1"));
    EXPECT_EQ(requestsTo("/account/authorize").size(), 1);
    EXPECT_FALSE(started->isRetrying());
    EXPECT_EQ(retryClock.activeTimers(), 0);
    EXPECT_EQ(errors.size(), 1);
}

// What ends the retries or starts them over: switching the integration off,
// saving the settings again, a sign-in from the connection popup, disposal.
TEST_F(OberixStartUpTest, TheRetriesFollowTheSettingsAndOtherSignIns)
{
    server.stopListening();
    auto started = startUp();
    ASSERT_TRUE(waitUntil([&] { return started->isRetrying(); }));
    nextRefusedSignIn(*started, 2s);

    waitForTask(secure.set(QString(StorageKeys::isOberixEnabled), QStringLiteral("false")));
    EXPECT_FALSE(started->isRetrying());
    EXPECT_EQ(retryClock.activeTimers(), 0);
    int before = asked;
    retryClock.advance(5min);
    pumpEvents(100ms);
    EXPECT_EQ(asked, before);

    // Saved on again: from the shortest pause.
    waitForTask(secure.set(QString(StorageKeys::isOberixEnabled), QStringLiteral("true")));
    EXPECT_TRUE(started->isRetrying());
    nextRefusedSignIn(*started, 2s);
    nextRefusedSignIn(*started, 4s);
    waitForTask(secure.set(QString(StorageKeys::oberixDomain), QStringLiteral("127.0.0.1")));
    nextRefusedSignIn(*started, 2s);

    // The popup's own retry signs in: nothing more is tried.
    ASSERT_TRUE(server.resumeListening());
    EXPECT_TRUE(waitForTask(mediator->start()));
    EXPECT_FALSE(started->isRetrying());
    before = asked;
    retryClock.advance(5min);
    pumpEvents(100ms);
    EXPECT_EQ(asked, before);
    EXPECT_EQ(requestsTo("/account/authorize").size(), 1);

    // Disposed while a retry waits: no timer is left behind.
    server.stopListening();
    waitForTask(secure.set(QString(StorageKeys::oberixSecret), QStringLiteral("secret-2")));
    EXPECT_TRUE(started->isRetrying());
    started->dispose();
    EXPECT_FALSE(started->isRetrying());
    EXPECT_EQ(retryClock.activeTimers(), 0);
    retryClock.advance(5min);
    pumpEvents(100ms);
    EXPECT_EQ(asked, before);
}
