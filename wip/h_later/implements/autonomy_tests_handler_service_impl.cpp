/*
 * Stores one autonomy test through the insert service and emits stored() after that await
 * completes, so a throwing insert emits nothing.
 */
#include "app/core/data/services/autonomy_tests/implements/autonomy_tests_handler_service_impl.h"

#include "app/core/data/services/autonomy_test/add_autonomy_test_to_database_service.h"

QCoro::Task<void> AutonomyTestsHandlerServiceImpl::save(QString testPerformed, QString duration)
{
    AutonomyTestModel test;
    test.duration = duration;
    test.testPerformed = testPerformed;
    co_await m_insert.call(test);
    emit stored(test);
}
