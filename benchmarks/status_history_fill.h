#pragma once

#include "app/core/data/services/sqlite/sqlite_database.h"
#include "app/core/models/status_model.h"

#include <QDateTime>
#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

// Fills status_history with `rows` generated readings one second apart, the
// newest at `newest`, into an empty table; a table that already holds that
// many rows is kept, one that holds another number is refused
// (std::runtime_error) and left as it is.
QCoro::Task<void> fillStatusHistory(SqliteDatabase &database, qint64 rows, QDateTime newest);

// One reading on the mains, as the benchmarks store it; its time is left
// unset.
inline StatusModel mainsReading()
{
    StatusModel reading;
    reading.inputVoltage = 220;
    reading.outputVoltage = 220;
    reading.power = 30;
    reading.frequency = 60;
    reading.battery = 100;
    reading.batteryVoltage = 27.2;
    reading.temperature = 30;
    return reading;
}

// The benchmarks' main: ROWS (default 5,000,000) and a database FILE from
// the command line (a temporary one by default), `run` on the event loop;
// its result is the exit code.
int runOnStatusHistory(int argc, char **argv, const std::function<QCoro::Task<int>(qint64 rows, QString path)> &run);
