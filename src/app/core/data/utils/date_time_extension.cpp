/*
 * Moves a periodic task's date on by one step through TaskDateStep.
 */
#include "app/core/data/utils/date_time_extension.h"

#include "app/utils/task_date_step.h"

std::optional<QDateTime> DateTimeExtension::reschedule(const QDateTime &date, ScheduleFrequency frequency)
{
    return TaskDateStep::step(date, frequency, 1);
}
