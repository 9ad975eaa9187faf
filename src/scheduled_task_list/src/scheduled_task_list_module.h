#pragma once

#include "platform/di/module.h"

// The task list at "/" (its export, delete and restore services, one per
// request, and its state holder, closed when the module goes), with the
// new-task module on "/schedule_tasks" and the edit-task module on
// "/edit_tasks".
class ScheduledTaskListModule : public Module
{
public:
    std::vector<std::unique_ptr<Module>> imports() const override;
    void binds(Binder &binder) const override;
    void routes(RouteTable &routes) override;
};
