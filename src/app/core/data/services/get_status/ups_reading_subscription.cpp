/*
 * Ties two signals to optional callbacks and keeps both connection handles, so that they can be
 * cut together. Both are bound to the same context object, and a callback left unset is skipped.
 */
#include "app/core/data/services/get_status/ups_reading_subscription.h"

#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/ups_serial/get_connection_state_service.h"

UpsReadingSubscription::UpsReadingSubscription(GetConnectionStateService &connection, GetStatusService &status,
                                               QObject *context, Handlers handlers)
{
    // Called from inside the constructor, before anything is connected. A port already open is not
    // announced: the caller hears of it only at the next change.
    if (!connection.isConnected() && handlers.disconnected)
        handlers.disconnected();
    // The lambdas own their callbacks, as `handlers` is gone once the constructor returns.
    m_connection = QObject::connect(&connection, &GetConnectionStateService::connectionStateChanged, context,
                                    [connected = handlers.connected, disconnected = handlers.disconnected](bool on) {
                                        const auto &call = on ? connected : disconnected;
                                        if (call)
                                            call();
                                    });
    m_readings = QObject::connect(&status, &GetStatusService::statusReceived, context,
                                  [reading = std::move(handlers.reading)](const std::optional<StatusModel> &s) {
                                      if (reading)
                                          reading(s);
                                  });
}

UpsReadingSubscription::~UpsReadingSubscription()
{
    end();
}

void UpsReadingSubscription::end()
{
    // The readings first, then the connection.
    QObject::disconnect(m_readings);
    // Disconnecting a second time does nothing, so the destructor may follow an explicit end().
    QObject::disconnect(m_connection);
}
