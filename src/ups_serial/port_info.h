#pragma once

#include <QString>

// One listed port: its name and the USB ids read from its hardware id
// (-1 when absent).
struct PortInfo
{
    PortInfo(QString portName, const QString &hardwareId);

    QString portName;
    int vendorId = -1;
    int productId = -1;
};
