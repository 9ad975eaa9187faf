#pragma once

#include "app/utils/list_screen/paged_list_bloc.h"
#include "events_and_failures/src/interactor/events/events_and_failures_event.h"
#include "events_and_failures/src/interactor/states/events_and_failures_state.h"

#include <QMetaObject>

#include <memory>

class AddEventsAndFailuresToDatabaseService;
class ExportEventsAndFailuresService;
class LoadEventsAndFailuresService;

// The log's state holder: pages, filters and exports of events_and_failures,
// and every row the core stores while the log is open, on top of page 1.
class EventsAndFailuresBloc
    : public PagedListBloc<EventsAndFailuresEvent, EventsAndFailuresState, EventsAndFailuresModel,
                           EventsAndFailuresFilters>
{
public:
    static const QString loadErrorMessage;

    // `stored` is the core's inserter, whose every stored row is a live row.
    EventsAndFailuresBloc(std::shared_ptr<LoadEventsAndFailuresService> load,
                          std::shared_ptr<ExportEventsAndFailuresService> exporter,
                          std::shared_ptr<AddEventsAndFailuresToDatabaseService> stored);
    ~EventsAndFailuresBloc() override;

    void close() override;

protected:
    QCoro::Task<Page> fetch(const DataTableControl &control, const TablePageRequest &request) override;
    StatePtr loadingState() const override;
    StatePtr successState(const Page &page, const Filters &filters) const override;
    StatePtr errorState() const override;

private:
    QCoro::Task<> _loadEventsAndFailures(const LoadEventsAndFailuresEvent &event);
    QCoro::Task<> _exportEventsAndFailures(const ExportEventsAndFailuresEvent &event);
    void _handleUpdateEventsAndFailuresEvent(const UpdateEventsAndFailuresEvent &event);

    std::shared_ptr<LoadEventsAndFailuresService> m_load;
    std::shared_ptr<ExportEventsAndFailuresService> m_export;
    std::shared_ptr<AddEventsAndFailuresToDatabaseService> m_stored;
    QMetaObject::Connection _subscription;
};
