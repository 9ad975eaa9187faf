#include "scheduled_task_list/src/ui/pages/scheduled_task_list_page.h"

#include "app/core/models/scheduled_task_list_model.h"
#include "app/core/ui/list_screen/list_screen_body.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/popups/show_snackbar.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/modular/route_context.h"
#include "platform/navigation/navigator.h"
#include "scheduled_task_list/src/interactor/scheduled_task_list_bloc.h"

#include <QVBoxLayout>

ScheduledTaskListPage::ScheduledTaskListPage(const RouteContext &context, QWidget *parent)
    : ScheduledTaskListPage(context.get<ScheduledTaskListBloc>(), context.get<Navigator>().get(), parent)
{
}

ScheduledTaskListPage::ScheduledTaskListPage(std::shared_ptr<ScheduledTaskListBloc> bloc, Navigator *navigator,
                                             QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc)), m_navigator(navigator)
{
    setObjectName(QStringLiteral("ScheduledTaskListPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new ListScreenBody(this);
    layout->addWidget(m_body);
    layout->addStretch(1);

    blocConsume<ScheduledTaskListBloc>(
        *m_bloc, this, [this](const auto &state) { apply(state); }, [this](const auto &state) { announce(state); });
    m_bloc->add<LoadScheduledTaskListEvent>(m_control);
}

ScheduledTaskListPage::~ScheduledTaskListPage()
{
    // The filter dialog this page opened goes with it: its choices would
    // reach a page that is gone. The state holder stays with the module
    // (the task pages below this route come back to it).
    if (m_filterDialog) {
        if (DialogRoute *route = DialogRoute::of(m_filterDialog))
            route->close();
    }
}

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
            {QStringLiteral("frequency"), tableCell(row.frequency)}};
}

QString ScheduledTaskListPage::deletedText(qsizetype count)
{
    if (count == 1)
        return QStringLiteral("Uma tarefa foi deletada");
    return QString::number(count) + QStringLiteral(" tarefas foram deletadas");
}

TableCore *ScheduledTaskListPage::table() const { return m_body->table(); }

FilterCore *ScheduledTaskListPage::filterDialog() const { return m_filterDialog; }

ScheduledTasksFilter *ScheduledTaskListPage::filterPanel() const
{
    return m_filterDialog ? m_filterPanel.data() : nullptr;
}

ScheduledTasksFilterMap ScheduledTaskListPage::shownFilters() const { return m_filters; }

void ScheduledTaskListPage::announce(const std::shared_ptr<const ScheduledTaskListState> &state)
{
    if (const auto *success = dynamic_cast<const SuccessScheduledTaskListState *>(state.get())) {
        if (success->deletedTasks)
            offerUndo(*success->deletedTasks);
        return;
    }
    const auto *error = dynamic_cast<const ErrorScheduledTaskListState *>(state.get());
    if (!error)
        return;
    // The rows went even though the list could not be read: the undo is
    // what the user needs now; the body shows the failure.
    if (error->deletedTasks)
        offerUndo(*error->deletedTasks);
    else
        m_body->showErrorToast(error->message);
}

void ScheduledTaskListPage::offerUndo(const QList<TaskModel> &tasks)
{
    std::function<void()> undo;
    if (!tasks.isEmpty()) {
        // The toast may outlive the page; the state holder lives as long as
        // the list's module.
        std::weak_ptr<ScheduledTaskListBloc> weak = m_bloc;
        undo = [weak, tasks] {
            if (const auto bloc = weak.lock(); bloc && !bloc->isClosed())
                bloc->add<UndoDeleteScheduledTaskListEvent>(tasks);
        };
    }
    showSnackbar(this, SnackBarType::alert, deletedText(qMax<qsizetype>(tasks.size(), 1)), std::move(undo));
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
    QList<TableRow> rows;
    rows.reserve(success->page.items.size());
    for (const ScheduledTaskListModel &item : success->page.items)
        rows.append(rowOf(item));
    m_body->showTable({
        .columns = columns(),
        .rows = std::move(rows),
        // After a deletion or an undo every task stands on one page.
        .page = success->page.page,
        .totalPages = success->page.totalPages,
        .rowsPerPage = m_control.rowsPerPage(),
        .totalItems = success->page.totalItems,
        .isAsc = m_control.isAsc(),
        .orderBy = m_control.orderBy().value_or(QString()),
        .showNewTask = true,
        .selectable = true,
        .filterWidget = [this] { return openFilterPanel(); },
        .activeFilters = FilterMaps::chipsOf<ScheduledTasksFilters>(success->filters),
        .onChangePage =
            [this](int page) {
                m_control.setPage(page);
                reload(shownFilters());
            },
        .onChangeRowsPerPage =
            [this](int rows) {
                m_control.onChangeRowsPerPage(rows);
                reload(shownFilters());
            },
        .onSort =
            [this](const QString &column) {
                m_control.setPage(1);
                m_control.onChangeOrderBy(column);
                reload(shownFilters());
            },
        .onExport = [this](ExportType type) { m_bloc->add<ExportScheduledTaskListEvent>(type, m_control.filters()); },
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
        .onRemoveFilter = [this](const QString &key) { removeFilter(key); },
        .navigator = m_navigator,
    });
}

void ScheduledTaskListPage::reload(const ScheduledTasksFilterMap &filters)
{
    m_bloc->add<LoadScheduledTaskListEvent>(m_control, filters);
}

QWidget *ScheduledTaskListPage::openFilterPanel()
{
    QPointer<ScheduledTaskListPage> self(this);
    auto *panel = new ScheduledTasksFilter(shownFilters(), [self](const QList<FilterQuery> &queries,
                                                                 const ScheduledTasksFilterMap &filters) {
        if (self)
            self->applyFilters(queries, filters);
    });
    m_filterPanel = panel;
    m_filterDialog = panel->build();
    return m_filterDialog;
}

void ScheduledTaskListPage::applyFilters(const QList<FilterQuery> &queries, const ScheduledTasksFilterMap &filters)
{
    m_control.onChangeFilter(queries);
    m_filters = filters;
    reload(filters);
}

void ScheduledTaskListPage::removeFilter(const QString &key)
{
    // The queries come from the map that is left, so the range chip
    // ("created_at") takes both bounds and both times out of the query as
    // well as out of the map.
    const ScheduledTasksFilterMap remaining = FilterMaps::withoutChip(shownFilters(), key);
    m_control.onChangeFilter(FilterMaps::queriesOf<ScheduledTasksFilters>(remaining, &ScheduledTasksFilter::toQuery));
    m_filters = remaining;
    reload(remaining);
}
