/*
 * Declares the state holder between the list page and the data services: events come in, the
 * handlers registered in the constructor act on them, and states go out. The base class drives
 * paging and calls the protected overrides when it needs rows or a state to emit.
 */
#pragma once

#include "app/utils/list_screen/paged_list_bloc.h"
#include "autonomy_test/src/interactor/events/autonomy_test_event.h"
#include "autonomy_test/src/interactor/states/autonomy_test_state.h"

#include <QMetaObject>

#include <memory>

// Forward declarations are enough, as the class holds these types only through shared pointers.
class AutonomyTestsHandlerService;
class DeleteAutonomyTestsService;
class ExportAutonomyTestService;
class LoadAutonomyTestService;

// The autonomy-test list's state holder: pages, filters and exports of
// autonomy_tests, deleting every test after a confirmation, and each test
// stored while page 1 is shown without filters, on top.
class AutonomyTestBloc
    : public PagedListBloc<AutonomyTestEvent, AutonomyTestState, AutonomyTestModel, AutonomyTestFilters>
{
public:
    static const QString loadErrorMessage;
    // Sent as an error state although the deletion itself ran without failing: it found no rows.
    static const QString alreadyEmptyMessage;
    static const QString deleteErrorMessage;

    AutonomyTestBloc(std::shared_ptr<LoadAutonomyTestService> load, std::shared_ptr<ExportAutonomyTestService> exporter,
                     std::shared_ptr<DeleteAutonomyTestsService> remover,
                     std::shared_ptr<AutonomyTestsHandlerService> tests);
    ~AutonomyTestBloc() override;

    void close() override;

protected:
    // The control supplies the filters and the sort column, the request everything else about the
    // page.
    QCoro::Task<Page> fetch(const DataTableControl &control, const TablePageRequest &request) override;
    StatePtr loadingState() const override;
    StatePtr successState(const Page &page, const Filters &filters) const override;
    StatePtr errorState() const override;

private:
    QCoro::Task<> _loadAutonomyTest(const LoadAutonomyTestEvent &event);
    QCoro::Task<> _exportAutonomyTestEvent(const ExportAutonomyTestEvent &event);
    void _handlePresentPreventivePopupEvent(const PresentPreventivePopupEvent &event);
    QCoro::Task<> _handleDeleteTestsPopupEvent(const DeleteTestsEvent &event);
    void _handleUpdateAutonomyTestsEvent(const UpdateAutonomyTestsEvent &event);

    std::shared_ptr<LoadAutonomyTestService> m_load;
    std::shared_ptr<ExportAutonomyTestService> m_export;
    std::shared_ptr<DeleteAutonomyTestsService> m_delete;
    // May be null, in which case no live rows arrive.
    std::shared_ptr<AutonomyTestsHandlerService> m_tests;
    // Kept so that `close` can stop live rows while both this object and the handler service still
    // exist.
    QMetaObject::Connection _subscription;
};
