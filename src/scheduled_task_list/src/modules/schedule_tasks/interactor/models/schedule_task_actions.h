#pragma once

#include <memory>

class LowBatteryTestEvent;
class MinutesTestEvent;
class QuickTestEvent;
class RestartUPSEvent;
class ShutdownPCAndRestartUPSEvent;
class ShutdownPCAndUPSEvent;
class ShutdownPCEvent;
class ShutdownUPSEvent;
class ToggleBeepEvent;

// The shared action instances an immediate task runs, the same ones the task
// scheduler and the rest of the program use.
struct ScheduleTaskActions {
    std::shared_ptr<QuickTestEvent> quickTest;
    std::shared_ptr<MinutesTestEvent> minutesTest;
    std::shared_ptr<LowBatteryTestEvent> lowBatteryTest;
    std::shared_ptr<ShutdownPCEvent> shutdownPC;
    std::shared_ptr<ShutdownUPSEvent> shutdownUPS;
    std::shared_ptr<RestartUPSEvent> restartUPS;
    std::shared_ptr<ShutdownPCAndUPSEvent> shutdownPCAndUPS;
    std::shared_ptr<ShutdownPCAndRestartUPSEvent> shutdownPCAndRestartUPS;
    std::shared_ptr<ToggleBeepEvent> toggleBeep;
};
