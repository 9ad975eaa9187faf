#include "app/core/data/services/status_history/status_saving_transaction.h"

#include <stdexcept>

QCoro::Task<StatusModel> StatusSavingTransaction::call(StatusModel reading, std::optional<QString> cutoff)
{
    if (!reading.battery)
        throw std::invalid_argument("A status reading is stored with its battery charge");
    const QVariantList values = {reading.inputVoltage, reading.outputVoltage, reading.power, reading.frequency,
                                 *reading.battery, reading.batteryVoltage, reading.temperature, reading.status};
    auto database = co_await m_sqlite.openDatabase();
    auto saving = database->transaction([values, cutoff](SqlExecutor &executor) {
        const qint64 newId = executor.insert(
            QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                           "battery_charge, battery_voltage, temperature, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
        if (cutoff)
            executor.remove(QStringLiteral("status_history"), QStringLiteral("created_at <= ?"), {*cutoff});
        return newId;
    });
    const qint64 id = co_await saving;
    reading.id = static_cast<int>(id);
    co_return reading;
}
