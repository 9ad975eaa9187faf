#pragma once

#include "platform/bloc/bloc.h"
#include "remote_connection/src/interactor/events/remote_connection_event.h"
#include "remote_connection/src/interactor/states/remote_connection_state.h"

// The remote-connection page's state holder: it accepts its three events and
// changes nothing, so the page always shows an empty device list.
class RemoteConnectionBloc : public Bloc<RemoteConnectionEvent, RemoteConnectionState>
{
    Q_OBJECT

public:
    RemoteConnectionBloc();

private:
    void _handleLoadRemoteConnection(const LoadRemoteConnectionEvent &event);
    void _handleAddingRemoteConnectionEvent(const AddingRemoteConnectionEvent &event);
    void _handleDisconnectRemoteConnectioEvent(const DisconnectRemoteConnectionEvent &event);
};
