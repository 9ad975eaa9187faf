#pragma once

#include "app/utils/schedule_event.h"

#include <QString>

#include <functional>

class PopupCore;

// The confirmation dialogs both task pages raise. Each confirmation runs its
// action, then closes the dialog; "Cancelar" only closes it.
namespace TaskDialogs {

// The warning before running or scheduling: the battery-test text for the
// tests, the shutdown text for every other action.
PopupCore *warning(ScheduleEvent event, const QString &confirmText, std::function<void()> onConfirm);
// The beeper-state warning before a beeper task is scheduled.
PopupCore *beepInfo(std::function<void()> onConfirm);
// Another task holds the chosen minute: replace it, or change the schedule.
PopupCore *dateUnavailable(std::function<void()> onReplace);

} // namespace TaskDialogs
