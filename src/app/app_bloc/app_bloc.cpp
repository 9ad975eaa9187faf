/*
 * Turns service signals and requests from the user interface into states for a single listener.
 * The constructor registers a handler for each event type, then connects the services it was
 * given, so that each signal adds the matching event. Nearly all handlers just wrap the event's
 * contents in a state and pass it to publish, which emits it and then calls the listener or,
 * without one, queues it for setListener to deliver. Saving a battery change is different: it
 * awaits the service and publishes nothing. After close no further state goes out.
 */
#include "app/app_bloc/app_bloc.h"

#include "app/core/data/services/battery_change/battery_change_service.h"
#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/tutorial/show_tutorial_service.h"

AppBloc::AppBloc(std::shared_ptr<ShowTutorialService> showTutorial, std::shared_ptr<AppNotifier> notifier,
                 std::shared_ptr<ExportDataService> exportData, std::shared_ptr<BatteryChangeService> batteryChange,
                 QObject *parent)
    : Bloc(std::make_shared<InitialState>(), parent), showTutorialService(std::move(showTutorial)),
      appNotifier(std::move(notifier)), exportDataService(std::move(exportData)),
      batteryChangeService(std::move(batteryChange))
{
    // Handlers are registered before any service is connected, so a signal can't add an event that
    // has no handler yet.
    on<ShowTutorialEvent>(&AppBloc::_handleShowTutorialEvent);
    on<ShowEventOrFailureEvent>(&AppBloc::_handleShowEventOrFailureEvent);
    on<ShowEventOrFailureErrorEvent>(&AppBloc::_handleShowEventOrFailureErrorEvent);
    on<ShowExportingStatusEvent>(&AppBloc::_handleShowExportingStatusEvent);
    on<ShowExportingStatusErrorEvent>(&AppBloc::_handleShowExportingStatusErrorEvent);
    on<ShowBatteryChangeEvent>(&AppBloc::_handleShowBatteryChangeEvent);
    on<ShowBatteryNeedsChangeEvent>(&AppBloc::_handleShowBatteryNeedsChangeEvent);
    on<SaveBatteryChangeDataEvent>(&AppBloc::_handleSaveBatteryChangeDataEvent);

    // Pages pushed by the service are marked automatic; AppDialogs records such a tutorial as
    // presented once its dialog has finished.
    if (showTutorialService)
        _tutorialSubscription = connect(showTutorialService.get(), &ShowTutorialService::stream, this,
                                        [this](const QList<TutorialContent> &pages) { add<ShowTutorialEvent>(pages, true); });
    if (appNotifier) {
        _eventsAndFailuresSubscription = connect(appNotifier.get(), &AppNotifier::eventSent, this,
                                                 [this](const Event &event) {
                                                     // The run is read when the signal arrives, because
                                                     // the dialog may be shown much later. Without a
                                                     // watcher it stays empty. m_runs is looked up on
                                                     // each signal, so setRunWatcher may be called after
                                                     // construction.
                                                     std::optional<OngoingRunWatcher::Ticket> run;
                                                     if (m_runs)
                                                         run = m_runs->current();
                                                     add<ShowEventOrFailureEvent>(event, run);
                                                 });
        m_eventsAndFailuresErrorSubscription =
            connect(appNotifier.get(), &AppNotifier::errorAdded, this,
                    [this](std::exception_ptr error) { add<ShowEventOrFailureErrorEvent>(error); });
    }
    if (exportDataService) {
        _exportingStatusSubscription =
            connect(exportDataService.get(), &ExportDataService::progress, this,
                    [this](const ExportDataNotificationType &record) { add<ShowExportingStatusEvent>(record); });
        m_exportingStatusErrorSubscription =
            connect(exportDataService.get(), &ExportDataService::failed, this,
                    [this](const ExportingExceptionPtr &error) { add<ShowExportingStatusErrorEvent>(error); });
    }
    if (batteryChangeService)
        _batteryChangeSubscription =
            connect(batteryChangeService.get(), &BatteryChangeService::changeDue, this,
                    [this](const BatteryChangeModel &model) { add<ShowBatteryNeedsChangeEvent>(model); });
}

AppBloc::~AppBloc() = default;

// An empty listener detaches the current one, and later states queue up again.
void AppBloc::setListener(Listener listener)
{
    m_listener = std::move(listener);
    if (!m_listener)
        return;
    // Each state leaves the queue before it is delivered, so a nested setListener can't deliver it
    // twice. The listener is tested in every round because a delivery may have removed it.
    while (!m_waiting.empty() && m_listener) {
        auto state = m_waiting.front();
        m_waiting.pop_front();
        m_listener(state);
    }
}

// The sources are cut off first so that they can't add events to a closed bloc, and states nobody
// has received are dropped.
void AppBloc::close()
{
    // For a service that was not given the connection was never made, and disconnect merely
    // returns false.
    for (auto *subscription : {&_tutorialSubscription, &_eventsAndFailuresSubscription,
                               &m_eventsAndFailuresErrorSubscription, &_exportingStatusSubscription,
                               &m_exportingStatusErrorSubscription, &_batteryChangeSubscription})
        disconnect(*subscription);
    m_waiting.clear();
    Bloc::close();
}

// The common way out for every handler. The state goes to emitState first, then to the listener or
// the queue.
void AppBloc::publish(std::shared_ptr<const AppState> state)
{
    // A handler that finishes late must not refill the queue that close has emptied.
    if (isClosed())
        return;
    emitState(state);
    if (m_listener)
        m_listener(state);
    else
        m_waiting.push_back(std::move(state));
}

void AppBloc::_handleShowTutorialEvent(const ShowTutorialEvent &event)
{
    publish(std::make_shared<ShowTutorialState>(event.pages, event.automatic));
}

void AppBloc::_handleShowEventOrFailureEvent(const ShowEventOrFailureEvent &event)
{
    publish(std::make_shared<EventOrFailureSuccessState>(event.event, event.run));
}

void AppBloc::_handleShowEventOrFailureErrorEvent(const ShowEventOrFailureErrorEvent &event)
{
    publish(std::make_shared<EventOrFailureErrorState>(event.error));
}

void AppBloc::_handleShowExportingStatusEvent(const ShowExportingStatusEvent &event)
{
    publish(std::make_shared<ExportStatusSuccessState>(event.notification));
}

void AppBloc::_handleShowExportingStatusErrorEvent(const ShowExportingStatusErrorEvent &event)
{
    publish(std::make_shared<ExportStatusErrorState>(event.exception));
}

// A request by the user: it shows the service's current record, or none if there is no service,
// with needsChange false.
void AppBloc::_handleShowBatteryChangeEvent(const ShowBatteryChangeEvent &)
{
    std::optional<BatteryChangeModel> current = batteryChangeService ? batteryChangeService->current : std::nullopt;
    publish(std::make_shared<ChangeBatteryState>(current, false));
}

// A warning from the service: it brings its own model and sets needsChange.
void AppBloc::_handleShowBatteryNeedsChangeEvent(const ShowBatteryNeedsChangeEvent &event)
{
    publish(std::make_shared<ChangeBatteryState>(event.model, true));
}

// A coroutine, so the thread is free while the save is pending. Whether it succeeds or throws, no
// state follows.
QCoro::Task<> AppBloc::_handleSaveBatteryChangeDataEvent(const SaveBatteryChangeDataEvent &event)
{
    if (!batteryChangeService)
        co_return;
    // A failed save is not reported: the dialog has closed already.
    try {
        QCoro::Task<void> save = batteryChangeService->save(event.model);
        co_await save;
    } catch (...) {
    }
}
