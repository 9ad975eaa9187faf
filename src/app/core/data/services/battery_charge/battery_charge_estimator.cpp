/*
 * Scales a battery reading to a 12-volt battery and runs it through a state machine that yields a
 * charge percentage. handle keeps the latest voltage, diverts float and peak voltages into
 * timer-driven phases, and otherwise gives the reading to the current phase, which averages a
 * window of samples and puts the mean on a curve. Readings and timer ticks share m_charge,
 * m_lastVoltage and m_chargeState, so a tick acts on what the last reading left behind. value then
 * limits m_charge by the level published at the last switch between charging and discharging.
 */
#include "app/core/data/services/battery_charge/battery_charge_estimator.h"

#include "app/core/data/services/battery_charge/battery_charge_curves.h"

#include <algorithm>
#include <numeric>

using namespace BatteryChargeCurves;
using namespace std::chrono_literals;

BatteryChargeEstimator::BatteryChargeEstimator(Timekeeper &timekeeper, std::function<void(int)> peakLearnt)
    : m_timekeeper(timekeeper), m_peakLearnt(std::move(peakLearnt)), m_incrementBattery(defaultIncrementRate)
{
}

BatteryChargeEstimator::~BatteryChargeEstimator() = default;

// The band and peak tests look at the voltage as the UPS shows it (two
// decimals): the scaled quotient of a 24 V or 48 V battery is rarely exact.
bool BatteryChargeEstimator::inFloatBand(double volts)
{
    const double v = rounded(volts, 2);
    return v >= floatLow && v <= floatHigh;
}

bool BatteryChargeEstimator::atPeak(double volts)
{
    return rounded(volts, 2) == peakVoltage;
}

void BatteryChargeEstimator::handle(const StatusModel &reading, double nominalVoltage)
{
    // 27.1 V on a 24 V battery becomes 27.1 / 2 = 13.55, which is inside the float band.
    const double volts = reading.batteryVoltage / (nominalVoltage / 12);
    // Stored ahead of the early returns, because the timer ticks judge float and peak by it.
    m_lastVoltage = volts;
    const bool charging = !(reading.status & StatusModel::GridFailureBit) && !(reading.status & StatusModel::TestBit);
    const bool upsOff = reading.outputVoltage <= 10 && reading.inputVoltage == 0;

    if (m_isStarting) {
        handleStartingApplication(charging, volts, reading.power);
        return;
    }
    if (charging && inFloatBand(volts) && m_charge.value_or(0) < 100 && m_chargeState != ChargeState::verifying) {
        m_chargeState = ChargeState::verifying;
        startVerificationTimer();
        return;
    }
    if (charging && atPeak(volts) && m_charge.value_or(0) < 100 && m_chargeState != ChargeState::incrementing) {
        m_chargeState = ChargeState::incrementing;
        // Keeps the window's length but drops the lower, older readings, so a later return to
        // recharging averages from 14.2 V.
        std::fill(m_samples.begin(), m_samples.end(), peakVoltage);
        startIncrementingTimer();
        return;
    }
    if (charging != m_isCharging) {
        // value() must run before handleStateChange flips m_isCharging, as it limits by the phase
        // that is ending. Its result becomes the limit for the next phase.
        m_changeValue = value();
        m_charge = m_changeValue;
        handleStateChange(charging, volts, reading.power);
    }
    switch (m_chargeState) {
    case ChargeState::recharging:
        handleRechargingState(volts);
        break;
    case ChargeState::discharging:
        handleDischargingState(upsOff, reading.power, volts);
        break;
    case ChargeState::calibrating:
        handleVoltageCalibration(volts);
        break;
    case ChargeState::verifying:
    case ChargeState::incrementing:
        break;
    }
}

void BatteryChargeEstimator::handleStartingApplication(bool charging, double volts, int load)
{
    m_maxSamples = BatteryChargeCurves::windowSize(load);
    double start;
    if (charging) {
        m_chargeState = ChargeState::recharging;
        start = inFloatBand(volts) ? 100 : recharge(volts);
    } else {
        start = discharge(volts);
        m_chargeState = ChargeState::calibrating;
    }
    m_lastMean = volts;
    m_isStarting = false;
    m_changeValue = start;
    m_charge = start;
    m_isCharging = charging;
}

