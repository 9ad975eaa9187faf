#include "app/core/data/services/oberix/heartbeat_scheduler.h"

#include "app/core/data/services/oberix/heartbeat_service.h"
#include "app/core/data/services/oberix/oberix_mediator.h"
#include "platform/cron/cron_scheduler.h"
#include "support/fake_cron_clock.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"

#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A heartbeat whose replies come only when the test lets them, each with the
// code set at that moment.
class GatedHeartbeat : public HeartbeatService
{
public:
    QCoro::Task<OberixShortResponseModel> call() override
    {
        ++calls;
        auto opened = qCoro(&gate, &QTimer::timeout);
        co_await opened;
        co_return OberixShortResponseModel{code, QStringLiteral("desc")};
    }
    void answer(int replyCode)
    {
        code = replyCode;
        gate.start(0);
    }

    QTimer gate;
    int code = 1000;
    int calls = 0;
};

class RecordingMediator : public OberixMediator
{
public:
    QCoro::Task<bool> start() override { co_return true; }
    QCoro::Task<void> stop(std::optional<int> code) override
    {
        stops.append(code.value_or(0));
        co_return;
    }
    void dispose() override {}
    QList<int> stops;
};

} // namespace

TEST(HeartbeatScheduler, AReplyToABeatOfAnEarlierStartStopsNothing)
{
    auto clock = std::make_shared<FakeCronClock>(QDateTime(QDate(2024, 1, 1), QTime(0, 5, 10, 250)));
    CronScheduler scheduler{clock};
    GatedHeartbeat heartbeat;
    heartbeat.gate.setSingleShot(true);
    RecordingMediator mediator;
    HeartbeatScheduler beats(scheduler, heartbeat);
    beats.setMediator(&mediator);

    waitForTask(beats.start());
    clock->advanceTo(QDateTime(clock->now().date(), QTime(0, 5, 30, 500)));
    ASSERT_TRUE(waitUntil([&] { return heartbeat.calls == 1; }));
    // The link is started again while that beat waits for its reply.
    waitForTask(beats.start());
    heartbeat.answer(170003);
    pumpEvents(100ms);
    EXPECT_TRUE(mediator.stops.isEmpty());

    // A refusal of the running start's own beat still drops the link.
    clock->advanceTo(QDateTime(clock->now().date(), QTime(0, 6, 0, 500)));
    ASSERT_TRUE(waitUntil([&] { return heartbeat.calls == 2; }));
    heartbeat.answer(170003);
    EXPECT_TRUE(waitUntil([&] { return mediator.stops == QList<int>{170003}; }));

    // After a stop, a late reply is ignored too.
    clock->advanceTo(QDateTime(clock->now().date(), QTime(0, 6, 30, 500)));
    ASSERT_TRUE(waitUntil([&] { return heartbeat.calls == 3; }));
    waitForTask(beats.stop());
    heartbeat.answer(170021);
    pumpEvents(100ms);
    EXPECT_EQ(mediator.stops, QList<int>{170003});
}
