#pragma once

#include <memory>

class BatteryChargeService;
class EventMediator;
class GetConnectionStateService;
class GetStatusService;
class UpsSerialService;

// What the top-bar status widgets read; missing services show the widgets as
// without a UPS.
struct StatusWidgetServices
{
    std::shared_ptr<GetConnectionStateService> connection;
    std::shared_ptr<GetStatusService> status;
    std::shared_ptr<BatteryChargeService> charge;
    // For a beeper press.
    std::shared_ptr<UpsSerialService> ups;
    std::shared_ptr<EventMediator> mediator;
};
