/*
 * Holds a reference to a UpsSerialService it does not own and which must outlive it, with the last
 * state seen and the pending first delivery.
 */
#pragma once

#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "app/core/data/services/ups_serial/implements/first_state_delivery.h"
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
    // Starts as the service's state at construction, so a first delivery from the service that
    // repeats it is filtered out.
    bool m_lastState;
    FirstStateDelivery m_firstState;
};
