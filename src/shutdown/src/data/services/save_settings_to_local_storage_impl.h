#pragma once

#include "shutdown/src/interactor/services/save_settings_to_local_storage.h"

#include <QString>

class LocalStorage;

namespace Shutdown {

// Writes the four keys to the preferences store, together and in key order,
// each with observer notification, so the automatic shutdown takes them at
// once for its next start; then waits until they are on disk, so that a
// save the disk refuses is told as a failure.
class SaveSettingsToLocalStorageImpl : public SaveSettingsToLocalStorage
{
public:
    static inline const QString kSaveError =
        QStringLiteral("Erro ao salvar as configurações, por favor tente novamente.");

    explicit SaveSettingsToLocalStorageImpl(std::shared_ptr<LocalStorage> storage);
    QCoro::Task<std::shared_ptr<const ShutdownState>> call(ShutdownEntity entity) override;

private:
    std::shared_ptr<LocalStorage> m_storage;
};

} // namespace Shutdown
