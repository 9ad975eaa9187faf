#include "app/core/data/services/export_data/writers/write_export_file.h"

#include "app/core/data/services/export_data/writers/csv_export_writer.h"
#include "app/core/data/services/export_data/writers/pdf_export_writer.h"
#include "app/core/data/services/export_data/writers/xlsx_export_writer.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <exception>

std::unique_ptr<ExportWriter> createExportWriter(ExportType type, const QString &filePath,
                                                 const QList<ExportColumn> &columns)
{
    switch (type) {
    case ExportType::csv:
        return std::make_unique<CsvExportWriter>(filePath, columns);
    case ExportType::xlsx:
        return std::make_unique<XlsxExportWriter>(filePath, columns);
    case ExportType::pdf:
        return std::make_unique<PdfExportWriter>(filePath, columns);
    }
    throw std::invalid_argument("unknown export type");
}

namespace {

// Runs `work` on the pool. An exception comes back as a value (it would lose
// its type crossing QFuture); the caller rethrows it.
template <typename Work>
QFuture<std::exception_ptr> onWorker(QThreadPool &pool, Work work)
{
    return QtConcurrent::run(&pool, [work = std::move(work)]() mutable {
        try {
            work();
            return std::exception_ptr();
        } catch (...) {
            return std::current_exception();
        }
    });
}

void rethrowIfFailed(const std::exception_ptr &failure)
{
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

QCoro::Task<void> writeExportFile(ExportType type, QString filePath, QList<ExportColumn> columns, ExportRows rows)
{
    // One thread that lives as long as this export: the PDF painter and its
    // font caches must stay on the thread that created them.
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    pool.setExpiryTimeout(-1);

    std::unique_ptr<ExportWriter> writer;
    std::exception_ptr failure;
    ExportRowBatch batch;
    try {
        rethrowIfFailed(co_await onWorker(pool, [&] { writer = createExportWriter(type, filePath, columns); }));
        auto it = co_await rows.begin();
        while (it != rows.end()) {
            batch = std::move(*it);
            rethrowIfFailed(co_await onWorker(pool, [&] { writer->writeBatch(batch); }));
            co_await ++it;
        }
        rethrowIfFailed(co_await onWorker(pool, [&] { writer->finish(); }));
    } catch (...) {
        failure = std::current_exception();
    }
    // Destroyed on its own thread; uncommitted, this removes the temporary file.
    co_await onWorker(pool, [&] { writer.reset(); });
    rethrowIfFailed(failure);
}
