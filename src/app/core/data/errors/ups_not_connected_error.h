#pragma once

#include "app/core/data/errors/ups_exception.h"

// A command was asked for while no UPS port is held.
class UPSNotConnectedError : public UPSException
{
public:
    UPSNotConnectedError() : UPSException(QStringLiteral("UPS is not connected")) {}
};
