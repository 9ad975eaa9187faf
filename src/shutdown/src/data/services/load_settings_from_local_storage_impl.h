#pragma once

#include "shutdown/src/interactor/services/load_settings_from_local_storage.h"

#include <memory>

class LocalStorage;

namespace Shutdown {

// The four keys from the preferences store, read together; an absent key
// gives an absent value.
class LoadSettingsFromLocalStorageImpl : public LoadSettingsFromLocalStorage
{
public:
    explicit LoadSettingsFromLocalStorageImpl(std::shared_ptr<LocalStorage> storage);
    QCoro::Task<ShutdownEntity> call() override;

private:
    std::shared_ptr<LocalStorage> m_storage;
};

} // namespace Shutdown