void BatteryChargeEstimator::handleStateChange(bool charging, double volts, int load)
{
    // Verification timers are not stopped here: they see the new state at their next tick. Samples
    // are cleared so that rising and falling voltages never share a window.
    switch (m_chargeState) {
    case ChargeState::calibrating:
    case ChargeState::discharging:
        m_chargeState = ChargeState::recharging;
        break;
    case ChargeState::verifying:
    case ChargeState::incrementing:
    case ChargeState::recharging:
        m_chargeState = ChargeState::calibrating;
        break;
    }
    m_lastMean = volts;
    m_samples.clear();
    m_maxSamples = BatteryChargeCurves::windowSize(load);
    m_incrementTimer.reset();
    m_isCharging = charging;
}

// An empty window would give 0 / 0, so callers add a sample or test for emptiness first.
double BatteryChargeEstimator::mean() const
{
    return std::accumulate(m_samples.begin(), m_samples.end(), 0.0) / double(m_samples.size());
}

void BatteryChargeEstimator::handleRechargingState(double volts)
{
    m_samples.push_back(volts);
    const double m = mean();
    if (int(m_samples.size()) > m_maxSamples)
        m_samples.pop_front();
    // The mean may only climb here: after a dip the highest mean so far is used again, so a brief
    // sag does not lower the charge.
    if (m_lastMean <= m) {
        m_lastMean = m;
        rechargingBattery(rounded(m, 4));
    } else {
        rechargingBattery(m_lastMean);
    }
}

void BatteryChargeEstimator::rechargingBattery(double volts)
{
    if (m_charge && *m_charge >= 100) {
        m_charge = 100;
        return;
    }
    const double r = recharge(volts);
    // With a floor of 60 left by verification, a mean of 13.7 V gives about 49.84 on the curve and
    // is ignored, so the charge stays at 60.
    if (!m_rechargeFloor || r >= *m_rechargeFloor)
        m_charge = rounded(r, 2);
}

void BatteryChargeEstimator::handleDischargingState(bool upsOff, int load, double volts)
{
    // The discharge curve gives 0 at 10.2 V, though a charge above the calibration value still
    // steps down first.
    if (upsOff) {
        dischargingBattery(10.2);
        return;
    }
    m_maxSamples = BatteryChargeCurves::windowSize(load);
    // Near empty the voltage falls fast, so the window shrinks to 2, and a drop of 0.2 V discards
    // the older readings that would hide it. At 100 percent load windowSize gives 10, which is
    // kept.
    if (volts >= 10.2 && volts <= 11.0 && m_maxSamples != 10) {
        m_maxSamples = 2;
        if (m_lastMean - volts >= 0.2) {
            m_samples.clear();
            m_lastMean = volts;
        }
    }
    // Taken before this reading is added, so the mean lags one reading behind. Until the window is
    // full the charge does not move.
    const double m = m_samples.empty() ? volts : mean();
    if (int(m_samples.size()) < m_maxSamples) {
        m_samples.push_back(volts);
        return;
    }
    m_samples.pop_front();
    m_samples.push_back(volts);
    if (m <= m_lastMean) {
        m_lastMean = m;
        dischargingBattery(rounded(m, 4));
    } else {
        dischargingBattery(m_lastMean);
    }
}

void BatteryChargeEstimator::dischargingBattery(double volts)
{
    const double r = discharge(volts);
    // Glides down to the calibrated level instead of jumping: with 80 against 62.5, each call
    // takes off 1 until 62, and then the curve takes over.
    if (m_calibrationValue && m_charge && *m_calibrationValue < *m_charge) {
        m_charge = *m_charge - 1;
        return;
    }
    // The sine part of the curve can peak at 51.2945 + 48.8687 = 100.1632, hence the cap.
    const double next = rounded(r, 2);
    m_charge = next > 100 ? 100 : next;
}

