#pragma once

#include "platform/di/module.h"

// The Telegram alert settings: the services (factories), the one-time code,
// the state holder (closed when the route is left), the bot creation over
// the core's Bot API services, and the page at "/".
class TelegramModule : public Module
{
public:
    std::vector<std::unique_ptr<Module>> imports() const override;
    void binds(Binder &binder) const override;
    void routes(RouteTable &routes) override;
};
