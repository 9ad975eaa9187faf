/*
 * Turns the list's events into states. Loads run through the paged base class, which gets its rows
 * from `fetch` and its states from the three factory methods, while exports and deletions call
 * their services directly. A test reported by the handler service is added as an event too, so it
 * takes the same path as the page's own requests. Because that signal adds events, its connection
 * has to be cut before the base class closes.
 */
#include "autonomy_test/src/interactor/autonomy_test_bloc.h"

#include "app/core/data/services/autonomy_tests/autonomy_tests_handler_service.h"
#include "autonomy_test/src/data/services/delete_autonomy_tests_service.h"
#include "autonomy_test/src/data/services/export_autonomy_test_service.h"
#include "autonomy_test/src/data/services/load_autonomy_test_service.h"

const QString AutonomyTestBloc::loadErrorMessage = QStringLiteral("Erro ao carregar os dados.");
const QString AutonomyTestBloc::alreadyEmptyMessage = QStringLiteral("O banco já está vazio.");
const QString AutonomyTestBloc::deleteErrorMessage =
    QStringLiteral("Erro ao apagar os testes, por favor tente novamente.");

// Starts in the loading state. The handler service may be null; the list then works without live
// rows.
AutonomyTestBloc::AutonomyTestBloc(std::shared_ptr<LoadAutonomyTestService> load,
                                   std::shared_ptr<ExportAutonomyTestService> exporter,
                                   std::shared_ptr<DeleteAutonomyTestsService> remover,
                                   std::shared_ptr<AutonomyTestsHandlerService> tests)
    : PagedListBloc(std::make_shared<const LoadingAutonomyTestState>(), LiveRows::onUnfilteredFirstPage),
      m_load(std::move(load)), m_export(std::move(exporter)), m_delete(std::move(remover)), m_tests(std::move(tests))
{
    on<LoadAutonomyTestEvent>(&AutonomyTestBloc::_loadAutonomyTest);
    on<ExportAutonomyTestEvent>(&AutonomyTestBloc::_exportAutonomyTestEvent);
    on<PresentPreventivePopupEvent>(&AutonomyTestBloc::_handlePresentPreventivePopupEvent);
    on<DeleteTestsEvent>(&AutonomyTestBloc::_handleDeleteTestsPopupEvent);
    on<UpdateAutonomyTestsEvent>(&AutonomyTestBloc::_handleUpdateAutonomyTestsEvent);
    if (m_tests) {
        _subscription = connect(m_tests.get(), &AutonomyTestsHandlerService::stored, this,
                                [this](const AutonomyTestModel &test) { add<UpdateAutonomyTestsEvent>(test); });
    }
}

AutonomyTestBloc::~AutonomyTestBloc() { disconnect(_subscription); }

void AutonomyTestBloc::close()
{
    // Cut first, since a test stored afterwards would add an event to a closed state holder. The
    // destructor repeats this, which does nothing to a connection already gone.
    disconnect(_subscription);
    PagedListBloc::close();
}

QCoro::Task<AutonomyTestBloc::Page> AutonomyTestBloc::fetch(const DataTableControl &control,
                                                            const TablePageRequest &request)
{
    // The local pointer keeps the service alive while this coroutine is suspended.
    const std::shared_ptr<LoadAutonomyTestService> load = m_load;
    TablePageRequest sorted = request;
    // Without a chosen sort column the rows are ordered by created_at; the direction stays as the
    // request carries it.
    sorted.orderBy = control.orderBy().value_or(QStringLiteral("created_at"));
    QCoro::Task<Page> loading = load->load(control.filters(), std::move(sorted));
    co_return co_await loading;
}

AutonomyTestBloc::StatePtr AutonomyTestBloc::loadingState() const
{
    return std::make_shared<const LoadingAutonomyTestState>();
}

AutonomyTestBloc::StatePtr AutonomyTestBloc::successState(const Page &page, const Filters &filters) const
{
    return std::make_shared<const SuccessAutonomyTestState>(page, filters);
}

AutonomyTestBloc::StatePtr AutonomyTestBloc::errorState() const
{
    return std::make_shared<const ErrorAutonomyTestState>(loadErrorMessage);
}

QCoro::Task<> AutonomyTestBloc::_loadAutonomyTest(const LoadAutonomyTestEvent &event)
{
    QCoro::Task<> loading = loadPage(event.control, event.filters);
    co_await loading;
}

// Emits no state and catches nothing: the list stays as shown, and a failure leaves through the
// returned task.
QCoro::Task<> AutonomyTestBloc::_exportAutonomyTestEvent(const ExportAutonomyTestEvent &event)
{
    const std::shared_ptr<ExportAutonomyTestService> exporter = m_export;
    QCoro::Task<void> exporting = exporter->call(event.type, event.filters);
    co_await exporting;
}

// Only asks. The page opens its dialog on this state, and nothing is deleted until a separate
// DeleteTestsEvent arrives.
void AutonomyTestBloc::_handlePresentPreventivePopupEvent(const PresentPreventivePopupEvent &)
{
    emitState<PreventivePopupState>();
}

QCoro::Task<> AutonomyTestBloc::_handleDeleteTestsPopupEvent(const DeleteTestsEvent &)
{
    const std::shared_ptr<DeleteAutonomyTestsService> remover = m_delete;
    // Holds three outcomes: empty when the service threw, false when there was no row to delete,
    // true when rows went. Deciding after the try block keeps an exception from emitting a state
    // from being logged as a failed deletion.
    std::optional<bool> deleted;
    try {
        QCoro::Task<bool> deleting = remover->call();
        deleted = co_await deleting;
    } catch (const std::exception &error) {
        qWarning("Deleting the autonomy tests failed: %s", error.what());
    } catch (...) {
        qWarning("Deleting the autonomy tests failed");
    }
    // The state holder can be closed while the deletion is awaited, and no state may be emitted
    // after that.
    if (isClosed())
        co_return;
    if (!deleted)
        emitState<ErrorAutonomyTestState>(deleteErrorMessage);
    else if (!*deleted)
        emitState<ErrorAutonomyTestState>(alreadyEmptyMessage);
    else
        showEmptied();
}

void AutonomyTestBloc::_handleUpdateAutonomyTestsEvent(const UpdateAutonomyTestsEvent &event)
{
    // A stored row carries its id and time; one without them is not a row
    // the table can show until the next load reads it.
    if (!event.test.id || !event.test.createdAt)
        return;
    // Whether the row appears is left to the base class, which was told in the constructor to take
    // live rows on the unfiltered first page.
    insertLiveRow(event.test);
}
