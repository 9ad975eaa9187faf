#include "app/core/data/utils/date_time_extension.h"

std::optional<QDateTime> DateTimeExtension::reschedule(const QDateTime &date, ScheduleFrequency frequency)
{
    switch (frequency) {
    case ScheduleFrequency::daily:
        return date.addSecs(86400);
    case ScheduleFrequency::weekly:
        return date.addSecs(7 * 86400);
    case ScheduleFrequency::monthly: {
        const QDate day = date.date();
        const QDate firstOfNext = QDate(day.year(), day.month(), 1).addMonths(1);
        const QDate next = day.day() == day.daysInMonth()
                               ? QDate(firstOfNext.year(), firstOfNext.month(), firstOfNext.daysInMonth())
                               : firstOfNext.addDays(day.day() - 1);
        return QDateTime(next, date.time(), date.timeSpec());
    }
    case ScheduleFrequency::once:
    case ScheduleFrequency::immediately:
        break;
    }
    return std::nullopt;
}
