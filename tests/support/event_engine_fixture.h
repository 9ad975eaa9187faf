/*
 * Wires the real event mediator, its trackers and its actions to fakes and recorders, so that a
 * test drives the clock and the readings by hand and then looks at what was recorded or stored.
 * Constructing the engine only opens the preferences file; start() builds the trackers and the
 * mediator and has to come before execute(). pass() and stall() move the hand-driven clock, while
 * settle() waits in real time for work the event loop finishes by itself.
 */
#pragma once

#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/event_tracking/shutdown_tracking_service.h"
#include "app/core/data/services/event_tracking/test_tracking_service.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/run_event/low_battery_test_event.h"
#include "app/core/data/services/run_event/minutes_test_event.h"
#include "app/core/data/services/run_event/quick_test_event.h"
#include "app/core/data/services/run_event/restart_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_and_restart_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_and_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_event.h"
#include "app/core/data/services/run_event/shutdown_ups_event.h"
#include "app/core/data/services/run_event/toggle_beep_event.h"
#include "support/fake_battery_charge_service.h"
#include "support/fake_status_service.h"
#include "support/fake_ups_serial_service.h"
#include "support/manual_timekeeper.h"
#include "support/recording_autonomy_tests.h"
#include "support/recording_outcome_notifier.h"
#include "support/recording_saving_handler.h"
#include "support/shutdown_log.h"
#include "support/status_readings.h"
#include "support/wait_for_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The whole event engine on hand-driven time: the mediator with both
// trackers, every action, a real preferences file and the recording
// `shutdown` stand-in.
struct EventEngine {
    // Declared before the storage, so it is destroyed after it: the directory is removed with this
    // object, when the storage that uses a file in it is already gone.
    QTemporaryDir dir;
    ShutdownLog shutdownLog;
    ManualTimekeeper clock;
    FakeStatusService status;
    FakeUpsSerialService ups;
    FakeBatteryChargeService charge;
    RecordingSavingHandler records;
    RecordingAutonomyTests autonomy;
    RecordingOutcomeNotifier notifier;
    std::unique_ptr<SharedPreferencesStorage> storage;

    // The actions are built from the fakes above, and the two combined ones also from shutdownPC.
    // Members are built in the order of declaration, so those have to stay declared first.
    QuickTestEvent quick{ups};
    MinutesTestEvent minutes{ups};
    LowBatteryTestEvent lowBattery{ups};
    ShutdownPCEvent shutdownPC;
    ShutdownUPSEvent shutdownUPS{ups};
    RestartUPSEvent restartUPS{ups};
    ShutdownPCAndUPSEvent shutdownPCAndUPS{ups, shutdownPC};
    ShutdownPCAndRestartUPSEvent shutdownPCAndRestartUPS{ups, shutdownPC};
    ToggleBeepEvent beep{ups, status};

    // Null until start(). Declared last, so that the mediator goes first and the trackers next,
    // while the objects handed to them still exist.
    std::unique_ptr<TestTrackingService> testTracking;
    std::unique_ptr<ShutdownTrackingService> shutdownTracking;
    std::unique_ptr<EventMediator> mediator;

    // The mediator is not built here, which leaves a test room to store an unfinished event before
    // start() resumes it.
    EventEngine() { storage = std::make_unique<SharedPreferencesStorage>(dir.filePath(QStringLiteral("prefs.json"))); }

    // Builds the mediator (which resumes a stored test) and waits for the resume.
    void start()
    {
        testTracking = std::make_unique<TestTrackingService>(status, autonomy, charge, clock);
        shutdownTracking = std::make_unique<ShutdownTrackingService>(clock);
        mediator = std::make_unique<EventMediator>(*testTracking, *shutdownTracking, records, status, notifier,
                                                   *storage, EventMediator::TestEvents{quick, minutes, lowBattery},
                                                   clock);
        // A failed expectation does not end the test: start() still returns, after about 5 s, and
        // the test goes on.
        EXPECT_TRUE(QTest::qWaitFor([this] { return mediator->isResumed(); }, 5000)) << "the mediator never resumed";
    }

    void execute(BaseEvent &event) { waitForTask(mediator->executeEvent(event)); }

    // Lets `seconds` pass with `reading` arriving every second, as the poll
    // delivers it (none: no UPS).
    void pass(int seconds, const std::optional<StatusModel> &reading)
    {
        // The reading goes out before the clock moves, so it is already the newest one when its
        // second passes; processEvents() then runs queued work before the next round. With 3
        // seconds, the reading is published 3 times and the clock moves 3 times by 1 s.
        for (int i = 0; i < seconds; ++i) {
            status.publish(reading);
            clock.advance(std::chrono::seconds(1));
            QCoreApplication::processEvents();
        }
    }

    // Waits for the event loop (processes, file writes) until `done` holds.
    template <typename F>
    bool settle(F done)
    {
        // Up to 10 s of real time, during which the manual clock is not moved; false means `done`
        // did not hold by then.
        return QTest::qWaitFor(done, 10000);
    }

    // Asks the storage and not the mediator, so it shows what has been saved.
    std::optional<QString> storedKey()
    {
        return waitForTask(storage->get<QString>(EventMediator::ongoingEventKey));
    }

    // Lets `seconds` pass while the last reading stays `reading` but no new
    // one arrives (the poll has stalled).
    void stall(int seconds, const std::optional<StatusModel> &reading)
    {
        for (int i = 0; i < seconds; ++i) {
            // The one difference from pass(): the last reading is set without being published.
            status.setLast(reading);
            clock.advance(std::chrono::seconds(1));
            QCoreApplication::processEvents();
        }
    }

    static StatusModel testing() { return Reading::withBits(Reading::mains(), StatusModel::TestBit); }
};
