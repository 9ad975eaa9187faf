#include "app/core/data/services/autonomy_tests/implements/autonomy_tests_handler_service_impl.h"

#include "app/core/data/services/autonomy_test/add_autonomy_test_to_database_service.h"

QCoro::Task<void> AutonomyTestsHandlerServiceImpl::save(QString testPerformed, QString duration)
{
    AutonomyTestModel test;
    test.duration = std::move(duration);
    test.testPerformed = std::move(testPerformed);
    auto inserting = m_insert.call(std::move(test));
    // Publish the row as stored, with its id and time, so the list shows it as
    // a reload would.
    const AutonomyTestModel row = co_await inserting;
    emit stored(row);
}
