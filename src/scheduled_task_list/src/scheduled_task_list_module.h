#pragma once

#include "platform/di/module.h"

// The task list at "/", with the new-task module on "/schedule_tasks" and the
// edit-task module on "/edit_tasks". Until the screens are built, the pages
// are placeholders that name their routes.
class ScheduledTaskListModule : public Module
{
public:
    void routes(RouteTable &routes) override;
};
