#pragma once

#include "platform/di/module.h"

// The remote-connection page: its two (operationless) services, its state
// holder (closed when the module goes) and the page at "/".
class RemoteConnectionModule : public Module
{
public:
    void binds(Binder &binder) const override;
    void routes(RouteTable &routes) override;
};
