#pragma once

#include "platform/di/module.h"

// The e-mail alert settings: the services of the SMTP record, the test mail
// and the alert choice, the enabled flag, the state holder (closed when the
// module goes) and the page at "/".
class EmailServerModule : public Module
{
public:
    std::vector<std::unique_ptr<Module>> imports() const override;
    void binds(Binder &binder) const override;
    void routes(RouteTable &routes) override;
};
