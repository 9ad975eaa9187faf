#include "scheduled_task_list/src/ui/pages/scheduled_task_list_page.h"

#include "app/core/models/scheduled_task_list_model.h"
#include "app/core/ui/list_screen/list_screen_body.h"
#include "app/core/ui/popups/show_snackbar.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/modular/route_context.h"
#include "platform/navigation/navigator.h"
#include "scheduled_task_list/src/interactor/scheduled_task_list_bloc.h"

ScheduledTaskListPage::ScheduledTaskListPage(const RouteContext &context, QWidget *parent)
    : ScheduledTaskListPage(context.get<ScheduledTaskListBloc>(), context.get<Navigator>().get(), parent)
{
}

ScheduledTaskListPage::ScheduledTaskListPage(std::shared_ptr<ScheduledTaskListBloc> bloc, Navigator *navigator,
                                             QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc)), m_navigator(navigator)
{
    setObjectName(QStringLiteral("ScheduledTaskListPage"));
    m_body = ListScreenBody::addTo(this);
    // A chip takes every filter whose column contains its key, out of the
    // query as well as out of the map: the range chip ("created_at") takes
    // both bounds and both times.
    m_body->wire<ScheduledTasksFilter>({
        .shown = [this] { return shownFilters(); },
        .load = [this](const auto &filters) { reload(filters); },
        .exportRows = [this](ExportType type, const auto &conditions) {
            m_bloc->add<ExportScheduledTaskListEvent>(type, conditions);
        },
        .toQuery = &ScheduledTasksFilter::toQuery,
        .navigator = navigator,
    });

    blocConsume<ScheduledTaskListBloc>(
        *m_bloc, this, [this](const auto &state) { apply(state); }, [this](const auto &state) { announce(state); });
    m_bloc->add<LoadScheduledTaskListEvent>(control());
}

// The body closes the filter dialog it opened. The state holder stays with
// the module (the task pages below this route come back to it).
ScheduledTaskListPage::~ScheduledTaskListPage() = default;

QList<ColumnType> ScheduledTaskListPage::columns()
{
    return {{QStringLiteral("Data & Hora da Execução"), QStringLiteral("date_time"), ColumnSize::lg},
            {QStringLiteral("Eventos"), QStringLiteral("events"), ColumnSize::lg},
            {QStringLiteral("Frequência"), QStringLiteral("frequency"), ColumnSize::sm}};
}

TableRow ScheduledTaskListPage::rowOf(const ScheduledTaskListModel &row)
{
    return {{QStringLiteral("id"), row.id},
            {QStringLiteral("date_time"), tableCell(row.dateTime.toString(QStringLiteral("dd/MM/yyyy HH:mm")))},
            {QStringLiteral("events"), tableCell(row.events)},
            {QStringLiteral("frequency"), tableCell(row.frequency)},
            // Not drawn: the stored date to the millisecond, which may carry
            // a monthly task's own day, so an undo stores the row as it was.
            {ScheduledTaskListBloc::storedDateKey, row.dateTime}};
}

QString ScheduledTaskListPage::deletedText(qsizetype count)
{
    if (count == 1)
        return QStringLiteral("Uma tarefa foi deletada");
    return QString::number(count) + QStringLiteral(" tarefas foram deletadas");
}

TableCore *ScheduledTaskListPage::table() const { return m_body->table(); }

const DataTableControl &ScheduledTaskListPage::control() const { return m_body->control(); }

FilterCore *ScheduledTaskListPage::filterDialog() const { return m_body->filterDialog(); }

ScheduledTasksFilter *ScheduledTaskListPage::filterPanel() const
{
    return m_body->filterPanel<ScheduledTasksFilter>();
}

ScheduledTasksFilterMap ScheduledTaskListPage::shownFilters() const { return m_filters; }

void ScheduledTaskListPage::announce(const std::shared_ptr<const ScheduledTaskListState> &state)
{
    if (const auto *success = dynamic_cast<const SuccessScheduledTaskListState *>(state.get())) {
        if (success->deletedTasks)
            tellDeleted(success->deletedRows, *success->deletedTasks);
        return;
    }
    const auto *error = dynamic_cast<const ErrorScheduledTaskListState *>(state.get());
    if (!error)
        return;
    // The rows went even though the list could not be read: the undo is
    // what the user needs now; the body shows the failure.
    if (error->deletedTasks)
        tellDeleted(error->deletedRows, *error->deletedTasks);
    else
        m_body->showErrorToast(error->message);
}

void ScheduledTaskListPage::tellDeleted(qsizetype rows, const QList<TaskModel> &tasks)
{
    const QString text = deletedText(qMax<qsizetype>(rows, 1));
    // "Desfazer" only when something can come back.
    if (tasks.isEmpty()) {
        showSnackbar(this, SnackBarType::success, text);
        return;
    }
    // The toast may outlive the page; the state holder lives as long as the
    // list's module.
    std::weak_ptr<ScheduledTaskListBloc> weak = m_bloc;
    showSnackbar(this, SnackBarType::alert, text, [weak, tasks] {
        if (const auto bloc = weak.lock(); bloc && !bloc->isClosed())
            bloc->add<UndoDeleteScheduledTaskListEvent>(tasks);
    });
}

void ScheduledTaskListPage::apply(const std::shared_ptr<const ScheduledTaskListState> &state)
{
    if (dynamic_cast<const LoadingScheduledTaskListState *>(state.get())) {
        m_body->showLoading();
        return;
    }
    if (const auto *error = dynamic_cast<const ErrorScheduledTaskListState *>(state.get())) {
        m_body->showError(error->message);
        return;
    }
    const auto *success = dynamic_cast<const SuccessScheduledTaskListState *>(state.get());
    if (!success)
        return;
    TableCore::Props props{
        .columns = columns(),
        .showNewTask = true,
        .selectable = true,
        .activeFilters = FilterMaps::chipsOf<ScheduledTasksFilters>(success->filters),
        .onEdit =
            [this](qint64 id) {
                if (m_navigator)
                    m_navigator->navigate(QStringLiteral("./edit_tasks/") + QString::number(id));
            },
        .onDelete =
            [this](const QList<QVariantMap> &selected) {
                if (!selected.isEmpty())
                    m_bloc->add<DeleteScheduledTaskListEvent>(selected);
            },
    };
    // After a deletion or an undo every task stands on one page.
    m_body->showPage(success->page, &ScheduledTaskListPage::rowOf, std::move(props),
                     ListScreenBody::PageNumber::loaded);
}

void ScheduledTaskListPage::reload(const ScheduledTasksFilterMap &filters)
{
    m_filters = filters;
    m_bloc->add<LoadScheduledTaskListEvent>(control(), filters);
}
