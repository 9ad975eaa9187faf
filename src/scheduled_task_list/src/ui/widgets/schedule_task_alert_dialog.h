#pragma once

#include "app/core/ui/popups/popup_core.h"
#include "app/utils/schedule_event.h"
#include "scheduled_task_list/src/modules/schedule_tasks/interactor/models/schedule_task_alerts.h"

#include <optional>

// The alert before, or instead of, an immediate action. An alert that asks
// ends its dialog with the action's index on "Executar evento"; the refusing
// one has only "Ok". Every other way out ends it with no result.
class ScheduleTaskAlertDialog : public PopupCore
{
    Q_OBJECT

public:
    ScheduleTaskAlertDialog(ScheduleTaskAlerts alert, std::optional<ScheduleEvent> event, QWidget *parent = nullptr);

    ScheduleTaskAlerts alert() const { return m_alert; }
    // The action a dialog result names, if any.
    static std::optional<ScheduleEvent> actionOf(const QVariant &result);

private:
    static Props propsFor(ScheduleTaskAlerts alert, std::optional<ScheduleEvent> event, ScheduleTaskAlertDialog *self);

    ScheduleTaskAlerts m_alert;
};
