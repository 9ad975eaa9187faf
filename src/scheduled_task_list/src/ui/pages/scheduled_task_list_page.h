#pragma once

#include "app/core/models/task_model.h"
#include "app/core/ui/table/column_type.h"
#include "app/core/ui/table/table_row.h"
#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/data_table_control.h"
#include "scheduled_task_list/src/interactor/models/scheduled_tasks_filters.h"
#include "scheduled_task_list/src/ui/components/scheduled_tasks_filter.h"

#include <memory>

class FilterCore;
class ListScreenBody;
class Navigator;
class ScheduledTaskListBloc;
class ScheduledTaskListState;
class SnackBarCore;
class TableCore;
struct RouteContext;
struct ScheduledTaskListModel;

// The scheduled-task list: the table of the state holder's page with its
// filter panel and chips, "Nova tarefa", edit of one selected task, delete
// of the selected ones with "Desfazer" on the toast that reports it, and an
// error toast for every failure.
class ScheduledTaskListPage : public KitWidget
{
    Q_OBJECT

public:
    explicit ScheduledTaskListPage(const RouteContext &context, QWidget *parent = nullptr);
    ScheduledTaskListPage(std::shared_ptr<ScheduledTaskListBloc> bloc, Navigator *navigator,
                          QWidget *parent = nullptr);
    ~ScheduledTaskListPage() override;

    static QList<ColumnType> columns();
    static TableRow rowOf(const ScheduledTaskListModel &row);
    // "Uma tarefa foi deletada", or the number and " tarefas foram deletadas".
    static QString deletedText(qsizetype count);

    const std::shared_ptr<ScheduledTaskListBloc> &bloc() const { return m_bloc; }
    const DataTableControl &control() const;
    ListScreenBody *body() const { return m_body; }
    TableCore *table() const;
    // The filter dialog while it is open.
    FilterCore *filterDialog() const;
    ScheduledTasksFilter *filterPanel() const;

private:
    void apply(const std::shared_ptr<const ScheduledTaskListState> &state);
    void announce(const std::shared_ptr<const ScheduledTaskListState> &state);
    // The toast of a deletion of `rows` rows, with "Desfazer" for `tasks`,
    // the ones among them that can be stored again.
    void tellDeleted(qsizetype rows, const QList<TaskModel> &tasks);
    // Loads the control's page, to be shown with `filters`, which become
    // the ones shown.
    void reload(const ScheduledTasksFilterMap &filters);
    // The filters the control applies, as a map. A deletion or an undo
    // shows every task without chips, but the control keeps its filters:
    // the next load shows their chips again, so no filter is ever in force
    // unseen.
    ScheduledTasksFilterMap shownFilters() const;

    std::shared_ptr<ScheduledTaskListBloc> m_bloc;
    Navigator *m_navigator = nullptr;
    ScheduledTasksFilterMap m_filters;
    ListScreenBody *m_body = nullptr;
};
