/*
 * Checks how a subscription merges the connection stream and the status stream into three
 * handlers. The handlers append words to one shared list, so a test compares a single
 * comma-separated trail that shows order as well as content. Two fakes feed the streams, and each
 * test clears the list between the subscribing and the events it wants to judge.
 */
#include "app/core/data/services/get_status/ups_reading_subscription.h"

#include "support/fake_connection_state_service.h"
#include "support/fake_status_service.h"
#include "support/status_readings.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace {

class UpsReadingSubscriptionTest : public ::testing::Test
{
protected:
    std::unique_ptr<UpsReadingSubscription> subscribe()
    {
        return std::make_unique<UpsReadingSubscription>(
            connection, status, context.get(),
            UpsReadingSubscription::Handlers{
                .connected = [this] { calls << QStringLiteral("connected"); },
                .disconnected = [this] { calls << QStringLiteral("disconnected"); },
                .reading =
                    [this](const std::optional<StatusModel> &s) {
                        // Both forms leave a word, so an empty status shows in the trail as "none"
                        // instead of vanishing.
                        calls << (s ? QStringLiteral("reading %1").arg(s->power) : QStringLiteral("none"));
                    },
            });
    }

    std::string trail() const { return calls.join(',').toStdString(); }

    FakeConnectionStateService connection;
    FakeStatusService status;
    // A pointer, so that a test can destroy the context while the subscription lives on.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    QStringList calls;
};

} // namespace

TEST_F(UpsReadingSubscriptionTest, SaysAtOnceOnlyThatThePortIsClosedThenFollowsBothStreams)
{
    struct Case
    {
        const char *name;
        bool connectedAtStart;
        const char *atStart;
    };
    const Case cases[] = {
        {"closed", false, "disconnected"},
        {"open", true, ""},
    };
    for (const Case &c : cases) {
        calls.clear();
        // Set before subscribing, because the state at that moment decides whether anything is
        // said at once: a closed port is reported, an open one is not.
        connection.setConnected(c.connectedAtStart);
        auto subscription = subscribe();
        EXPECT_EQ(trail(), c.atStart) << c.name;
        EXPECT_TRUE(subscription->isActive()) << c.name;

        calls.clear();
        status.publish(Reading::mains(40));
        status.publish(std::nullopt);
        connection.setConnected(false);
        connection.setConnected(true);
        EXPECT_EQ(trail(), "reading 40,none,disconnected,connected") << c.name;
    }
}

TEST_F(UpsReadingSubscriptionTest, NothingArrivesAfterTheEndOrOnceTheContextIsGone)
{
    auto ended = subscribe();
    ended->end();
    EXPECT_FALSE(ended->isActive());
    auto orphaned = subscribe();
    context.reset();
    EXPECT_FALSE(orphaned->isActive());

    // Drops what was said on subscribing, leaving only what comes after both subscriptions have
    // ended.
    calls.clear();
    status.publish(Reading::mains());
    connection.setConnected(true);
    EXPECT_EQ(trail(), "");
}
