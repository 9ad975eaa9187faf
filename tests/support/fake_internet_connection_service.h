#pragma once

#include "app/core/data/services/internet_connection/internet_connection_service.h"

// A reachability answer that tests set by hand.
class FakeInternetConnectionService : public InternetConnectionService
{
public:
    std::optional<bool> isConnected() const override { return connected; }
    void close() override {}

    std::optional<bool> connected;
};
