#pragma once

#include <QString>

#include <vector>

// The connected devices. Pairing does not exist, so the list stays empty;
// an entry carries nothing but its own (empty) list.
class RemoteConnectionModel
{
public:
    explicit RemoteConnectionModel(std::vector<RemoteConnectionModel> remoteConnection = {})
        : remoteConnection(std::move(remoteConnection))
    {
    }
    static RemoteConnectionModel empty() { return RemoteConnectionModel(); }

    QString toString() const;

    std::vector<RemoteConnectionModel> remoteConnection;
};
