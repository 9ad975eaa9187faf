#pragma once

#include "app/core/data/services/event_mediator/event_run.h"

#include <qcoro/qcorotask.h>

#include <memory>

class AutonomyTestsHandlerService;
class BatteryChargeService;
class EventMediator;
class GetStatusService;
class TestEvent;
class Timekeeper;

// Follows a battery test through the readings until the UPS clears its test
// bit, judges the outcome, stores a successful test and notifies the outcome
// through the mediator.
class TestTrackingService
{
public:
    TestTrackingService(GetStatusService &status, AutonomyTestsHandlerService &autonomyTests,
                        BatteryChargeService &batteryCharge, Timekeeper &timekeeper);

    void setMediator(EventMediator *mediator) { m_mediator = mediator; }

    // Completes when the outcome is known and its notification started, or
    // at once after a cancel. Never throws. While no reading is available
    // (UPS not connected, or not yet after a restart) it keeps waiting, up to
    // `stallLimitMs` past the test's nominal end: then the outcome is unknown.
    QCoro::Task<void> call(std::shared_ptr<EventRun> run);
    void cancel(EventRun &run);

    static constexpr qint64 stallLimitMs = 60000;

    // Duration texts of the autonomy_tests row.
    static QString durationText(qint64 seconds);
    static QString nominalDuration(const TestEvent &event, std::optional<double> minutes);
    // How long the test runs by its kind; 0 for the test until low battery.
    static qint64 nominalMs(const TestEvent &event, std::optional<double> minutes);

private:
    QCoro::Task<void> follow(std::shared_ptr<EventRun> run);

    GetStatusService &m_status;
    AutonomyTestsHandlerService &m_autonomyTests;
    BatteryChargeService &m_batteryCharge;
    Timekeeper &m_timekeeper;
    EventMediator *m_mediator = nullptr;
};
