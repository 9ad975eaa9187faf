#pragma once

#include "platform/di/module.h"

// The new-task screen: its state holder (closed when the module goes), the
// services that replace or remove a task row, and its page at "/".
class ScheduleTaskModule : public Module
{
public:
    std::vector<std::unique_ptr<Module>> imports() const override;
    void binds(Binder &binder) const override;
    void routes(RouteTable &routes) override;
};
