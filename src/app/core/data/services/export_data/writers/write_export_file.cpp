#include "app/core/data/services/export_data/writers/write_export_file.h"

#include "app/core/data/services/export_data/writers/csv_export_writer.h"
#include "app/core/data/services/export_data/writers/pdf_export_writer.h"
#include "app/core/data/services/export_data/writers/xlsx_export_writer.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <exception>
#include <optional>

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

ExportCellRows exportCellsOf(ExportRows rows, QList<ExportColumn> columns)
{
    auto it = co_await rows.begin();
    while (it != rows.end()) {
        ExportCells cells = ExportCells::fromRows(*it, columns);
        co_yield std::move(cells);
        co_await ++it;
    }
}

QCoro::Task<void> writeExportFile(ExportType type, QString filePath, QList<ExportColumn> columns, ExportRows rows)
{
    QList<ExportColumn> cellColumns = columns;
    QCoro::Task<void> writing =
        writeExportFile(type, std::move(filePath), std::move(columns), exportCellsOf(std::move(rows), std::move(cellColumns)));
    co_await writing;
}

QCoro::Task<void> writeExportFile(ExportType type, QString filePath, QList<ExportColumn> columns, ExportCellRows rows)
{
    // One thread that lives as long as this export: the PDF painter and its
    // font caches must stay on the thread that created them.
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    pool.setExpiryTimeout(-1);

    std::unique_ptr<ExportWriter> writer;
    std::exception_ptr failure;
    // The cells being written; the stream fills its own meanwhile.
    ExportCells writing;
    std::optional<QFuture<std::exception_ptr>> pending;
    try {
        QFuture<std::exception_ptr> created =
            onWorker(pool, [&] { writer = createExportWriter(type, filePath, columns); });
        rethrowIfFailed(co_await created);
        auto it = co_await rows.begin();
        while (it != rows.end()) {
            writing = std::move(*it);
            pending = onWorker(pool, [&] { writer->writeCells(writing); });
            co_await ++it;
            QFuture<std::exception_ptr> written = *pending;
            pending.reset();
            rethrowIfFailed(co_await written);
        }
        QFuture<std::exception_ptr> finished = onWorker(pool, [&] { writer->finish(); });
        rethrowIfFailed(co_await finished);
    } catch (...) {
        failure = std::current_exception();
    }
    // A write still running when the stream failed ends before the writer goes.
    if (pending) {
        QFuture<std::exception_ptr> written = *pending;
        pending.reset();
        co_await written;
    }
    // Destroyed on its own thread; uncommitted, this removes the temporary file.
    QFuture<std::exception_ptr> destroyed = onWorker(pool, [&] { writer.reset(); });
    co_await destroyed;
    rethrowIfFailed(failure);
}
