#pragma once

#include "platform/di/module.h"

// The edit-task screen: its state holder (closed when the module goes), the
// services that read and replace task rows, and its page at "/:id". The id
// is text and may be absent or not a number: the page then shows its load
// error instead of failing.
class EditTasksModule : public Module
{
public:
    void binds(Binder &binder) const override;
    void routes(RouteTable &routes) override;
};
