#include "events_and_failures/src/ui/pages/events_and_failures_page.h"

#include "app/core/models/events_and_failures_model.h"
#include "app/core/ui/list_screen/list_screen_body.h"
#include "app/core/ui/popups/dialog_route.h"
#include "events_and_failures/src/interactor/events_and_failures_bloc.h"
#include "events_and_failures/src/ui/components/events_and_failures_filter.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/modular/route_context.h"
#include "platform/navigation/navigator.h"

#include <QVBoxLayout>

EventsAndFailuresPage::EventsAndFailuresPage(const RouteContext &context, QWidget *parent)
    : EventsAndFailuresPage(context.get<EventsAndFailuresBloc>(), context.get<Navigator>().get(), parent)
{
}

EventsAndFailuresPage::EventsAndFailuresPage(std::shared_ptr<EventsAndFailuresBloc> bloc, Navigator *navigator,
                                             QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc)), m_navigator(navigator)
{
    setObjectName(QStringLiteral("EventsAndFailuresPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new ListScreenBody(this);
    layout->addWidget(m_body);
    layout->addStretch(1);

    blocConsume<EventsAndFailuresBloc>(
        *m_bloc, this, [this](const auto &state) { apply(state); },
        [this](const auto &state) {
            if (const auto *error = dynamic_cast<const ErrorEventsAndFailuresState *>(state.get()))
                m_body->showErrorToast(error->message);
        });
    m_bloc->add<LoadEventsAndFailuresEvent>(m_control);
}

EventsAndFailuresPage::~EventsAndFailuresPage()
{
    // The filter dialog this page opened goes with it: its choices would
    // reach a page that is gone.
    if (m_filterDialog) {
        if (DialogRoute *route = DialogRoute::of(m_filterDialog))
            route->close();
    }
    if (m_bloc)
        m_bloc->close();
}

QList<ColumnType> EventsAndFailuresPage::columns()
{
    return {{QStringLiteral("Data & Hora"), QStringLiteral("created_at"), ColumnSize::md},
            {QStringLiteral("Evento"), QStringLiteral("event_description"), ColumnSize::lg},
            {QStringLiteral("Alerta"), QStringLiteral("alert_description"), ColumnSize::lg}};
}

TableRow EventsAndFailuresPage::rowOf(const EventsAndFailuresModel &row)
{
    return {{QStringLiteral("id"), row.id ? QVariant(*row.id) : QVariant()},
            {QStringLiteral("created_at"),
             tableCell(row.createdAt ? row.createdAt->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString())},
            {QStringLiteral("event_description"), tableCell(row.eventDescription)},
            {QStringLiteral("alert_description"),
             tableCell(row.alertDescription, row.isFailure ? Severity::danger : Severity::none)}};
}

TableCore *EventsAndFailuresPage::table() const { return m_body->table(); }

FilterCore *EventsAndFailuresPage::filterDialog() const { return m_filterDialog; }

EventsAndFailuresFilter *EventsAndFailuresPage::filterPanel() const
{
    return m_filterDialog ? m_filterPanel.data() : nullptr;
}

EventsAndFailuresFilterMap EventsAndFailuresPage::shownFilters() const
{
    if (const auto *success = m_bloc->stateAs<SuccessEventsAndFailuresState>())
        return success->filters;
    return m_bloc->currentFilters();
}

void EventsAndFailuresPage::apply(const std::shared_ptr<const EventsAndFailuresState> &state)
{
    if (dynamic_cast<const LoadingEventsAndFailuresState *>(state.get())) {
        m_body->showLoading();
        return;
    }
    if (const auto *error = dynamic_cast<const ErrorEventsAndFailuresState *>(state.get())) {
        m_body->showError(error->message);
        return;
    }
    const auto *success = dynamic_cast<const SuccessEventsAndFailuresState *>(state.get());
    if (!success)
        return;
    QList<TableRow> rows;
    rows.reserve(success->page.items.size());
    for (const EventsAndFailuresModel &item : success->page.items)
        rows.append(rowOf(item));
    m_body->showTable({
        .columns = columns(),
        .rows = std::move(rows),
        .page = m_control.page(),
        .totalPages = success->page.totalPages,
        .rowsPerPage = m_control.rowsPerPage(),
        .totalItems = success->page.totalItems,
        .isAsc = m_control.isAsc(),
        .orderBy = m_control.orderBy().value_or(QString()),
        .filterWidget = [this] { return openFilterPanel(); },
        .activeFilters = FilterMaps::chipsOf<EventsAndFailuresFilters>(success->filters, &EventsAndFailuresFilter::toChip),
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
        .onExport = [this](ExportType type) { m_bloc->add<ExportEventsAndFailuresEvent>(type, m_control.filters()); },
        .onRemoveFilter = [this](const QString &key) { removeFilter(key); },
        .navigator = m_navigator,
    });
}

void EventsAndFailuresPage::reload(const EventsAndFailuresFilterMap &filters)
{
    m_bloc->add<LoadEventsAndFailuresEvent>(m_control, filters);
}

QWidget *EventsAndFailuresPage::openFilterPanel()
{
    QPointer<EventsAndFailuresPage> self(this);
    auto *panel = new EventsAndFailuresFilter(shownFilters(), [self](const QList<FilterQuery> &queries,
                                                                    const EventsAndFailuresFilterMap &filters) {
        if (self)
            self->applyFilters(queries, filters);
    });
    m_filterPanel = panel;
    m_filterDialog = panel->build();
    return m_filterDialog;
}

void EventsAndFailuresPage::applyFilters(const QList<FilterQuery> &queries, const EventsAndFailuresFilterMap &filters)
{
    m_control.onChangeFilter(queries);
    reload(filters);
}

void EventsAndFailuresPage::removeFilter(const QString &key)
{
    // The event chip takes the alert with it: they are one choice.
    const FilterMaps::Removes removes = [](const QString &chip, const FilterType &filter) {
        if (chip.contains(QLatin1String("event")))
            return filter.column.contains(QLatin1String("description"));
        return filter.column.contains(chip);
    };
    const EventsAndFailuresFilterMap remaining = FilterMaps::withoutChip(shownFilters(), key, removes);
    m_control.onChangeFilter(FilterMaps::queriesOf<EventsAndFailuresFilters>(remaining, &EventsAndFailuresFilter::toQuery));
    reload(remaining);
}
