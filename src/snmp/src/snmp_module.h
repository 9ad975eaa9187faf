#pragma once

#include "platform/di/module.h"

// The SNMP settings: no bindings of its own; the page builds its store on
// the core's database and stands at "/".
class SnmpModule : public Module
{
public:
    std::vector<std::unique_ptr<Module>> imports() const override;
    void routes(RouteTable &routes) override;
};
