/*
 * Connects the delete service to the database, the task loader and the job scheduler it works
 * through.
 */
#pragma once

#include "scheduled_task_list/src/data/services/delete_scheduled_task_list_service.h"

class LoadScheduledTasksService;
class SQLiteService;
class ScheduleTasksService;

class DeleteScheduledTaskListServiceImpl : public DeleteScheduledTaskListService
{
public:
    DeleteScheduledTaskListServiceImpl(SQLiteService &sqlite, LoadScheduledTasksService &load,
                                       ScheduleTasksService &tasks)
        : m_sqlite(sqlite), m_load(load), m_tasks(tasks)
    {
    }

    QCoro::Task<ListResponseModel<ScheduledTaskListModel>> call(QList<int> ids) override;

private:
    /* The three services are borrowed, not owned, and must outlive this object and any call still
       running. */
    SQLiteService &m_sqlite;
    LoadScheduledTasksService &m_load;
    ScheduleTasksService &m_tasks;
};
