#pragma once

#include <QCoroTask>

#include <memory>

namespace Oberix {

class OberixState;

// Reads the stored Oberix settings into the state the page starts from.
class LoadSettingsService
{
public:
    virtual ~LoadSettingsService() = default;
    virtual QCoro::Task<std::shared_ptr<const OberixState>> call() = 0;
};

} // namespace Oberix
