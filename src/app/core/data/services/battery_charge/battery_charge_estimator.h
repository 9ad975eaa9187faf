#pragma once

#include "app/core/data/services/battery_charge/charge_state.h"
#include "app/core/models/status_model.h"
#include "platform/timing/timekeeper.h"

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>

// Follows the battery through its phases from one reading a second and turns
// the battery voltage into a state of charge in percent. While charging a
// rising voltage mean is mapped onto the recharge curve and the charger's
// peak (14.2 V) and float (13.5-13.6 V) voltages finish the charge on timers;
// while discharging it waits for a stable window, then maps a falling mean
// onto the discharge curve.
class BatteryChargeEstimator
{
public:
    // `peakLearnt` receives the whole minutes of each completed peak phase.
    BatteryChargeEstimator(Timekeeper &timekeeper, std::function<void(int)> peakLearnt);
    ~BatteryChargeEstimator();

    void setIncrementRate(double percentPerMinute) { m_incrementBattery = percentPerMinute; }
    double incrementRate() const { return m_incrementBattery; }

    // One reading, with the UPS's nominal battery voltage (> 0).
    void handle(const StatusModel &reading, double nominalVoltage);

    // The published estimate: at most two decimals, at most 100; absent until
    // the first reading was handled.
    std::optional<double> value() const;

    ChargeState state() const { return m_chargeState; }
    std::optional<double> charge() const { return m_charge; }
    int windowSize() const { return m_maxSamples; }
    int sampleCount() const { return int(m_samples.size()); }

private:
    static bool inFloatBand(double volts);
    static bool atPeak(double volts);

    void handleStartingApplication(bool charging, double volts, int load);
    void handleStateChange(bool charging, double volts, int load);
    void handleRechargingState(double volts);
    void handleDischargingState(bool upsOff, int load, double volts);
    void handleVoltageCalibration(double volts);
    void rechargingBattery(double volts);
    void dischargingBattery(double volts);
    void startVerificationTimer();
    void verificationTick(TimerHandle *self);
    void startIncrementingTimer();
    void incrementTick();
    double mean() const;

    Timekeeper &m_timekeeper;
    std::function<void(int)> m_peakLearnt;

    std::optional<double> m_charge;
    std::optional<double> m_rechargeFloor;
    std::optional<double> m_changeValue;
    std::optional<double> m_calibrationValue;
    std::deque<double> m_samples;
    double m_incrementBattery;
    double m_lastVoltage = 0;
    double m_lastMean = 0;
    int m_maxSamples = 100;
    bool m_isCharging = true;
    bool m_isStarting = true;
    ChargeState m_chargeState = ChargeState::recharging;
    std::unique_ptr<TimerHandle> m_incrementTimer;
    // Monotonic, so a clock change cannot distort the learnt peak duration.
    qint64 m_initMs = 0;
    // Each verification timer stops itself; none is otherwise tracked.
    std::list<std::unique_ptr<TimerHandle>> m_verificationTimers;
};
