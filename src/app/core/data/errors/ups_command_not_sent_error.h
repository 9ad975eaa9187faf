#pragma once

#include "app/core/data/errors/ups_exception.h"

// A command was queued but never reached the UPS: the port went, or the
// write failed, before it was written.
class UPSCommandNotSentError : public UPSException
{
public:
    UPSCommandNotSentError(const QString &command, const QString &reason)
        : UPSException(QStringLiteral("UPS command %1 was not sent: %2").arg(command, reason))
    {
    }
};
