#pragma once

#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

// Passes the UPS connection state of UpsSerialService on.
class GetConnectionStateServiceImpl final : public GetConnectionStateService
{
    Q_OBJECT

public:
    explicit GetConnectionStateServiceImpl(UpsSerialService &upsSerialService, QObject *parent = nullptr);

    bool isConnected() const override;

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    UpsSerialService &m_upsSerialService;
    bool m_lastState;
    // The first listener's current state is on its way; a change sent
    // meanwhile has told it already.
    bool m_firstStatePending = false;
};
