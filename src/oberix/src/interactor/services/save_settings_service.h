#pragma once

#include "oberix/src/interactor/models/oberix_model.h"

#include <QCoroTask>

#include <optional>

namespace Oberix {

// Stores the six Oberix settings; none when a write failed (or the address
// is not one the link can use).
class SaveSettingsService
{
public:
    virtual ~SaveSettingsService() = default;
    virtual QCoro::Task<std::optional<OberixModel>> call(OberixModel model) = 0;
};

} // namespace Oberix
