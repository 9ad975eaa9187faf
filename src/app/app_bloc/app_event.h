/*
 * Defines the requests AppBloc accepts, one type each, carrying by value what its handler needs to
 * build a state or start a save. Most are added by AppBloc itself when a service signals; a
 * battery save comes from the dialog.
 */
#pragma once

#include "app/core/data/errors/exporting_exception.h"
#include "app/core/models/battery_change_model.h"
#include "app/core/models/event.h"
#include "app/core/models/export_data_notification_type.h"
#include "app/root/ongoing_run_watcher.h"
#include "app/utils/tutorial/tutorial_content.h"

#include <exception>
#include <optional>

// What the app-wide state holder is asked to do.
struct AppEvent
{
    // Virtual, so that an event deleted through an AppEvent pointer also releases the lists and
    // models of its real type.
    virtual ~AppEvent() = default;
};

struct ShowTutorialEvent : AppEvent
{
    ShowTutorialEvent(QList<TutorialContent> pages, bool automatic) : pages(std::move(pages)), automatic(automatic) {}
    QList<TutorialContent> pages;
    // True when the service pushed the pages. It is passed on to ShowTutorialState.
    bool automatic;
};

struct ShowEventOrFailureEvent : AppEvent
{
    explicit ShowEventOrFailureEvent(Event event, std::optional<OngoingRunWatcher::Ticket> run = std::nullopt)
        : event(std::move(event)), run(run)
    {
    }
    Event event;
    // The mediator's run when the event was raised.
    std::optional<OngoingRunWatcher::Ticket> run;
};

struct ShowEventOrFailureErrorEvent : AppEvent
{
    explicit ShowEventOrFailureErrorEvent(std::exception_ptr error) : error(std::move(error)) {}
    // Keeps the exception's real type, which AppDialogs::showError needs to choose a dialog.
    std::exception_ptr error;
};

struct ShowExportingStatusEvent : AppEvent
{
    explicit ShowExportingStatusEvent(ExportDataNotificationType notification) : notification(std::move(notification)) {}
    ExportDataNotificationType notification;
};

struct ShowExportingStatusErrorEvent : AppEvent
{
    explicit ShowExportingStatusErrorEvent(ExportingExceptionPtr exception) : exception(std::move(exception)) {}
    ExportingExceptionPtr exception;
};

// The drawer's "Aviso de Troca da Bateria".
struct ShowBatteryChangeEvent : AppEvent
{
};

// Brings its own model, unlike ShowBatteryChangeEvent, whose handler reads the service's current
// one.
struct ShowBatteryNeedsChangeEvent : AppEvent
{
    explicit ShowBatteryNeedsChangeEvent(BatteryChangeModel model) : model(std::move(model)) {}
    BatteryChangeModel model;
};

struct SaveBatteryChangeDataEvent : AppEvent
{
    explicit SaveBatteryChangeDataEvent(BatteryChangeModel model) : model(std::move(model)) {}
    BatteryChangeModel model;
};
