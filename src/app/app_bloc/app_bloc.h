#pragma once

#include "app/app_bloc/app_event.h"
#include "app/app_bloc/app_state.h"
#include "platform/bloc/bloc.h"

#include <QMetaObject>

#include <deque>
#include <functional>
#include <memory>

class AppNotifier;
class OngoingRunWatcher;
class BatteryChangeService;
class ExportDataService;
class ShowTutorialService;

// The app-wide state holder: turns tutorial requests, in-app events and
// errors, export progress and errors and battery-replacement warnings into
// states that the app widget shows over whatever page is open.
//
// Sources not present in the container are skipped. States published while
// no listener is attached (before the window's dialogs exist) wait, in
// order, for the first one.
class AppBloc : public Bloc<AppEvent, AppState>
{
    Q_OBJECT

public:
    using Listener = std::function<void(const std::shared_ptr<const AppState> &)>;

    AppBloc(std::shared_ptr<ShowTutorialService> showTutorialService, std::shared_ptr<AppNotifier> appNotifier,
            std::shared_ptr<ExportDataService> exportDataService,
            std::shared_ptr<BatteryChangeService> batteryChangeService, QObject *parent = nullptr);
    ~AppBloc() override;

    // Stamps every in-app event with the mediator's run of the moment.
    void setRunWatcher(std::shared_ptr<OngoingRunWatcher> runs) { m_runs = std::move(runs); }

    // The one listener; the states that waited for it are handed over first.
    void setListener(Listener listener);

    void close() override;

private:
    void _handleShowTutorialEvent(const ShowTutorialEvent &event);
    void _handleShowEventOrFailureEvent(const ShowEventOrFailureEvent &event);
    void _handleShowEventOrFailureErrorEvent(const ShowEventOrFailureErrorEvent &event);
    void _handleShowExportingStatusEvent(const ShowExportingStatusEvent &event);
    void _handleShowExportingStatusErrorEvent(const ShowExportingStatusErrorEvent &event);
    void _handleShowBatteryChangeEvent(const ShowBatteryChangeEvent &event);
    void _handleShowBatteryNeedsChangeEvent(const ShowBatteryNeedsChangeEvent &event);
    QCoro::Task<> _handleSaveBatteryChangeDataEvent(const SaveBatteryChangeDataEvent &event);

    void publish(std::shared_ptr<const AppState> state);

    std::shared_ptr<ShowTutorialService> showTutorialService;
    std::shared_ptr<AppNotifier> appNotifier;
    std::shared_ptr<ExportDataService> exportDataService;
    std::shared_ptr<BatteryChangeService> batteryChangeService;
    QMetaObject::Connection _tutorialSubscription;
    QMetaObject::Connection _eventsAndFailuresSubscription;
    QMetaObject::Connection m_eventsAndFailuresErrorSubscription;
    QMetaObject::Connection _exportingStatusSubscription;
    QMetaObject::Connection m_exportingStatusErrorSubscription;
    QMetaObject::Connection _batteryChangeSubscription;

    Listener m_listener;
    std::shared_ptr<OngoingRunWatcher> m_runs;
    std::deque<std::shared_ptr<const AppState>> m_waiting;
};