void BatteryChargeEstimator::handleVoltageCalibration(double volts)
{
    if (int(m_samples.size()) < m_maxSamples) {
        m_samples.push_back(volts);
        return;
    }
    const double m = mean();
    std::deque<double> kept;
    std::copy_if(m_samples.begin(), m_samples.end(), std::back_inserter(kept),
                 [m](double s) { return std::abs(s - m) <= 0.5; });
    // A single sample more than 0.5 V from the mean rejects the whole window and collection starts
    // over. The charge stays untouched meanwhile.
    if (int(kept.size()) == m_maxSamples) {
        m_chargeState = ChargeState::discharging;
        const double keptMean = std::accumulate(kept.begin(), kept.end(), 0.0) / double(kept.size());
        m_calibrationValue = rounded(discharge(keptMean), 2);
    } else {
        m_samples.clear();
    }
}

void BatteryChargeEstimator::startVerificationTimer()
{
    m_rechargeFloor.reset();
    // The empty slot comes first so that the callback can hold its iterator, which a std::list
    // keeps valid while other timers come and go.
    m_verificationTimers.push_back(nullptr);
    auto slot = std::prev(m_verificationTimers.end());
    *slot = m_timekeeper.start(20s, true, [this, slot] { verificationTick(slot->get()); });
}

void BatteryChargeEstimator::verificationTick(TimerHandle *self)
{
    const auto stopSelf = [this, self] {
        m_verificationTimers.remove_if([self](const auto &t) { return t.get() == self; });
    };
    if (m_chargeState == ChargeState::calibrating || m_chargeState == ChargeState::discharging) {
        stopSelf();
        return;
    }
    // Above the float band the charger is still working, so the curve takes over again, with the
    // charge reached so far as its floor.
    if (rounded(m_lastVoltage, 2) > floatHigh) {
        m_chargeState = ChargeState::recharging;
        m_rechargeFloor = m_charge;
        stopSelf();
        return;
    }
    // The step grows with the charge: at 50 a tick adds 0.22184 * 1.2 = 0.266208, and from 67.5879
    // on it adds a full percent every 20 seconds.
    const double charge = m_charge.value_or(0);
    double step;
    if (charge < 49.8432)
        step = 0.22184;
    else if (charge < 54.3268)
        step = 0.22184 * 1.2;
    else if (charge < 58.779)
        step = 0.22184 * 1.8;
    else if (charge < 63.1991)
        step = 0.22184 * 2.2;
    else if (charge < 67.5879)
        step = 0.22184 * 2.6;
    else
        step = 1;
    const double sum = charge + step;
    if (sum < 100) {
        m_charge = sum;
    } else {
        m_charge = 100;
        m_chargeState = ChargeState::recharging;
        stopSelf();
    }
}

void BatteryChargeEstimator::startIncrementingTimer()
{
    // Entering the peak again restarts the measured time, while a timer already running keeps its
    // rhythm.
    m_initMs = m_timekeeper.monotonicMs();
    if (!m_incrementTimer)
        m_incrementTimer = m_timekeeper.start(60s, true, [this] { incrementTick(); });
}

void BatteryChargeEstimator::incrementTick()
{
    const double charge = m_charge.value_or(0);
    // The curve gives about 71.95 at 14.2 V. Below that the charge gains 1 a minute, above it the
    // learnt rate, held at 99 until the voltage falls to float and completes the charge.
    if (rounded(recharge(peakVoltage), 2) > charge) {
        m_charge = charge + 1;
    } else if (inFloatBand(m_lastVoltage)) {
        m_incrementTimer.reset();
        m_charge = 100;
        const qint64 minutes = (m_timekeeper.monotonicMs() - m_initMs) / 60000;
        if (m_peakLearnt)
            m_peakLearnt(int(minutes));
    } else {
        const double next = charge + m_incrementBattery;
        m_charge = next >= 99 ? 99 : next;
    }
}

std::optional<double> BatteryChargeEstimator::value() const
{
    if (!m_charge && !m_changeValue)
        return std::nullopt;
    // After a switch at 62.5, a charging estimate of 40 is published as 62.5, and so is a
    // discharging estimate of 70.
    if (m_charge && m_changeValue) {
        if (m_isCharging && *m_charge < *m_changeValue)
            return rounded(*m_changeValue, 2);
        if (!m_isCharging && *m_charge > *m_changeValue)
            return rounded(*m_changeValue, 2);
    }
    const double charge = m_charge ? *m_charge : *m_changeValue;
    return charge >= 100 ? 100 : rounded(charge, 2);
}
