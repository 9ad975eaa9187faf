/*
 * Declares the loader with the prefix its error texts share; it borrows the database service,
 * which must outlive it and its running loads.
 */
#pragma once

#include "scheduled_task_list/src/modules/edit_tasks/interactor/services/load_edit_tasks_service.h"

class SQLiteService;

class LoadEditTasksServiceImpl final : public LoadEditTasksService
{
public:
    static inline const QString errorPrefix = QStringLiteral("Erro ao carregar o evento: ");

    explicit LoadEditTasksServiceImpl(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    QCoro::Task<std::shared_ptr<const EditTasksState>> load(int id) override;

private:
    SQLiteService &m_sqlite;
};
