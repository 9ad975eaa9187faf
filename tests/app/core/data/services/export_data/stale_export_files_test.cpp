#include "app/core/data/services/export_data/stale_export_files.h"

#include "app/core/data/services/export_data/implements/export_data_service_impl.h"
#include "app/core/data/services/export_data/unavailable_save_file_dialog.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/models/status_exporting_model.h"

#include "support/export_rows_fixtures.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exportfixtures;

namespace {

// Two runs of the program's export services on one settings file: the first
// exports into a folder of the user's choice, then temporary files of
// exports cut short are left there and in the automatic export's folder; the
// second run's start removes those and nothing else.
class StaleExportFilesTest : public ::testing::Test
{
protected:
    struct Run {
        explicit Run(const QString &settings) : storage(settings) {}
        SharedPreferencesStorage storage;
        UnavailableSaveFileDialog dialog;
        ExportDataServiceImpl exports{dialog};
        StaleExportFiles stale{storage, exports};
    };

    QString chosen(const QString &name = {}) const { return QDir(root.filePath("escolhida")).filePath(name); }
    QString automatic(const QString &name = {}) const { return QDir(root.filePath("automatica")).filePath(name); }

    // A file last changed `age` seconds ago.
    static void leave(const QString &path, int age)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write("parte de uma exportação");
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
    }

    QTemporaryDir root;
    const QString settings = root.filePath(QStringLiteral("preferences.json"));
};

TEST_F(StaleExportFilesTest, TheNextStartRemovesOnlyTheTemporaryFilesOfCutExports)
{
    ASSERT_TRUE(QDir().mkpath(chosen()));
    ASSERT_TRUE(QDir().mkpath(automatic()));
    {
        Run first(settings);
        ASSERT_EQ(waitForTask(first.exports.call({{QStringLiteral("N"), QStringLiteral("n")}},
                                                 ExportingTable::eventsAndFailures, rowsFrom(numberedBatches(3, 25)),
                                                 ExportType::csv, chosen(QStringLiteral("eventos")))),
                  ExportOutcome::written);
        StatusExportingModel daily;
        daily.exportingPath = automatic();
        waitForTask(first.storage.set(StorageKeys::statusExporting, daily.toJson(), false));
    }

    const QStringList stale = {
        chosen(QStringLiteral(".eventos.csv.k3x9q1.tmp")),
        chosen(QStringLiteral(".arquivo.pdf.0.tmp")),
        automatic(QStringLiteral(".historico180925_0800.csv.1z2y3x4w5v6u7.tmp")),
        automatic(QStringLiteral(".historico190925_0800.xlsx.abc.tmp")),
    };
    const QStringList kept = {
        chosen(QStringLiteral("eventos.csv")),                      // the finished export
        chosen(QStringLiteral(".eventos.csv.tmp")),                 // no random part
        chosen(QStringLiteral(".notas.txt.k3x9q1.tmp")),            // not an export's format
        chosen(QStringLiteral(".eventos.csv.K3X9Q1.tmp")),          // not written by an export
        chosen(QStringLiteral("eventos.csv.k3x9q1.tmp")),           // not hidden
        automatic(QStringLiteral("historico180925_0800.csv")),
        root.filePath(QStringLiteral(".outra.csv.k3x9q1.tmp")),    // a folder no export wrote to
    };
    for (const QString &path : stale)
        leave(path, 3600);
    for (const QString &path : kept)
        if (!QFile::exists(path))
            leave(path, 3600);
    // Written just now: an export of this run, not one cut short.
    const QString current = automatic(QStringLiteral(".historico200925_0800.csv.q1.tmp"));
    leave(current, 0);

    Run second(settings);
    QSignalSpy swept(&second.stale, &StaleExportFiles::swept);
    ASSERT_TRUE(waitUntil([&] { return swept.count() == 1; }));
    EXPECT_EQ(swept.at(0).at(0).toInt(), stale.size());
    for (const QString &path : stale)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    for (const QString &path : kept)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFile::exists(current));
}

// The folders exports wrote to are remembered newest first, a few of them.
TEST_F(StaleExportFilesTest, TheFoldersExportsWroteToAreRememberedNewestFirst)
{
    Run run(settings);
    for (int i = 0; i < StaleExportFiles::RememberedFolders + 2; ++i)
        emit run.exports.writing(root.filePath(QStringLiteral("pasta%1/arquivo.csv").arg(i)));
    emit run.exports.writing(root.filePath(QStringLiteral("pasta3/outro.pdf")));
    std::optional<QStringList> folders;
    ASSERT_TRUE(waitUntil([&] {
        folders = waitForTask(run.storage.getList(StorageKeys::exportFolders));
        return folders && folders->value(0) == root.filePath(QStringLiteral("pasta3"));
    }));
    ASSERT_EQ(folders->size(), StaleExportFiles::RememberedFolders);
    EXPECT_EQ(folders->value(1), root.filePath(QStringLiteral("pasta9")));
    EXPECT_EQ(folders->count(root.filePath(QStringLiteral("pasta3"))), 1);
    EXPECT_FALSE(folders->contains(root.filePath(QStringLiteral("pasta0"))));
}

} // namespace
