/*
 * Supplies the log's own parts to the generic paged list: how a page is fetched, which states are
 * shown and which handler serves which event. Load events go to the base's loadPage(). Stored rows
 * arrive through a Qt signal, become events and end in insertLiveRow(), so they take the same
 * event path as loads and exports.
 */
#include "events_and_failures/src/interactor/events_and_failures_bloc.h"

#include "app/core/data/services/events_and_failures/add_events_and_failures_to_database_service.h"
#include "events_and_failures/src/data/services/export_events_and_failures_service.h"
#include "events_and_failures/src/data/services/load_events_and_failures_service.h"

const QString EventsAndFailuresBloc::loadErrorMessage = QStringLiteral("Erro ao carregar os dados.");

EventsAndFailuresBloc::EventsAndFailuresBloc(std::shared_ptr<LoadEventsAndFailuresService> load,
                                             std::shared_ptr<ExportEventsAndFailuresService> exporter,
                                             std::shared_ptr<AddEventsAndFailuresToDatabaseService> stored)
    : PagedListBloc(std::make_shared<const LoadingEventsAndFailuresState>()), m_load(std::move(load)),
      m_export(std::move(exporter)), m_stored(std::move(stored))
{
    // Handlers are registered before the signal is connected, so a row stored right away finds its
    // handler.
    on<LoadEventsAndFailuresEvent>(&EventsAndFailuresBloc::_loadEventsAndFailures);
    on<ExportEventsAndFailuresEvent>(&EventsAndFailuresBloc::_exportEventsAndFailures);
    on<UpdateEventsAndFailuresEvent>(&EventsAndFailuresBloc::_handleUpdateEventsAndFailuresEvent);
    // Without an inserter the bloc still loads and exports, but gets no live rows.
    if (m_stored) {
        _subscription = connect(m_stored.get(), &AddEventsAndFailuresToDatabaseService::stored, this,
                                [this](const EventsAndFailuresModel &row) { add<UpdateEventsAndFailuresEvent>(row); });
    }
}

// Harmless after close() or without a subscription: disconnecting a dead connection just returns
// false.
EventsAndFailuresBloc::~EventsAndFailuresBloc() { disconnect(_subscription); }

void EventsAndFailuresBloc::close()
{
    // Cut first, so that no stored row adds an event to a bloc that is closing.
    disconnect(_subscription);
    PagedListBloc::close();
}

QCoro::Task<EventsAndFailuresBloc::Page> EventsAndFailuresBloc::fetch(const DataTableControl &control,
                                                                      const TablePageRequest &request)
{
    // The copy lives in the coroutine frame and keeps the service alive until the load ends, even
    // if the bloc is released meanwhile.
    const std::shared_ptr<LoadEventsAndFailuresService> load = m_load;
    // The request is const, so a copy gets the sort column. With no sort chosen it falls back to
    // created_at; the other fields stay as the base set them.
    TablePageRequest sorted = request;
    sorted.orderBy = control.orderBy().value_or(QStringLiteral("created_at"));
    QCoro::Task<Page> loading = load->load(control.filters(), std::move(sorted));
    co_return co_await loading;
}

EventsAndFailuresBloc::StatePtr EventsAndFailuresBloc::loadingState() const
{
    return std::make_shared<const LoadingEventsAndFailuresState>();
}

EventsAndFailuresBloc::StatePtr EventsAndFailuresBloc::successState(const Page &page, const Filters &filters) const
{
    return std::make_shared<const SuccessEventsAndFailuresState>(page, filters);
}

EventsAndFailuresBloc::StatePtr EventsAndFailuresBloc::errorState() const
{
    // Carries a fixed text, so the cause of the failure is not part of the state.
    return std::make_shared<const ErrorEventsAndFailuresState>(loadErrorMessage);
}

QCoro::Task<> EventsAndFailuresBloc::_loadEventsAndFailures(const LoadEventsAndFailuresEvent &event)
{
    QCoro::Task<> loading = loadPage(event.control, event.filters);
    co_await loading;
}

QCoro::Task<> EventsAndFailuresBloc::_exportEventsAndFailures(const ExportEventsAndFailuresEvent &event)
{
    // Held for the same reason as the load service in fetch(). No state is emitted here: a failed
    // export is thrown out of the await to whoever runs the handler.
    const std::shared_ptr<ExportEventsAndFailuresService> exporter = m_export;
    QCoro::Task<void> exporting = exporter->call(event.type, event.filters);
    co_await exporting;
}

void EventsAndFailuresBloc::_handleUpdateEventsAndFailuresEvent(const UpdateEventsAndFailuresEvent &event)
{
    insertLiveRow(event.row);
}
