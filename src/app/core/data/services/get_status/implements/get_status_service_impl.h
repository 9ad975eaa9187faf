#pragma once

#include "app/core/data/services/get_status/get_status_service.h"
#include "platform/cron/cron_job_handle.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>

class CronScheduler;
class UpsSerialService;

// Polls the UPS status ("Q1") on every whole second of the shared cron
// scheduler. Polls never overlap: a second that falls due during a slow poll
// becomes one further poll right after it.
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

private:
    void _startTask();
    static QCoro::Task<> _handleStatus(QPointer<GetStatusServiceImpl> self);
    void publish(const std::optional<StatusModel> &status);

    QPointer<UpsSerialService> m_upsSerial;
    CronScheduler *m_scheduler;
    std::optional<StatusModel> m_lastStatus;
    std::optional<CronJobHandle> m_job;
    bool m_closed = false;
};
