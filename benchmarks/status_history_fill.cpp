#include "status_history_fill.h"

#include "app/core/data/utils/sql_value_text.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

QCoro::Task<void> fillStatusHistory(SqliteDatabase &database, qint64 rows, QDateTime newest)
{
    auto counting = database.query(QStringLiteral("SELECT COUNT(*) FROM status_history"));
    const QList<SqlRow> counted = co_await counting;
    if (counted.first().value(QStringLiteral("COUNT(*)")).toLongLong() == rows)
        co_return;
    std::printf("filling %lld rows...\n", static_cast<long long>(rows));
    auto filling = database.transaction([rows, newest](SqlExecutor &executor) {
        executor.execute(QStringLiteral("DELETE FROM status_history"));
        const QString sql = QStringLiteral(
            "INSERT INTO status_history (input_voltage, output_voltage, power, frequency, battery_charge, "
            "battery_voltage, temperature, status, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        quint32 seed = 12345;
        auto next = [&seed](int range) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int>((seed >> 8) % static_cast<quint32>(range));
        };
        const QDateTime oldest = newest.addSecs(-(rows - 1));
        for (qint64 i = 0; i < rows; ++i) {
            const int power = 20 + next(70);           // 80..89 now and then: alert
            const double frequency = 59.0 + next(21) / 10.0;
            const int status = next(100) == 0 ? 0x20 : 0;
            executor.insert(sql, {220.0 + next(10), 220.0, power, frequency, 100.0, 27.2, 30.0 + next(20), status,
                                  SqlValueText::storedDateTime(oldest.addSecs(i))});
        }
    });
    co_await filling;
}

int runOnStatusHistory(int argc, char **argv, const std::function<QCoro::Task<int>(qint64 rows, QString path)> &run)
{
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 5000000;
    QTemporaryDir dir;
    const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                  : dir.filePath(QStringLiteral("corvane_nobreak_management_service.db"));
    int code = 1;
    QTimer::singleShot(0, [&] {
        QCoro::connect(run(rows, path), &app, [&](int result) {
            code = result;
            app.quit();
        });
    });
    app.exec();
    return code;
}
