#pragma once

// Would read the paired devices; there is no pairing, so it has no operation.
class LoadRemoteConnectionService
{
public:
    virtual ~LoadRemoteConnectionService() = default;
};
