#pragma once

// Would store a paired device; there is no pairing, so it has no operation.
class SaveRemoteConnectionService
{
public:
    virtual ~SaveRemoteConnectionService() = default;
};
