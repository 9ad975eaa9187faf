#pragma once

#include "app/core/data/errors/exporting_exception.h"
#include "app/core/models/battery_change_model.h"
#include "app/core/models/event.h"
#include "app/core/models/export_data_notification_type.h"
#include "app/root/ongoing_run_watcher.h"
#include "app/utils/tutorial/tutorial_content.h"

#include <exception>
#include <optional>

// What the app widget shows over the current page. No equality: every
// state is new and reaches the listener, equal content or not.
struct AppState
{
    virtual ~AppState() = default;
};

struct InitialState : AppState
{
};

struct ShowTutorialState : AppState
{
    ShowTutorialState(QList<TutorialContent> pages, bool automatic) : pages(std::move(pages)), automatic(automatic) {}
    QList<TutorialContent> pages;
    bool automatic;
};

struct EventOrFailureState : AppState
{
};

struct EventOrFailureSuccessState : EventOrFailureState
{
    explicit EventOrFailureSuccessState(Event event, std::optional<OngoingRunWatcher::Ticket> run = std::nullopt)
        : event(std::move(event)), run(run)
    {
    }
    Event event;
    // The run its dialog acts on: the one going on when the event was
    // raised, however long the dialog waits to be shown.
    std::optional<OngoingRunWatcher::Ticket> run;
};

struct EventOrFailureErrorState : EventOrFailureState
{
    explicit EventOrFailureErrorState(std::exception_ptr error) : error(std::move(error)) {}
    std::exception_ptr error;
};

struct ExportStatusState : AppState
{
};

struct ExportStatusSuccessState : ExportStatusState
{
    explicit ExportStatusSuccessState(ExportDataNotificationType notification) : notification(std::move(notification)) {}
    ExportDataNotificationType notification;
};

struct ExportStatusErrorState : ExportStatusState
{
    explicit ExportStatusErrorState(ExportingExceptionPtr exception) : exception(std::move(exception)) {}
    ExportingExceptionPtr exception;
};

struct ChangeBatteryState : AppState
{
    ChangeBatteryState(std::optional<BatteryChangeModel> model, bool needsChange)
        : model(std::move(model)), needsChange(needsChange)
    {
    }
    std::optional<BatteryChangeModel> model;
    bool needsChange;
};
