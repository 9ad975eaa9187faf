#pragma once

#include "app/core/data/services/get_status/get_status_service.h"
#include "platform/async/outcome.h"
#include "platform/timing/wall_deadline.h"

#include <QPointer>

#include <optional>

class CronClock;
class CronScheduler;
class UpsSerialService;

// Polls the UPS status ("Q1") on every whole second of the shared cron
// scheduler's clock. Polls never overlap: a second that falls due during a
// slow poll becomes one further poll right after it.
//
// The service keeps its seconds itself rather than by a cron job: it hands
// each reading to the serial link with its second, as a deadline of the
// clock, and the link's own thread waits for it. This thread then wakes once
// a reading, for the reply. A clock that tests drive by hand gives deadlines
// that come when it is moved, so tests run this same chain.
class GetStatusServiceImpl final : public GetStatusService
{
    Q_OBJECT

public:
    // Starts polling at once. Both must outlive this service.
    GetStatusServiceImpl(UpsSerialService *upsSerial, CronScheduler *scheduler, QObject *parent = nullptr);

    std::optional<StatusModel> lastStatus() const override { return m_lastStatus; }
    // Stops the poll and ends the stream.
    void close() override;

    // The wall-clock second (ms since the epoch) of the poll after the one
    // due at `due`, the clock reading `now` once it ended: the next second,
    // or at once (`now`'s own second) after a poll slower than a second,
    // or the next second of `now` after the wall clock went back.
    static qint64 nextDue(qint64 due, qint64 now);

private:
    void _startTask();
    // One reading at a time: asks for the reading of the wall-clock second
    // `due`, ...
    void _pollAt(qint64 due);
    void _ask(qint64 due, const WallDeadline &at);
    // ... takes it, and goes on with the next second once `at` has come.
    void _afterPoll(qint64 due, const WallDeadline &at);
    // What a poll's outcome leaves: published, or the last reading cleared
    // or kept.
    void _handleStatus(Outcome<StatusModel> outcome);
    void publish(const std::optional<StatusModel> &status);
    bool isPolling() const;
    const CronClock &clock() const;

    QPointer<UpsSerialService> m_upsSerial;
    CronScheduler *m_scheduler;
    std::optional<StatusModel> m_lastStatus;
    bool m_started = false;
    bool m_closed = false;
};
