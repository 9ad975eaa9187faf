#pragma once

#include "app/core/data/services/sqlite/sqlite_database.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

// Fills status_history with `rows` generated readings one second apart, the
// newest at `newest`; a table that already holds that many rows is kept.
QCoro::Task<void> fillStatusHistory(SqliteDatabase &database, qint64 rows, QDateTime newest);
