#pragma once

// The real serial link and status poll against the UPS simulator on a
// pseudo-terminal, on hand-driven time: what the engine fixtures stand on.
// Engine time is the test's; the simulator keeps its own (real) time.
// Header-only.

#include "app/core/data/services/get_status/implements/get_status_service_impl.h"
#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"
#include "platform/cron/cron_scheduler.h"
#include "support/manual_timekeeper.h"
#include "support/simulator_process.h"
#include "support/wait_until.h"
#include "ups_serial/native_ups_serial_bindings.h"

#include <chrono>
#include <memory>

class PollOnSimulator : public UpsSimulatorFixture
{
protected:
    // Finds the simulator, then starts the poll on `clock`.
    void startPoll()
    {
        ups = std::make_unique<UpsSerialServiceImpl>(std::make_shared<NativeUpsSerialBindings>());
        ASSERT_TRUE(waitUntil([&] { return ups->isConnected(); })) << "the simulator was not found";
        scheduler = std::make_unique<CronScheduler>(clock);
        status = std::make_unique<GetStatusServiceImpl>(ups.get(), scheduler.get());
        QObject::connect(status.get(), &GetStatusService::statusReceived, [this] { ++readings; });
    }

    void TearDown() override
    {
        status.reset();
        scheduler.reset();
        ups.reset();
        UpsSimulatorFixture::TearDown();
    }

    // One second of engine time: the poll runs and its reading arrives.
    bool second()
    {
        const int before = readings;
        clock->advance(std::chrono::seconds(1));
        return waitUntil([&] { return readings > before; }, std::chrono::seconds(10));
    }

    std::shared_ptr<ManualTimekeeper> clock = std::make_shared<ManualTimekeeper>();
    std::unique_ptr<UpsSerialServiceImpl> ups;
    std::unique_ptr<CronScheduler> scheduler;
    std::unique_ptr<GetStatusServiceImpl> status;
    int readings = 0;
};
