#pragma once

#include "platform/di/module.h"

// The edit-task page at "/:id". The id is text and may be absent or not a
// number: the page then shows its error state instead of failing.
class EditTasksModule : public Module
{
public:
    void routes(RouteTable &routes) override;
};
