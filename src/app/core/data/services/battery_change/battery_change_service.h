#pragma once

#include "app/core/data/services/local_storage/i_storage_observer.h"
#include "app/core/models/battery_change_model.h"
#include "platform/cron/cron_job_handle.h"

#include <QDate>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <optional>

class CronScheduler;
class LocalStorage;
class Timekeeper;

// Reminds the user when the UPS battery is due for replacement: checks the
// stored record at start-up and then once a calendar day, and publishes it
// on `changeDue` when the replacement date has come.
class BatteryChangeService : public QObject, public IStorageObserver
{
    Q_OBJECT

public:
    static inline const QString batteryChangeKey = QStringLiteral("battery_change_key");

    BatteryChangeService(LocalStorage &storage, CronScheduler &scheduler, Timekeeper &timekeeper,
                         QObject *parent = nullptr);
    ~BatteryChangeService() override;

    // The record last loaded or saved.
    std::optional<BatteryChangeModel> current;

    // Completes when the store has the record (observers are told).
    QCoro::Task<void> save(BatteryChangeModel model);

    QStringList listeningTo() const override { return {batteryChangeKey}; }
    void onUpdate(const QString &key, const QVariant &value) override;

    bool isScheduled() const { return m_job.isActive(); }
    bool isInitialized() const { return m_initialized; }

signals:
    void changeDue(const BatteryChangeModel &model);
    void initialized();

private:
    QCoro::Task<void> initialize();
    void verifyIfBatteryNeedsChange();
    void dailyCheck();
    void schedule();

    LocalStorage &m_storage;
    CronScheduler &m_scheduler;
    Timekeeper &m_timekeeper;
    CronJobHandle m_job;
    std::optional<QDate> m_lastCheck;
    bool m_initialized = false;
};
