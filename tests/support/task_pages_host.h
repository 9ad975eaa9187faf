#pragma once

// The real program against the UPS simulator (see AppRouteHost), for widget
// tests of the task pages through their routes.

#include "app/core/data/services/sqlite/sqlite_service.h"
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
    std::unique_ptr<DatabaseHold> holdDatabase()
    {
        auto sqlite = router->rootInjector()->get<SQLiteService>();
        return std::make_unique<DatabaseHold>(waitForTask(sqlite->openDatabase()));
    }
};
