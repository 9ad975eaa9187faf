/*
 * Inserts a test's duration and description as one row and returns the model completed with the
 * row id and the time.
 */
#include "app/core/data/services/autonomy_test/add_autonomy_test_to_database_service.h"

namespace {
const char insertSql[] = "INSERT INTO autonomy_tests (duration, test_performed) VALUES (?, ?)";
} // namespace

QCoro::Task<AutonomyTestModel> AddAutonomyTestToDatabaseService::call(AutonomyTestModel test)
{
    qint64 id = 0;
    try {
        auto database = co_await m_sqlite.openDatabase();
        const QVariantList values = {test.duration, test.testPerformed};
        auto inserting = database->insert(QString::fromLatin1(insertSql), values);
        id = co_await inserting;
    } catch (const std::exception &e) {
        throw AutonomyTestStorageException(std::string("Failed to insert autonomy test: ") + e.what());
    }
    // Checked outside the try block, so this exception is not caught and wrapped in a second
    // message.
    if (id < 1)
        throw AutonomyTestStorageException("Failed to insert autonomy test");
    // The time is read here, after the insert; the statement does not send it.
    co_return test.copyWith(QDateTime::currentDateTime(), static_cast<int>(id));
}
