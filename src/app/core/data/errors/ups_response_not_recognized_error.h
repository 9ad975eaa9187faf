#pragma once

#include "app/core/data/errors/ups_exception.h"

// A status reply did not have the status line's form.
class UPSResponseNotRecognizedError : public UPSException
{
public:
    UPSResponseNotRecognizedError() : UPSException(QStringLiteral("UPS response does not match.")) {}
};
