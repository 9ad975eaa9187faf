/*
 * Starts the state holder with an empty model and ties each event type to its own handler. The
 * handlers have empty bodies, so no event leads to a new state and the initial one stays current.
 */
#include "remote_connection/src/interactor/remote_connection_bloc.h"

RemoteConnectionBloc::RemoteConnectionBloc()
    : Bloc(std::make_shared<const InitialRemoteConnectionState>(RemoteConnectionModel::empty()))
{
    on<LoadRemoteConnectionEvent>(&RemoteConnectionBloc::_handleLoadRemoteConnection);
    on<AddingRemoteConnectionEvent>(&RemoteConnectionBloc::_handleAddingRemoteConnectionEvent);
    on<DisconnectRemoteConnectionEvent>(&RemoteConnectionBloc::_handleDisconnectRemoteConnectioEvent);
}

// There is nothing to load, add or disconnect: pairing does not exist.
void RemoteConnectionBloc::_handleLoadRemoteConnection(const LoadRemoteConnectionEvent &) {}
void RemoteConnectionBloc::_handleAddingRemoteConnectionEvent(const AddingRemoteConnectionEvent &) {}
void RemoteConnectionBloc::_handleDisconnectRemoteConnectioEvent(const DisconnectRemoteConnectionEvent &) {}
