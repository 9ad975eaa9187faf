#pragma once

#include <QObject>

#include <optional>

// Whether the internet can be reached, for the status cards: read
// `isConnected` whenever it is needed.
class InternetConnectionService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~InternetConnectionService() override = default;

    // The last known answer; none until the first check has finished.
    virtual std::optional<bool> isConnected() const = 0;

    // Stops following reachability; `isConnected` keeps its last value.
    virtual void close() = 0;
};
