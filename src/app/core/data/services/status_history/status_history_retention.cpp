#include "app/core/data/services/status_history/status_history_retention.h"

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/utils/run_detached.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace {

// The oldest rows first, found through the created_at index; the grade
// counts follow each removed row through their trigger, in the same slice.
const char sliceWhere[] =
    "id IN (SELECT id FROM status_history WHERE created_at <= ? ORDER BY created_at LIMIT ?)";

} // namespace

StatusHistoryRetention::StatusHistoryRetention(SQLiteService &sqlite, QObject *parent)
    : QObject(parent), m_sqlite(sqlite)
{
}

void StatusHistoryRetention::cutTo(const QString &cutoff)
{
    if (!m_cutoff || cutoff > *m_cutoff)
        m_cutoff = cutoff;
    if (m_cutting)
        return;
    m_cutting = true;
    runDetached(run());
}

QCoro::Task<void> StatusHistoryRetention::run()
{
    QPointer<StatusHistoryRetention> self(this);
    try {
        auto opening = m_sqlite.openDatabase();
        const std::shared_ptr<SqliteDatabase> database = co_await opening;
        while (self) {
            const QString cutoff = *m_cutoff;
            const int rows = m_sliceRows;
            QElapsedTimer took;
            took.start();
            // One statement, one transaction: the slice is removed whole or
            // not at all. The next slice is asked for only once this one has
            // ended, so whatever came meanwhile is served first.
            auto slicing = database->run([cutoff, rows](SqlExecutor &executor) {
                return executor.remove(QStringLiteral("status_history"), QString::fromLatin1(sliceWhere),
                                       {cutoff, rows});
            });
            const int removed = co_await slicing;
            if (!self)
                co_return;
            if (removed > 0)
                emit sliceRemoved(removed);
            if (removed < rows && cutoff == *m_cutoff)
                break;
            adjustSlice(took.elapsed(), removed);
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "status history: retention cut stopped:" << error.what();
    } catch (...) {
        qWarning().noquote() << "status history: retention cut stopped";
    }
    if (!self)
        co_return;
    m_cutting = false;
    emit cutEnded();
}

void StatusHistoryRetention::adjustSlice(qint64 tookMs, int removed)
{
    // A slow disk (a cold file after a reboot) makes slices smaller, a fast
    // one larger, so that each holds the worker for about SliceTargetMs.
    if (removed <= 0)
        return;
    const qint64 wanted = tookMs <= 0 ? qint64(removed) * 2 : qint64(removed) * SliceTargetMs / tookMs;
    m_sliceRows = int(std::clamp<qint64>(wanted, MinSliceRows, MaxSliceRows));
}
