#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <optional>

class ExportDataService;
class LocalStorage;

// The hidden temporary files that an export writes beside its file
// (".historico180925_0800.csv.k3x9q1.tmp") and that a quit or a kill in the
// middle of the export leaves behind. The folders exports write to are
// remembered as they are used; at start, the temporary files of ours found
// there (and in the automatic export's folder) that were last changed before
// the start are removed, in a worker of their own. Nothing else is touched.
class StaleExportFiles : public QObject
{
    Q_OBJECT

public:
    static constexpr int RememberedFolders = 8;

    // Starts the sweep at once.
    StaleExportFiles(LocalStorage &storage, ExportDataService &exports, QObject *parent = nullptr);
    ~StaleExportFiles() override;

    // Whether `fileName` is the name of an export's temporary file.
    static bool isTemporaryName(const QString &fileName);
    // Removes from `folder` (not its subfolders) the export temporary files
    // owned by this user and last changed before `before`; how many.
    // Blocking.
    static int sweep(const QString &folder, const QDateTime &before);

signals:
    // The sweep at start has ended, having removed `removed` files.
    void swept(int removed);

private:
    QCoro::Task<void> sweepAtStart();
    void remember(const QString &folder);

    LocalStorage &m_storage;
    // The folders remembered, once read; those written to before that.
    std::optional<QStringList> m_folders;
    QStringList m_pending;
    QDateTime m_started;
    QThreadPool m_files;
};
