#include "app/core/data/services/battery_change/battery_change_service.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/utils/run_detached.h"
#include "platform/cron/cron_scheduler.h"
#include "platform/timing/timekeeper.h"

#include <QPointer>
#include <QTimer>

BatteryChangeService::BatteryChangeService(LocalStorage &storage, CronScheduler &scheduler, Timekeeper &timekeeper,
                                           QObject *parent)
    : QObject(parent), m_storage(storage), m_scheduler(scheduler), m_timekeeper(timekeeper)
{
    m_storage.addObserver(this);
    // From the event loop, so whoever created the service is listening when
    // the start-up check publishes.
    QTimer::singleShot(0, this, [this] { runDetached(initialize()); });
}

BatteryChangeService::~BatteryChangeService()
{
    // The scheduler and the store outlive us and must not call back.
    m_job.cancel();
    m_storage.removeObserver(this);
}

QCoro::Task<void> BatteryChangeService::initialize()
{
    const QPointer<BatteryChangeService> self(this);
    try {
        const std::optional<QString> text = co_await m_storage.get<QString>(batteryChangeKey);
        if (!self)
            co_return;
        if (text) {
            if (const std::optional<BatteryChangeModel> model = BatteryChangeModel::fromJson(*text)) {
                current = model;
                verifyIfBatteryNeedsChange();
                schedule();
            }
        }
    } catch (...) {
    }
    m_initialized = true;
    emit initialized();
}

QCoro::Task<void> BatteryChangeService::save(BatteryChangeModel model)
{
    co_await m_storage.set(batteryChangeKey, model.toJson());
}

void BatteryChangeService::onUpdate(const QString &key, const QVariant &value)
{
    if (key != batteryChangeKey)
        return;
    const std::optional<BatteryChangeModel> model = BatteryChangeModel::fromJson(value.toString());
    if (!model)
        return;
    current = model;
    // A record entered while the program runs is checked from the next
    // calendar day on, like one found at start-up.
    if (!m_job.isActive()) {
        m_lastCheck = m_timekeeper.now().date();
        schedule();
    }
}

void BatteryChangeService::verifyIfBatteryNeedsChange()
{
    m_lastCheck = m_timekeeper.now().date();
    if (current && m_timekeeper.now() >= current->nextChangeDate())
        emit changeDue(*current);
}

void BatteryChangeService::dailyCheck()
{
    // The scheduler also runs a new job at its first tick; the day of the
    // start-up check must not warn twice.
    if (m_lastCheck && *m_lastCheck == m_timekeeper.now().date())
        return;
    verifyIfBatteryNeedsChange();
}

void BatteryChangeService::schedule()
{
    m_job = m_scheduler.schedule(CronSchedule{.dayOfMonth = CronField::any()}, [this] { dailyCheck(); });
}
