/*
 * Inserts one reading into status_history through the database worker and waits for the new row's
 * id. Only then is the cut-off handed to the retention, so an insert that throws starts no cut.
 */
#include "app/core/data/services/status_history/status_saving_transaction.h"

#include <stdexcept>

namespace {

// Values are bound by position, so both column lists must keep the order of the list built in
// call(); created_at stands last so that it can simply be appended.
const char insertSql[] = "INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                         "battery_charge, battery_voltage, temperature, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
const char insertAtSql[] = "INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                           "battery_charge, battery_voltage, temperature, status, created_at) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

} // namespace

QCoro::Task<StatusModel> StatusSavingTransaction::call(StatusModel reading, std::optional<QString> cutoff)
{
    // Checked before the optional is dereferenced below; thrown inside a coroutine, it reaches the
    // caller at its co_await.
    if (!reading.battery)
        throw std::invalid_argument("A status reading is stored with its battery charge");
    QVariantList values = {reading.inputVoltage, reading.outputVoltage, reading.power, reading.frequency,
                           *reading.battery, reading.batteryVoltage, reading.temperature, reading.status};
    // A reading stored late (behind other work of the worker) keeps the
    // time it was taken, in the form of datetime('now','localtime').
    const bool timed = reading.createdAt.has_value();
    // This fixed-width form sorts as text in time order ("09:07:00" before "10:00:00"), which the
    // retention's comparison with created_at relies on.
    if (timed)
        values << reading.createdAt->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    auto database = co_await m_sqlite.openDatabase();
    auto saving = database->insert(QString::fromLatin1(timed ? insertAtSql : insertSql), values);
    const qint64 id = co_await saving;
    reading.id = static_cast<int>(id);
    if (cutoff)
        m_retention.cutTo(*cutoff);
    co_return reading;
}
