#pragma once

#include "oberix/src/interactor/services/save_settings_service.h"

#include <memory>

class LocalStorage;

namespace Oberix {

// Writes the six Oberix keys one after the other, each told to its
// observers. A failed write stops there (the keys written before it stay)
// and gives none. An address that is neither empty nor a dotted IPv4
// address is refused before anything is written.
class SaveSettingsServiceImpl : public SaveSettingsService
{
public:
    explicit SaveSettingsServiceImpl(std::shared_ptr<LocalStorage> secureStorage);

    QCoro::Task<std::optional<OberixModel>> call(OberixModel model) override;

private:
    std::shared_ptr<LocalStorage> m_storage;
};

} // namespace Oberix
