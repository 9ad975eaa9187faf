#pragma once

#include "app/core/models/specs_model.h"

#include <qcoro/qcorotask.h>

#include <optional>

// Asks the UPS for its rating ("F").
class GetSpecsService
{
public:
    virtual ~GetSpecsService() = default;
    // None when the reply is not recognised; not connected (or a dropped port)
    // throws, as UpsSerialService::getSpecs does.
    virtual QCoro::Task<std::optional<SpecsModel>> call() = 0;
};
