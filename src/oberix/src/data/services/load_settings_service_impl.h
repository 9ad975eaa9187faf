#pragma once

#include "oberix/src/interactor/services/load_settings_service.h"

#include <memory>

class LocalStorage;

namespace Oberix {

// Reads the six Oberix keys of the secure store together: an absent flag
// is off, an absent text empty.
class LoadSettingsServiceImpl : public LoadSettingsService
{
public:
    explicit LoadSettingsServiceImpl(std::shared_ptr<LocalStorage> secureStorage);

    QCoro::Task<std::shared_ptr<const OberixState>> call() override;

    static inline const QString kLoadError = QStringLiteral("Erro ao carregar informações");

private:
    std::shared_ptr<LocalStorage> m_storage;
};

} // namespace Oberix
