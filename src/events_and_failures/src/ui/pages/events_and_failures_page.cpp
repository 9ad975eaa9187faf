/*
 * Shows the log as the bloc reports it: the constructor wires the list body to the bloc,
 * subscribes to its states and asks for the first load. Each state then comes back to apply, which
 * draws loading, error or a page of rows, while a second callback raises the toast. The column
 * keys tie the parts together: columns(), rowOf() and the chip removal rule all rely on the same
 * names, so a renamed key has to change in each.
 */
#include "events_and_failures/src/ui/pages/events_and_failures_page.h"

#include "app/core/models/events_and_failures_model.h"
#include "app/core/ui/list_screen/list_screen_body.h"
#include "events_and_failures/src/interactor/events_and_failures_bloc.h"
#include "events_and_failures/src/ui/components/events_and_failures_filter.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/modular/route_context.h"
#include "platform/navigation/navigator.h"

EventsAndFailuresPage::EventsAndFailuresPage(const RouteContext &context, QWidget *parent)
    : EventsAndFailuresPage(context.get<EventsAndFailuresBloc>(), context.get<Navigator>().get(), parent)
{
}

EventsAndFailuresPage::EventsAndFailuresPage(std::shared_ptr<EventsAndFailuresBloc> bloc, Navigator *navigator,
                                             QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc))
{
    setObjectName(QStringLiteral("EventsAndFailuresPage"));
    // The body has to exist before the subscription below, whose callbacks use it.
    m_body = ListScreenBody::addTo(this);
    // The event chip takes the alert with it: they are one choice.
    const FilterMaps::Removes removes = [](const QString &chip, const FilterType &filter) {
        // A chip containing "event" matches both event_description and alert_description, since
        // each contains "description".
        if (chip.contains(QLatin1String("event")))
            return filter.column.contains(QLatin1String("description"));
        // A chip "alert" matches alert_description but not event_description, so the event stays
        // chosen.
        return filter.column.contains(chip);
    };
    m_body->wireBloc<EventsAndFailuresFilter, SuccessEventsAndFailuresState, LoadEventsAndFailuresEvent,
                     ExportEventsAndFailuresEvent>(
        m_bloc, {.toQuery = &EventsAndFailuresFilter::toQuery, .removes = removes, .navigator = navigator});

    // Subscribing comes before the load is requested, so that no state of that load is missed. An
    // error reaches both callbacks: the first puts it in the body, the second shows it as a toast.
    blocConsume<EventsAndFailuresBloc>(
        *m_bloc, this, [this](const auto &state) { apply(state); },
        [this](const auto &state) {
            if (const auto *error = dynamic_cast<const ErrorEventsAndFailuresState *>(state.get()))
                m_body->showErrorToast(error->message);
        });
    m_bloc->add<LoadEventsAndFailuresEvent>(control());
}

EventsAndFailuresPage::~EventsAndFailuresPage()
{
    // The state holder is the route module's: the module closes it when it
    // goes. Entering the route again builds the next page on the same one.
}

QList<ColumnType> EventsAndFailuresPage::columns()
{
    return {{QStringLiteral("Data & Hora"), QStringLiteral("created_at"), ColumnSize::md},
            {QStringLiteral("Evento"), QStringLiteral("event_description"), ColumnSize::lg},
            {QStringLiteral("Alerta"), QStringLiteral("alert_description"), ColumnSize::lg}};
}

// Each cell is keyed by the column it belongs to. The id has no column in columns(), so it travels
// with the row without a heading, and it is a null QVariant when the model has none. A missing
// time becomes an empty text, and a failure is marked on the alert cell alone.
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

const DataTableControl &EventsAndFailuresPage::control() const { return m_body->control(); }

FilterCore *EventsAndFailuresPage::filterDialog() const { return m_body->filterDialog(); }

EventsAndFailuresFilter *EventsAndFailuresPage::filterPanel() const
{
    return m_body->filterPanel<EventsAndFailuresFilter>();
}

// The state types are siblings, so at most one cast succeeds.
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
    // Any other state leaves the body as it was.
    if (!success)
        return;
    // The chips come from the filters stored in the state, not from the open panel, so they
    // describe the rows on show even while the panel holds choices not yet applied.
    m_body->showPage(success->page, &EventsAndFailuresPage::rowOf,
                     {
                         .columns = columns(),
                         .activeFilters = FilterMaps::chipsOf<EventsAndFailuresFilters>(
                             success->filters, &EventsAndFailuresFilter::toChip),
                     });
}
