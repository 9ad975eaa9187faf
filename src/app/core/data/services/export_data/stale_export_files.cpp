/*
 * Clears away temporary files that earlier exports left behind and keeps the list of folders to
 * look in. At start it reads the stored folders, adds the automatic export's folder and sweeps
 * them on a worker thread. Meanwhile each export that begins writing reports its folder, which
 * waits in a pending list until the stored one has been read and is then moved to the front and
 * saved.
 */
#include "app/core/data/services/export_data/stale_export_files.h"

#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/models/status_exporting_model.h"
#include "app/core/utils/run_detached.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QtConcurrent>

#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file written at the very start may carry a time a little before it (the
// file system's clock is coarse): only older files are taken for stale.
constexpr int StartMarginSeconds = 2;

} // namespace

StaleExportFiles::StaleExportFiles(LocalStorage &storage, ExportDataService &exports, QObject *parent)
    : QObject(parent), m_storage(storage), m_started(QDateTime::currentDateTime())
{
    // One thread, so file work runs one job at a time and off the caller's thread.
    m_files.setMaxThreadCount(1);
    // Connected before the sweep starts, so an export that begins while the settings are still
    // being read is remembered too.
    connect(&exports, &ExportDataService::writing, this,
            [this](const QString &filePath) { remember(QFileInfo(filePath).absolutePath()); });
    runDetached(sweepAtStart());
}

StaleExportFiles::~StaleExportFiles()
{
    // The pool is a member, so a sweep still running is waited for here.
    m_files.waitForDone();
}

bool StaleExportFiles::isTemporaryName(const QString &fileName)
{
    // "." + the file's name + "." + a random base-36 number + ".tmp".
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.(csv|xlsx|pdf)\\.[0-9a-z]{1,13}\\.tmp$"));
    // The sweep's file filter also lists a name such as ".notes.tmp"; it fails here because it has
    // no export extension and number.
    return pattern.match(fileName).hasMatch();
}

int StaleExportFiles::sweep(const QString &folder, const QDateTime &before)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    int removed = 0;
    // Names that start with a dot are listed only with the Hidden flag.
    const QStringList names = dir.entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!isTemporaryName(name))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat info {};
        // Asked again at the path itself because the file may have changed since the listing.
        // lstat does not follow a link, so a link put there meanwhile is not a regular file and is
        // skipped, as is a file that has vanished or belongs to another user.
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        // For a start at 10:00:05 the limit is 10:00:03: a file changed at 10:00:02 is removed,
        // and one changed at 10:00:03 stays.
        if (QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec) >= before)
            continue;
        if (::unlink(path.constData()) == 0) {
            ++removed;
            qInfo().noquote() << "export: removed the temporary file of an export cut short:" << dir.filePath(name);
        }
    }
    return removed;
}

QCoro::Task<void> StaleExportFiles::sweepAtStart()
{
    QPointer<StaleExportFiles> self(this);
    QStringList folders;
    try {
        auto readingFolders = m_storage.getList(StorageKeys::exportFolders);
        folders = (co_await readingFolders).value_or(QStringList());
        if (!self)
            co_return;
        // Set before the next read, so folders reported from now on go straight into the list.
        m_folders = folders;
        auto readingExport = m_storage.get<QString>(StorageKeys::statusExporting);
        const std::optional<QString> text = co_await readingExport;
        if (!self)
            co_return;
        if (text) {
            const std::optional<StatusExportingModel> automatic = StatusExportingModel::fromJson(*text);
            if (automatic && automatic->exportingPath && !folders.contains(*automatic->exportingPath))
                folders << *automatic->exportingPath;
        }
    } catch (...) {
        // Settings that cannot be read: the folders known are swept.
    }
    // Still unset when the stored list could not be read; without a list, remember would go on
    // filling the pending one for good.
    if (!m_folders)
        m_folders = QStringList();
    // Emptied by the exchange and replayed in order, so of the waiting folders the last one used
    // ends up in front.
    for (const QString &folder : std::exchange(m_pending, {}))
        remember(folder);
    const QDateTime before = m_started.addSecs(-StartMarginSeconds);
    // The worker gets copies of the folders and the limit, so it touches no member while the list
    // changes on the other side.
    QFuture<int> sweeping = QtConcurrent::run(&m_files, [folders, before] {
        int removed = 0;
        for (const QString &folder : folders)
            removed += sweep(folder, before);
        return removed;
    });
    const int removed = co_await sweeping;
    if (self)
        emit self->swept(removed);
}

void StaleExportFiles::remember(const QString &folder)
{
    if (!m_folders) {
        // Laid over the stored list once it has been read.
        m_pending << folder;
        return;
    }
    // Repeated exports to the same folder change nothing, so nothing is saved.
    if (!m_folders->isEmpty() && m_folders->first() == folder)
        return;
    // Moves a known folder instead of listing it twice: A, B, C becomes C, A, B when C is used. A
    // ninth folder pushes out the one unused for longest.
    m_folders->removeAll(folder);
    m_folders->prepend(folder);
    while (m_folders->size() > RememberedFolders)
        m_folders->removeLast();
    runDetached(m_storage.setList(StorageKeys::exportFolders, *m_folders));
}
