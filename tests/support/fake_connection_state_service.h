#pragma once

#include "app/core/data/services/ups_serial/get_connection_state_service.h"

// A UPS connection state that tests switch by hand.
class FakeConnectionStateService : public GetConnectionStateService
{
public:
    bool isConnected() const override { return m_connected; }

    void setConnected(bool connected)
    {
        m_connected = connected;
        emit connectionStateChanged(connected);
    }

private:
    bool m_connected = false;
};
