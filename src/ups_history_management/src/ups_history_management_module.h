#pragma once

#include "platform/di/module.h"

// The history-management settings: the services of the recording and
// automatic-export records and flags, deleting the history, the state
// holder (closed when the module goes) and the page at "/".
class UpsHistoryManagementModule : public Module
{
public:
    std::vector<std::unique_ptr<Module>> imports() const override;
    void binds(Binder &binder) const override;
    void routes(RouteTable &routes) override;
};
