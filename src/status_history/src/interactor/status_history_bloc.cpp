/*
 * Connects the paged list to the status history services. Load and export events each start a
 * coroutine on their service, while a reading reported by the saving service becomes an event of
 * its own and is put into the list as a live row. Paging belongs to PagedListBloc, which gets its
 * rows from fetch() and its states from the three state methods here.
 */
#include "status_history/src/interactor/status_history_bloc.h"

#include "app/core/data/services/battery_charge/battery_charge_service.h"
#include "app/core/data/services/export_data/export_status_history_service.h"
#include "app/core/data/services/schedule_status_saving/schedule_status_saving_service.h"
#include "app/core/data/services/status_history/load_status_history_service.h"

#include <QDateTime>

StatusHistoryBloc::StatusHistoryBloc(std::shared_ptr<LoadStatusHistoryService> load,
                                     std::shared_ptr<ExportStatusHistoryService> exporter,
                                     std::shared_ptr<ScheduleStatusSavingService> saving,
                                     std::shared_ptr<BatteryChargeService> charge)
    // The recording deletes the rows past its retention as it stores one:
    // the total is counted again after a stored reading.
    : PagedListBloc(std::make_shared<const LoadingStatusHistoryState>(), LiveRows::onUnfilteredFirstPage,
                    StoredRows::recount),
      m_load(std::move(load)), m_export(std::move(exporter)), m_saving(std::move(saving)), m_charge(std::move(charge))
{
    on<LoadStatusHistoryEvent>(&StatusHistoryBloc::_loadStatusHistoryEvent);
    on<ExportStatusHistoryEvent>(&StatusHistoryBloc::_exportStatusHistoryEvent);
    on<UpdateStatusListEvent>(&StatusHistoryBloc::_handleUpdateStatusListEvent);
    // Without a saving service there is nothing to connect to: pages still load, but no live rows
    // arrive.
    if (m_saving) {
        // The signal adds an event instead of touching the rows here, so a stored reading goes
        // through the same entry point as the other changes.
        _subscription = connect(m_saving.get(), &ScheduleStatusSavingService::statusSaved, this,
                                [this](const StatusModel &status) { add<UpdateStatusListEvent>(status); });
    }
}

StatusHistoryBloc::~StatusHistoryBloc() { disconnect(_subscription); }

void StatusHistoryBloc::close()
{
    // The signal is cut before the base closes, so no reading can add an event to a closed list.
    // The destructor disconnects again, which Qt accepts for a connection that is already gone.
    disconnect(_subscription);
    PagedListBloc::close();
}

QCoro::Task<StatusHistoryBloc::Page> StatusHistoryBloc::fetch(const DataTableControl &control,
                                                              const TablePageRequest &request)
{
    // A copy of the pointer in the coroutine keeps the service alive while the load is suspended,
    // even if this object goes meanwhile.
    const std::shared_ptr<LoadStatusHistoryService> load = m_load;
    TablePageRequest sorted = request;
    // The request is const, so the order is set on a copy. With no column chosen in the table, the
    // rows are ordered by "created_at".
    sorted.orderBy = control.orderBy().value_or(QStringLiteral("created_at"));
    QCoro::Task<Page> loading = load->call(control.filters(), std::move(sorted));
    co_return co_await loading;
}

StatusHistoryBloc::StatePtr StatusHistoryBloc::loadingState() const
{
    return std::make_shared<const LoadingStatusHistoryState>();
}

StatusHistoryBloc::StatePtr StatusHistoryBloc::successState(const Page &page, const Filters &filters) const
{
    return std::make_shared<const SuccessStatusHistoryState>(page, filters);
}

StatusHistoryBloc::StatePtr StatusHistoryBloc::errorState() const
{
    return std::make_shared<const ErrorStatusHistoryState>();
}

QCoro::Task<> StatusHistoryBloc::_loadStatusHistoryEvent(const LoadStatusHistoryEvent &event)
{
    QCoro::Task<> loading = loadPage(event.control, event.filters);
    co_await loading;
}

QCoro::Task<> StatusHistoryBloc::_exportStatusHistoryEvent(const ExportStatusHistoryEvent &event)
{
    // Held locally for the same reason as in fetch(): the export may outlast this object.
    const std::shared_ptr<ExportStatusHistoryService> exporter = m_export;
    QCoro::Task<ExportOutcome> exporting = exporter->call(event.type, event.filters);
    co_await exporting;
}

void StatusHistoryBloc::_handleUpdateStatusListEvent(const UpdateStatusListEvent &event)
{
    if (!event.status)
        return;
    // The row as it was stored: its id, the charge stored with it (the
    // current estimate only when it came without one) and its time (now
    // when it came without one).
    std::optional<double> charge = event.status->battery;
    // The charge service may be null too; the row then keeps an empty charge, which the table
    // shows as an empty cell.
    if (!charge && m_charge)
        charge = m_charge->value();
    // The reading in the event stays as it was; the charge and the time go into a copy, which is
    // then handed over to the list.
    StatusModel row = event.status->copyWith(charge, event.status->createdAt.value_or(QDateTime::currentDateTime()));
    insertLiveRow(std::move(row));
}
