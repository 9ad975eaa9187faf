/*
 * Takes an export from its rows to a finished file and turns the ending into an outcome, with a
 * report unless the user cancelled. Rows given as value maps are first turned into cells and then
 * join the common path. That path refuses a second export, asks for a file path when none was
 * given, writes, and becomes idle before it reports.
 */
#include "app/core/data/services/export_data/implements/export_data_service_impl.h"

#include "app/core/data/errors/export_file_error.h"
#include "app/core/data/services/export_data/writers/write_export_file.h"

#include <cerrno>

ExportDataServiceImpl::ExportDataServiceImpl(SaveFileDialog &saveFileDialog, QObject *parent)
    : ExportDataService(parent), m_saveFileDialog(saveFileDialog)
{
    // Registered so that both signal payloads can also travel through queued connections.
    qRegisterMetaType<ExportDataNotificationType>();
    qRegisterMetaType<ExportingExceptionPtr>();
}

QString ExportDataServiceImpl::withExtension(const QString &path, const QString &extension)
{
    const QString suffix = u'.' + extension;
    // With "csv", "dados" becomes "dados.csv", "dados.CSV" stays as it is and "dados.pdf" becomes
    // "dados.pdf.csv".
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

ExportingExceptionPtr ExportDataServiceImpl::errorFor(const std::exception_ptr &failure)
{
    try {
        // Rethrowing is how the type behind an exception_ptr is reached; the handlers below then
        // sort it, and an unknown type ends as the general error.
        std::rethrow_exception(failure);
    } catch (const NoDataToExportError &) {
        return std::make_shared<NoDataToExportError>();
    } catch (const ExportFileError &error) {
        // The codes with which Linux refuses a file that is in use.
        if (error.code() == EBUSY || error.code() == ETXTBSY)
            return std::make_shared<FileInUseError>();
        return std::make_shared<ExportingError>();
    } catch (...) {
        return std::make_shared<ExportingError>();
    }
}

QCoro::Task<ExportOutcome> ExportDataServiceImpl::call(QList<ExportColumn> columns, ExportingTable table, ExportRows rows,
                                              ExportType type, std::optional<QString> path)
{
    // The cells are made by column, so the columns are moved away only in the next call.
    ExportCellRows cells = exportCellsOf(std::move(rows), columns);
    QCoro::Task<ExportOutcome> exporting = call(std::move(columns), table, std::move(cells), type, std::move(path));
    co_return co_await exporting;
}

QCoro::Task<ExportOutcome> ExportDataServiceImpl::call(QList<ExportColumn> columns, ExportingTable table, ExportCellRows rows,
                                              ExportType type, std::optional<QString> path)
{
    if (m_currentTable) {
        emit failed(std::make_shared<ConcurrentExportError>());
        co_return ExportOutcome::refused;
    }
    const QString extension = extensionOf(type);
    if (!path) {
        const QString title = QStringLiteral("Salvar arquivo:");
        const QString proposedName = QStringLiteral("arquivo");
        path = co_await m_saveFileDialog.getSavePath(title, proposedName, extension);
        if (!path)
            co_return ExportOutcome::cancelled;
        // Another export may have started while this dialog was open.
        if (m_currentTable) {
            emit failed(std::make_shared<ConcurrentExportError>());
            co_return ExportOutcome::refused;
        }
    }

    // No co_await lies between the last check and this line, so no other call on this thread can
    // start an export in between.
    m_currentTable = table;
    emit progress({std::nullopt, table, ExportingStatus::exporting});

    const QString filePath = withExtension(*path, extension);
    emit writing(filePath);
    std::exception_ptr failure;
    try {
        QCoro::Task<void> writing = writeExportFile(type, filePath, std::move(columns), std::move(rows));
        co_await writing;
    } catch (...) {
        // Kept rather than reported here, so that the reset below runs on success and failure
        // alike.
        failure = std::current_exception();
    }
    // Idle again before anyone hears the outcome, so a listener may start
    // the next export right away.
    m_currentTable.reset();
    if (failure) {
        emit failed(errorFor(failure));
        co_return ExportOutcome::failed;
    }
    // This record carries the path and no table, the reverse of the one sent at the start.
    emit progress({filePath, std::nullopt, ExportingStatus::success});
    co_return ExportOutcome::written;
}
