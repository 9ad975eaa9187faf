#pragma once

#include <QObject>

// Whether the UPS is connected, for the rest of the system: read `isConnected`
// once on start, then follow `connectionStateChanged`.
class GetConnectionStateService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~GetConnectionStateService() override = default;

    virtual bool isConnected() const = 0;

signals:
    // The connection stream (same rule as UpsSerialService: the first listener
    // to attach while none is attached also receives the current state).
    void connectionStateChanged(bool connected);
};
