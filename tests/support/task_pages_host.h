#pragma once

// The real program against the UPS simulator (see AppRouteHost), for widget
// tests of the task pages through their routes.

#include "support/app_route_host.h"
#include "support/database_hold.h"

class TaskPagesHost : public AppRouteHost
{
protected:
    QStringList presentedTutorials() const override
    {
        return {QStringLiteral("/"), QStringLiteral("/scheduled_task_list/schedule_tasks/"),
                QStringLiteral("/scheduled_task_list/"), QStringLiteral("/scheduled_task_list/edit_tasks/1")};
    }

    // Holds the program's database worker: the requests made meanwhile wait.
    std::unique_ptr<DatabaseHold> holdDatabase() { return std::make_unique<DatabaseHold>(database()); }

    // The stored tasks as "date_time events frequency", oldest first, and
    // " (dia N)" for a row that keeps the day N of the month.
    QStringList storedRows()
    {
        auto db = database();
        QStringList list;
        for (const SqlRow &row : waitForTask(db->query(
                 "SELECT date_time, events, frequency, month_day FROM scheduled_tasks ORDER BY date_time"))) {
            QString text = row.value("date_time").toString() + ' ' + row.value("events").toString() + ' '
                           + row.value("frequency").toString();
            if (!row.value("month_day").isNull())
                text += QStringLiteral(" (dia %1)").arg(row.value("month_day").toInt());
            list << text;
        }
        return list;
    }
};
