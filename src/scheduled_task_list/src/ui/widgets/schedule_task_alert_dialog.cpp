/*
 * Turns an alert into a popup, and the popup's outcome back into an event. propsFor() sets the
 * buttons to end the dialog with either an event index or an empty QVariant, and actionOf()
 * decodes that result for whoever opened the dialog.
 */
#include "scheduled_task_list/src/ui/widgets/schedule_task_alert_dialog.h"

#include "app/core/ui/popups/dialog_route.h"

PopupCore::Props ScheduleTaskAlertDialog::propsFor(ScheduleTaskAlerts alert, std::optional<ScheduleEvent> event,
                                                   ScheduleTaskAlertDialog *self)
{
    const ScheduleTaskAlert text = ScheduleTaskAlert::of(alert);
    // Only the pointer is captured: `self` is not constructed yet when propsFor() runs, so its
    // route is looked up at the click.
    auto closeWith = [self](const QVariant &result) {
        if (DialogRoute *route = DialogRoute::of(self))
            route->close(result);
    };
    // Without an event there is nothing to run, so even an alert that asks offers only "Ok".
    if (text.refuses || !event) {
        return {.title = text.title,
                .subtitle = text.message,
                .status = PopupStatus::error,
                .primaryText = QStringLiteral("Ok"),
                .onPrimary = [closeWith] { closeWith(QVariant()); },
                .onClose = [closeWith] { closeWith(QVariant()); }};
    }
    const int index = event->index();
    return {.title = text.title,
            .subtitle = text.message,
            .status = PopupStatus::warning,
            .secondaryText = QStringLiteral("Cancelar"),
            .onSecondary = [closeWith] { closeWith(QVariant()); },
            .primaryText = QStringLiteral("Executar evento"),
            .onPrimary = [closeWith, index] { closeWith(index); },
            .onClose = [closeWith] { closeWith(QVariant()); }};
}

ScheduleTaskAlertDialog::ScheduleTaskAlertDialog(ScheduleTaskAlerts alert, std::optional<ScheduleEvent> event,
                                                 QWidget *parent)
    : PopupCore(propsFor(alert, event, this), parent), m_alert(alert)
{
}

std::optional<ScheduleEvent> ScheduleTaskAlertDialog::actionOf(const QVariant &result)
{
    bool ok = false;
    const int index = result.toInt(&ok);
    // Index 0 is a real event; an empty QVariant also converts to 0, but fails the validity
    // checks.
    if (!result.isValid() || !ok || index < 0 || index >= ScheduleEvent::values().size())
        return std::nullopt;
    return ScheduleEvent::values().at(index);
}
