#pragma once

#include "app/core/data/utils/sql_condition.h"

#include <QString>

// The insert of a scheduled_tasks row.
struct ScheduledTasksSql {
    // `dateText` is a date-time text; its date and time parts become date_time.
    static SqlStatement add(const QString &dateText, const QString &events, const QString &frequency);
};
