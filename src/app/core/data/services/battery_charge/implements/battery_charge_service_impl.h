#pragma once

#include "app/core/data/services/battery_charge/battery_charge_estimator.h"
#include "app/core/data/services/battery_charge/battery_charge_service.h"
#include "app/core/models/status_model.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

class GetSpecsService;
class GetStatusService;
class LocalStorage;
class Timekeeper;

// Estimates the battery charge from every reading of the status stream. The
// estimate needs the UPS's nominal battery voltage; until the rating is
// known readings are left unhandled, and the rating is asked again at most
// once per back-off interval, one request at a time.
class BatteryChargeServiceImpl : public QObject, public BatteryChargeService
{
    Q_OBJECT

public:
    static inline const QString peakDurationKey = QStringLiteral("battery_peak_duration_key");

    BatteryChargeServiceImpl(LocalStorage &storage, GetStatusService &status, GetSpecsService &specs,
                             Timekeeper &timekeeper,
                             std::chrono::milliseconds ratingRetry = std::chrono::seconds(30),
                             QObject *parent = nullptr);

    std::optional<double> value() const override { return m_estimator.value(); }
    std::optional<double> lastValue() const override { return m_lastValue; }

    const BatteryChargeEstimator &estimator() const { return m_estimator; }
    std::optional<double> nominalVoltage() const { return m_nominalVoltage; }

private:
    QCoro::Task<void> initialize();
    QCoro::Task<void> handleBattery(StatusModel reading);
    // Asks the rating unless a request is in flight or the last one failed
    // less than the back-off ago. True when a rating is known afterwards.
    QCoro::Task<bool> ensureRating();
    void storePeakDuration(int minutes);

    LocalStorage &m_storage;
    GetStatusService &m_status;
    GetSpecsService &m_specs;
    Timekeeper &m_timekeeper;
    std::chrono::milliseconds m_ratingRetry;
    BatteryChargeEstimator m_estimator;

    std::optional<double> m_lastValue;
    std::optional<double> m_nominalVoltage;
    bool m_ratingInFlight = false;
    std::optional<qint64> m_lastRatingFailureMs;
};
