#pragma once

#include "app/core/data/services/get_status/get_status_service.h"
#include "platform/async/outcome.h"
#include "platform/cron/cron_job_handle.h"
#include "platform/hot_path.h"

#include <QCoroTask>
#include <QPointer>

#include <chrono>
#include <optional>

class CronScheduler;
class UpsSerialService;

// Polls the UPS status ("Q1") on every whole second of the shared cron
// scheduler's clock. Polls never overlap: a second that falls due during a
// slow poll becomes one further poll right after it.
//
// On a clock that runs in real time the service keeps the seconds itself and
// asks each reading for its second ahead of time, so that the serial link's
// own thread waits for the second and this thread wakes once a reading, for
// the reply. On a clock driven by hand (tests) the poll is a cron job.
class GetStatusServiceImpl final : public GetStatusService
{
    Q_OBJECT

public:
    // Starts polling at once. Both must outlive this service.
    GetStatusServiceImpl(UpsSerialService *upsSerial, CronScheduler *scheduler, QObject *parent = nullptr);
    ~GetStatusServiceImpl() override;

    std::optional<StatusModel> lastStatus() const override { return m_lastStatus; }
    // Cancels the poll, then ends the stream.
    void close() override;

    // The wall-clock second (ms since the epoch) of the poll after the one
    // due at `due`, the clock reading `now` once it ended: the next second,
    // or at once (`now`'s own second) after a poll slower than a second,
    // or the next second of `now` after the wall clock went back.
    static qint64 nextDue(qint64 due, qint64 now);

private:
    void _startTask();
    // The poll on a clock that runs in real time, one reading at a time:
    // asks for the reading of the wall-clock second `due`, ...
    void _pollAt(qint64 due);
    void _ask(qint64 due, std::chrono::steady_clock::time_point at);
    // ... takes it, and goes on with the next second once `at` has come.
    void _afterPoll(qint64 due, std::chrono::steady_clock::time_point at);
    // `then` on this thread once the steady clock reaches `at`, on a precise
    // timer (a coarse one may end a little early); at once when it has.
    template<typename Then>
    VANTELO_HOT_PATH void _at(std::chrono::steady_clock::time_point at, Then then);
    // The poll as a cron job (a clock driven by hand).
    static QCoro::Task<> _handleStatus(QPointer<GetStatusServiceImpl> self);
    // What a poll's outcome leaves: published, or the last reading cleared
    // or kept.
    void _take(Outcome<StatusModel> outcome);
    void publish(const std::optional<StatusModel> &status);
    bool isPolling() const;

    QPointer<UpsSerialService> m_upsSerial;
    CronScheduler *m_scheduler;
    std::optional<StatusModel> m_lastStatus;
    std::optional<CronJobHandle> m_job;
    bool m_selfTimed = false;
    bool m_closed = false;
    // Handed to each reading's callback: copied, it costs less than one
    // made anew every second.
    const QPointer<GetStatusServiceImpl> m_self{this};
};
