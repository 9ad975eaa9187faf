/*
 * Drives the whole Oberix link through its mediator and checks what goes over the wire and what is
 * left behind. A start signs in, stores the token and arms the heartbeat and refresh jobs; a
 * refusing reply or a stop undoes this. Tests of a single scenario use the inherited link, while
 * the table tests build a new one for each row so that no code, token or request carries over.
 * Cron time moves by hand, but replies need the real event loop, so a clock step is followed by a
 * wait or a short pump.
 */
#include "app/core/data/errors/oberix_exception.h"
#include "app/core/data/utils/encryption_utils.h"
#include "oberix_link_fixture.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <typeinfo>

using namespace std::chrono_literals;

namespace {

struct OberixMediatorTest : ::testing::Test, OberixLinkFixture {
    void startRunning()
    {
        ASSERT_TRUE(waitForTask(mediator->start()));
        // The jobs may be armed after start() has returned, so both schedulers are awaited before
        // a test moves the clock.
        ASSERT_TRUE(waitUntil([&] { return tokenScheduler.isRunning() && heartbeatScheduler.isRunning(); }));
    }

    // Lets cron time run to `time` (today), then lets the calls it started
    // reach the server.
    void runUntil(QTime time, const char *call, int count)
    {
        // The date stays the same, so the times have to go forward from the fixture's
        // 00:05:10.250. The wait also accepts more requests than count; a test that needs an exact
        // number checks it separately.
        clock->advanceTo(QDateTime(clock->now().date(), time));
        ASSERT_TRUE(waitUntil([&] { return requestsTo(call).size() >= count; }, 20s)) << call;
    }

    const std::type_info &errorType(int i) const
    {
        try {
            std::rethrow_exception(errors.value(i));
        } catch (const std::exception &e) {
            return typeid(e);
        }
        return typeid(void);
    }
};

} // namespace

TEST_F(OberixMediatorTest, SignsInWithASignedTimestampAndKeepsTheToken)
{
    secure.put(QString(StorageKeys::oberixToken), QStringLiteral("token-old"));
    // The sign-in is stamped with the wall clock and not with the cron clock, which stands in
    // 2024, so the bounds come from the system time.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    startRunning();

    const auto signIns = requestsTo("/account/authorize");
    ASSERT_EQ(signIns.size(), 1);
    const auto &request = signIns[0];
    EXPECT_EQ(request.method, "POST");
    const QJsonObject body = request.json();
    EXPECT_EQ(body.keys(), (QStringList{"accessKey", "signature", "timestamp"}));
    EXPECT_EQ(body["accessKey"].toString(), "access-1");
    const QString timestamp = body["timestamp"].toString();
    EXPECT_GE(timestamp.toLongLong(), before);
    EXPECT_LE(timestamp.toLongLong(), QDateTime::currentMSecsSinceEpoch());
    // The signature covers the timestamp text exactly as it was sent, keyed with the stored
    // secret.
    EXPECT_EQ(body["signature"].toString(), EncryptionUtils::HMACSHA256(timestamp, "secret-1"));
    EXPECT_EQ(request.headers.value("content-type"), "application/json;charset=UTF-8");
    EXPECT_TRUE(request.headers.contains("accept-language"));
    // The stored token travels with every call, the sign-in included.
    EXPECT_EQ(request.headers.value("x-subject-token"), "token-old");
    EXPECT_EQ(storedToken(), "token-1");
    EXPECT_TRUE(sender.isAuthorized());
}

