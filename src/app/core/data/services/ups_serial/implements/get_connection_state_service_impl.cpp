/*
 * Relays the connection state of a UpsSerialService and drops repeats: an incoming value is
 * compared with the last one seen, and a real change cancels a pending first delivery before it is
 * emitted. Queries go straight to the service, so they do not depend on the remembered value.
 */
#include "app/core/data/services/ups_serial/implements/get_connection_state_service_impl.h"

#include <QMetaMethod>

GetConnectionStateServiceImpl::GetConnectionStateServiceImpl(UpsSerialService &upsSerialService, QObject *parent)
    : GetConnectionStateService(parent), m_upsSerialService(upsSerialService),
      m_lastState(upsSerialService.isConnected())
{
    // Only changes pass: the current state for a first listener comes from
    // this object's own connectNotify.
    QObject::connect(&m_upsSerialService, &UpsSerialService::connectionStateChanged, this, [this](bool connected) {
        if (connected == m_lastState)
            return;
        m_lastState = connected;
        m_firstState.changed();
        emit connectionStateChanged(connected);
    });
}

bool GetConnectionStateServiceImpl::isConnected() const
{
    return m_upsSerialService.isConnected();
}

void GetConnectionStateServiceImpl::connectNotify(const QMetaMethod &signal)
{
    if (signal != QMetaMethod::fromSignal(&GetConnectionStateService::connectionStateChanged))
        return;
    // Qt calls this after the connection is made, so a count of one means the listener just added
    // is the only one.
    if (receivers(SIGNAL(connectionStateChanged(bool))) != 1)
        return;
    m_firstState.schedule(this, [this] { emit connectionStateChanged(isConnected()); });
}
