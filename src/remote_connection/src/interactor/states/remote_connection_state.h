/*
 * Defines the state type the state holder is declared with, and one concrete state whose model is
 * const once constructed.
 */
#pragma once

#include "remote_connection/src/interactor/models/remote_connection_model.h"

class RemoteConnectionState
{
public:
    virtual ~RemoteConnectionState() = default;
};

// The only state: the connected devices.
class InitialRemoteConnectionState : public RemoteConnectionState
{
public:
    explicit InitialRemoteConnectionState(RemoteConnectionModel model) : model(std::move(model)) {}
    const RemoteConnectionModel model;
};
