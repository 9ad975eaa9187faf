#pragma once

// What the remote-connection page may ask of its state holder. Only the load
// is ever sent; none of them changes anything.
class RemoteConnectionEvent
{
public:
    virtual ~RemoteConnectionEvent() = default;
};

class LoadRemoteConnectionEvent : public RemoteConnectionEvent
{
};

class AddingRemoteConnectionEvent : public RemoteConnectionEvent
{
};

class DisconnectRemoteConnectionEvent : public RemoteConnectionEvent
{
};
