#pragma once

#include "platform/bloc/bloc.h"
#include "shutdown/src/interactor/events/shutdown_event.h"
#include "shutdown/src/interactor/states/shutdown_state.h"

#include <QMetaObject>

#include <memory>

class ShutdownObserverService;

namespace Shutdown {

class LoadSettingsFromLocalStorage;
class SaveSettingsToLocalStorage;

// The automatic-shutdown settings: loads and saves the four keys, cancels an
// automatic shutdown under way, and loads again whenever one starts or ends.
//
// Only the newest load publishes: a slower, older one that ends later would
// otherwise put stale values back into the form.
class ShutdownBloc : public Bloc<ShutdownEvent, ShutdownState>
{
    Q_OBJECT

public:
    static inline const QString kLoadError =
        QStringLiteral("Erro ao carregar as configurações, por favor tente novamente.");

    ShutdownBloc(std::shared_ptr<LoadSettingsFromLocalStorage> load, std::shared_ptr<SaveSettingsToLocalStorage> save,
                 std::shared_ptr<ShutdownObserverService> observer);
    ~ShutdownBloc() override;

    void close() override;
    // A save is being written.
    bool isSaving() const { return m_saving > 0; }

private:
    QCoro::Task<> _handleLoadSettingsEvent(const LoadSettingsEvent &event);
    QCoro::Task<> _handleSaveSettingsEvents(const SaveSettingsEvent &event);
    void _handleCancelShutdown(const CancelShutdown &event);

    std::shared_ptr<LoadSettingsFromLocalStorage> m_load;
    std::shared_ptr<SaveSettingsToLocalStorage> m_save;
    std::shared_ptr<ShutdownObserverService> m_observer;
    QMetaObject::Connection m_subscription;
    quint64 m_loads = 0;
    int m_saving = 0;
};

} // namespace Shutdown