TEST_F(OberixMediatorTest, SignInFailures)
{
    enum Setup { none, disabled, noAccessKey, noSecretKey, code170003, code170010, otherCode, successWithoutData,
                 refused, unanswered, notJson };
    const struct {
        const char *name;
        Setup setup;
        const std::type_info *error; // none: start gives false
        bool requestSent;
        // True for a refusal code, a success without data and a setting that stops the start
        // early. A failed connection, a missing answer or an unreadable body removes the old
        // token.
        bool tokenKept;
    } cases[] = {
        {"stored as off", disabled, nullptr, false, true},
        {"no access key", noAccessKey, &typeid(AccessKeyException), false, true},
        {"no secret key", noSecretKey, &typeid(SecretKeyException), false, true},
        {"access key refused", code170003, &typeid(AccessKeyException), true, true},
        {"secret key refused", code170010, &typeid(SecretKeyException), true, true},
        {"another code", otherCode, &typeid(UnexpectedError), true, true},
        {"success without data", successWithoutData, &typeid(UnexpectedError), true, true},
        {"connection refused", refused, &typeid(ConnectionError), false, false},
        {"no answer", unanswered, &typeid(OberixTimeoutError), true, false},
        {"reply is no JSON", notJson, &typeid(UnexpectedError), true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OberixLinkFixture link;
        link.secure.put(QString(StorageKeys::oberixToken), QStringLiteral("token-old"));
        switch (c.setup) {
        case disabled:
            link.secure.put(QString(StorageKeys::isOberixEnabled), QStringLiteral("false"));
            break;
        case noAccessKey:
            waitForTask(link.secure.remove(QString(StorageKeys::oberixAccess)));
            break;
        case noSecretKey:
            waitForTask(link.secure.remove(QString(StorageKeys::oberixSecret)));
            break;
        case code170003:
            link.authorizeCode = 170003;
            break;
        case code170010:
            link.authorizeCode = 170010;
            break;
        case otherCode:
            // At sign-in this code ends as UnexpectedError, while the same 170021 in a heartbeat
            // or push reply is a TriggerError.
            link.authorizeCode = 170021;
            break;
        case successWithoutData:
            link.authorizeWithData = false;
            break;
        case refused:
            link.http.onUpdate(QString(StorageKeys::oberixDomain), QStringLiteral("127.0.0.1"));
            // A closed port refuses the connection, so the loopback server records no request for
            // this row.
            link.client.setBaseUrl(*OberixHttpDecorator::baseUrlFor("127.0.0.1", LoopbackHttpServer::closedPort()));
            break;
        case unanswered:
            // The last field makes the server hold back its reply: the request is recorded, but
            // the call runs into its time-out.
            link.server.setHandler([](const auto &) { return LoopbackHttpServer::Reply{200, "{}", true}; });
            break;
        case notJson:
            link.server.setHandler([](const auto &) { return LoopbackHttpServer::Reply{200, "<html>", false}; });
            break;
        case none:
            break;
        }

        try {
            EXPECT_FALSE(waitForTask(link.mediator->start()));
            // Reached when start() returned normally, which is right just for the row stored as
            // off.
            EXPECT_EQ(c.error, nullptr) << "no failure";
        } catch (const OberixException &e) {
            ASSERT_NE(c.error, nullptr) << e.what();
            // typeid on a reference to a polymorphic object gives the class that was thrown, so a
            // base or sibling class does not pass.
            EXPECT_EQ(typeid(e), *c.error) << typeid(e).name();
        }
        EXPECT_EQ(!link.server.requests().isEmpty(), c.requestSent);
        EXPECT_EQ(link.storedToken() == "token-old", c.tokenKept);
        EXPECT_FALSE(link.heartbeatScheduler.isRunning());
        EXPECT_FALSE(link.sender.isAuthorized());
    }
}

TEST_F(OberixMediatorTest, HeartbeatAtSecondsZeroAndThirty)
{
    startRunning();
    runUntil(QTime(0, 5, 30, 500), "/account/heartbeat", 1);
    // Half a second before the next beat is due. No second 0 or 30 lies between 00:05:30.5 and
    // 00:05:59.5, so the count has to stay at one.
    clock->advanceTo(QDateTime(clock->now().date(), QTime(0, 5, 59, 500)));
    pumpEvents(200ms);
    EXPECT_EQ(requestsTo("/account/heartbeat").size(), 1);
    runUntil(QTime(0, 6, 0, 500), "/account/heartbeat", 2);
    runUntil(QTime(0, 6, 30, 500), "/account/heartbeat", 3);

    const auto beat = requestsTo("/account/heartbeat").first();
    EXPECT_TRUE(beat.body.isEmpty());
    EXPECT_EQ(beat.headers.value("x-subject-token"), "token-1");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(OberixMediatorTest, TokenRefreshAtMinutesZeroTwentyAndForty)
{
    startRunning();
    clock->advanceTo(QDateTime(clock->now().date(), QTime(0, 19, 59, 500)));
    pumpEvents(200ms);
    EXPECT_TRUE(requestsTo("/account/token/update").isEmpty());
    runUntil(QTime(0, 20, 0, 500), "/account/token/update", 1);
    // The request reaches the server before the new token is stored. Moving the clock earlier
    // could let the next refresh carry token-1 again.
    ASSERT_TRUE(waitUntil([&] { return storedToken() == "token-2"; }));
    runUntil(QTime(0, 40, 0, 500), "/account/token/update", 2);
    runUntil(QTime(1, 0, 0, 500), "/account/token/update", 3);

    const auto refreshes = requestsTo("/account/token/update");
    // A refresh carries the token handed out before it: the first sends token-1 from the sign-in
    // and receives token-2, which the second one sends.
    for (qsizetype i = 0; i < refreshes.size(); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject body = refreshes[i].json();
        EXPECT_EQ(body.keys(), (QStringList{"signature", "timestamp", "token"}));
        EXPECT_EQ(body["signature"].toString(), EncryptionUtils::HMACSHA256(body["timestamp"].toString(), "secret-1"));
        // The body and the header both carry the newest session token.
        const QString expected = QStringLiteral("token-%1").arg(i + 1);
        EXPECT_EQ(body["token"].toString(), expected);
        EXPECT_EQ(refreshes[i].headers.value("x-subject-token"), expected.toUtf8());
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(OberixMediatorTest, ARefusingReplyDropsTheLinkAndReportsWhy)
{
    enum Call { heartbeatCall, refreshCall, pushCall };
    // Codes are judged by the call they answer: 170003 means a bad access key at sign-in but a
    // lost connection in a heartbeat reply.
    const struct {
        const char *name;
        Call call;
        int code;
        const std::type_info *error;
    } cases[] = {
        {"heartbeat, source refused", heartbeatCall, 170023, &typeid(SourceError)},
        {"heartbeat, trigger refused", heartbeatCall, 170021, &typeid(TriggerError)},
        {"heartbeat, other code", heartbeatCall, 170003, &typeid(ConnectionLostError)},
        {"refresh, other code", refreshCall, 500, &typeid(ConnectionLostError)},
        {"push, trigger refused", pushCall, 170021, &typeid(TriggerError)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OberixLinkFixture link;
        ASSERT_TRUE(waitForTask(link.mediator->start()));
        ASSERT_TRUE(waitUntil([&] { return link.heartbeatScheduler.isRunning() && link.tokenScheduler.isRunning(); }));
        switch (c.call) {
        case heartbeatCall:
            link.heartbeatCode = c.code;
            link.clock->advanceTo(QDateTime(link.clock->now().date(), QTime(0, 5, 30, 500)));
            break;
        case refreshCall:
            link.refreshCode = c.code;
            // This step also crosses heartbeat times, but heartbeatCode is still 1000, so the
            // refusal can come from the refresh alone.
            link.clock->advanceTo(QDateTime(link.clock->now().date(), QTime(0, 20, 0, 500)));
            break;
        case pushCall:
            link.pushCode = c.code;
            // A push needs no clock step. The refusal does not come out of send() as an exception;
            // it shows up in link.errors like the others.
            waitForTask(link.notifier.send(Event{EventType::gridFailure, std::nullopt}));
            break;
        }
        ASSERT_TRUE(waitUntil([&] { return !link.errors.isEmpty(); }, 20s));
        // Gives a second report time to arrive, since a refusal has to be reported once.
        pumpEvents(100ms);
        ASSERT_EQ(link.errors.size(), 1);
        try {
            std::rethrow_exception(link.errors[0]);
        } catch (const std::exception &e) {
            EXPECT_EQ(typeid(e), *c.error) << typeid(e).name();
        }
        EXPECT_FALSE(link.heartbeatScheduler.isRunning());
        EXPECT_FALSE(link.tokenScheduler.isRunning());
        // Both jobs have to be gone from the cron scheduler itself, or they would fire again at
        // the next due time.
        EXPECT_EQ(link.scheduler.jobCount(), 0);
        EXPECT_FALSE(link.sender.isAuthorized());
        EXPECT_EQ(link.storedToken(), std::nullopt);
    }
}

TEST_F(OberixMediatorTest, PushesEventsWhileRunningAndNothingAfterStop)
{
    startRunning();
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    waitForTask(notifier.send(Event{EventType::lowBattery, QStringLiteral("20")}));
    ASSERT_EQ(requestsTo("/bridge/event/push").size(), 1);
    const QJsonObject body = requestsTo("/bridge/event/push")[0].json();
    EXPECT_EQ(body.keys(), (QStringList{"eventId", "eventSourceCode", "eventSourceName", "eventTime", "eventTypeCode",
                                        "eventTypeName", "remark"}));
    const QString id = body["eventId"].toString();
    // 36 characters are 32 hexadecimal digits and four hyphens, so the identifier travels without
    // braces.
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(QUuid::fromString(id).version(), QUuid::Random);
    // The event time is a JSON number in seconds, unlike the sign-in timestamp, which is text in
    // milliseconds.
    EXPECT_GE(body["eventTime"].toInteger(), before);
    EXPECT_LE(body["eventTime"].toInteger(), QDateTime::currentSecsSinceEpoch());
    EXPECT_EQ(body["eventSourceCode"].toString(), "7");
    EXPECT_EQ(body["eventSourceName"].toString(), "source");
    EXPECT_EQ(body["eventTypeCode"].toString(), "T42");
    EXPECT_EQ(body["eventTypeName"].toString(), "trigger");
    const EventType type = EventType::lowBattery;
    // The white space is part of the expected text: six spaces ahead of both lines, then a line
    // break and four spaces at the end.
    EXPECT_EQ(body["remark"].toString(), "      " + type.title() + ".\n      " +
                                             type.getNotificationMessage(QStringLiteral("20")) + "\n    ");
    // Accepted: the link keeps running.
    EXPECT_TRUE(heartbeatScheduler.isRunning());
    EXPECT_TRUE(sender.isAuthorized());

    waitForTask(mediator->stop());
    EXPECT_EQ(storedToken(), std::nullopt);
    EXPECT_EQ(scheduler.jobCount(), 0);
    // The sign-in and the first push are cleared away, so a request found below was sent after the
    // stop. In that state send() has to finish without an exception.
    server.clearRequests();
    waitForTask(notifier.send(Event{EventType::gridFailure, std::nullopt}));
    pumpEvents(100ms);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(OberixMediatorTest, APushWithoutStoredCodesFails)
{
    // Sign-in needs the access and secret keys but not the trigger, so the link starts normally
    // and the gap shows at the push.
    waitForTask(secure.remove(QString(StorageKeys::oberixTrigger)));
    startRunning();
    // The failure comes before a request is made and goes to the caller of send(), in contrast to
    // a refusal by the server.
    EXPECT_THROW(waitForTask(notifier.send(Event{EventType::gridFailure, std::nullopt})), std::exception);
    EXPECT_TRUE(requestsTo("/bridge/event/push").isEmpty());
}

TEST_F(OberixMediatorTest, StartAgainReArmsOneJobEach)
{
    startRunning();
    // A second start with no stop in between signs in again, hence token-2 below, and must replace
    // the armed jobs: four jobs would mean that the first pair survived.
    startRunning();
    EXPECT_EQ(scheduler.jobCount(), 2);
    EXPECT_EQ(storedToken(), "token-2");
    runUntil(QTime(0, 5, 30, 500), "/account/heartbeat", 1);
    // runUntil() accepts extra requests, so the loop runs on for a while to let a duplicate beat
    // arrive before the exact count.
    pumpEvents(200ms);
    EXPECT_EQ(requestsTo("/account/heartbeat").size(), 1);
}
