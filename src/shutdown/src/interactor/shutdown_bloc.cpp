/*
 * Turns the page's events into states: a load gives the settings or an error, a save gives the
 * result state of its service. The observer's stream triggers a new load, so a cancel reaches the
 * form by that path and emits nothing itself. Counters guard against overlapping loads and track
 * running saves.
 */
#include "shutdown/src/interactor/shutdown_bloc.h"

#include "app/core/data/services/status_observer/shutdown_observer_service.h"
#include "shutdown/src/interactor/services/load_settings_from_local_storage.h"
#include "shutdown/src/interactor/services/save_settings_to_local_storage.h"

#include <QDebug>

namespace Shutdown {

ShutdownBloc::ShutdownBloc(std::shared_ptr<LoadSettingsFromLocalStorage> load,
                           std::shared_ptr<SaveSettingsToLocalStorage> save,
                           std::shared_ptr<ShutdownObserverService> observer)
    : Bloc(std::make_shared<const InitialShutdownState>(ShutdownEntity::empty())), m_load(std::move(load)),
      m_save(std::move(save)), m_observer(std::move(observer))
{
    on<LoadSettingsEvent>(&ShutdownBloc::_handleLoadSettingsEvent);
    on<SaveSettingsEvent>(&ShutdownBloc::_handleSaveSettingsEvents);
    on<CancelShutdown>(&ShutdownBloc::_handleCancelShutdown);
    // The observer may be null; then nothing triggers a reload, a shutdown counts as not active
    // and a cancel does nothing.
    if (m_observer) {
        // Every start or end of an automatic shutdown reloads the form.
        m_subscription = connect(m_observer.get(), &ShutdownObserverService::stream, this,
                                 [this](bool) { add<LoadSettingsEvent>(); });
    }
}

ShutdownBloc::~ShutdownBloc() { disconnect(m_subscription); }

void ShutdownBloc::close()
{
    // Disconnected first, so that the stream cannot add a load to a closed bloc. The destructor
    // may repeat this: disconnecting an ended connection has no effect.
    disconnect(m_subscription);
    Bloc::close();
}

QCoro::Task<> ShutdownBloc::_handleLoadSettingsEvent(const LoadSettingsEvent &)
{
    // Each load takes a number. If load 2 starts while load 1 is still reading, m_loads is 2, so
    // load 1 finds 1 != 2 and drops its result.
    const quint64 load = ++m_loads;
    try {
        QCoro::Task<ShutdownEntity> reading = m_load->call();
        const ShutdownEntity entity = co_await reading;
        if (load != m_loads)
            co_return;
        // Asked after the read, so the state carries the activity of this moment and not of the
        // load's start.
        const bool active = m_observer && m_observer->isShutdownActive();
        emitState<SuccessShutdownState>(entity, active);
    } catch (const std::exception &e) {
        qWarning().noquote() << "automatic-shutdown settings not loaded:" << e.what();
        // An outdated load that fails is logged but not shown, as a newer one will report.
        if (load == m_loads)
            emitState<ErrorShutdownState>(ErrorShutdownState::Kind::load, kLoadError);
    }
}

QCoro::Task<> ShutdownBloc::_handleSaveSettingsEvents(const SaveSettingsEvent &event)
{
    // A count and not a flag: with two saves overlapping, isSaving() stays true until both are
    // done.
    ++m_saving;
    QCoro::Task<std::shared_ptr<const ShutdownState>> saving = m_save->call(event.entity);
    std::shared_ptr<const ShutdownState> result = co_await saving;
    // Lowered before the state goes out, so a listener no longer sees this save as running. This
    // relies on the service returning its failures as states and not throwing them.
    --m_saving;
    emitState(std::move(result));
}

void ShutdownBloc::_handleCancelShutdown(const CancelShutdown &)
{
    // The cancel publishes false on the observer's stream, which reloads.
    // With nothing under way (it ended meanwhile) there is nothing to stop.
    if (m_observer && m_observer->isShutdownActive())
        m_observer->cancel();
}

} // namespace Shutdown
