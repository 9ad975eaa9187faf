#include "app/core/data/services/battery_charge/implements/battery_charge_service_impl.h"

#include "app/core/data/services/battery_charge/battery_charge_curves.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/ups_serial/get_specs_service.h"
#include "app/core/utils/run_detached.h"
#include "platform/timing/timekeeper.h"

#include <QPointer>

BatteryChargeServiceImpl::BatteryChargeServiceImpl(LocalStorage &storage, GetStatusService &status,
                                                   GetSpecsService &specs, Timekeeper &timekeeper,
                                                   std::chrono::milliseconds ratingRetry, QObject *parent)
    : QObject(parent), m_storage(storage), m_status(status), m_specs(specs), m_timekeeper(timekeeper),
      m_ratingRetry(ratingRetry), m_estimator(timekeeper, [this](int minutes) { storePeakDuration(minutes); })
{
    runDetached(initialize());
    connect(&m_status, &GetStatusService::statusReceived, this, [this](const std::optional<StatusModel> &reading) {
        if (!reading)
            return;
        // With the rating known the estimate moves at once; only a missing
        // rating needs the task that asks for it.
        if (m_nominalVoltage) {
            m_lastValue = m_estimator.value();
            m_estimator.handle(*reading, *m_nominalVoltage);
            return;
        }
        runDetached(handleBattery(*reading));
    });
}

QCoro::Task<void> BatteryChargeServiceImpl::initialize()
{
    // The store may answer after the service is gone.
    QPointer<BatteryChargeServiceImpl> self(this);
    try {
        const std::optional<int> minutes = co_await m_storage.get<int>(peakDurationKey);
        if (!self)
            co_return;
        m_estimator.setIncrementRate(BatteryChargeCurves::incrementRate(minutes.value_or(0)));
    } catch (...) {
        // The built-in rate stays.
    }
    // At start-up the UPS is usually not found yet, so this request fails
    // for that reason alone: the first reading asks again at once instead of
    // waiting out the back-off (no estimate, no recording meanwhile).
    if (!self)
        co_return;
    QCoro::Task<bool> rating = ensureRating();
    if (!(co_await rating) && self)
        m_lastRatingFailureMs.reset();
}

QCoro::Task<bool> BatteryChargeServiceImpl::ensureRating()
{
    if (m_nominalVoltage)
        co_return true;
    if (m_ratingInFlight)
        co_return false;
    const qint64 now = m_timekeeper.monotonicMs();
    if (m_lastRatingFailureMs && now - *m_lastRatingFailureMs < m_ratingRetry.count())
        co_return false;

    m_ratingInFlight = true;
    std::optional<double> nominal;
    // The rating may answer after the service is gone (the core disposed
    // meanwhile): then nothing of it is touched.
    QPointer<BatteryChargeServiceImpl> self(this);
    try {
        QCoro::Task<std::optional<SpecsModel>> asking = m_specs.call();
        const std::optional<SpecsModel> specs = co_await asking;
        // A zero or negative rating would scale every voltage to infinity.
        if (specs && specs->nominalBatteryVoltage > 0)
            nominal = specs->nominalBatteryVoltage;
    } catch (...) {
    }
    if (!self)
        co_return false;
    m_ratingInFlight = false;
    if (!nominal) {
        m_lastRatingFailureMs = m_timekeeper.monotonicMs();
        co_return false;
    }
    m_nominalVoltage = nominal;
    co_return true;
}

QCoro::Task<void> BatteryChargeServiceImpl::handleBattery(StatusModel reading)
{
    m_lastValue = m_estimator.value();
    if (!m_nominalVoltage) {
        QCoro::Task<bool> rating = ensureRating();
        if (!(co_await rating))
            co_return;
    }
    m_estimator.handle(reading, *m_nominalVoltage);
}

void BatteryChargeServiceImpl::storePeakDuration(int minutes)
{
    runDetached(m_storage.set(peakDurationKey, minutes));
}
