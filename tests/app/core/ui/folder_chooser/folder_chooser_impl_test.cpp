/*
 * Runs the folder chooser against a real QFileDialog and plays the user's part. The chooser's
 * coroutine stays suspended while the test finds the visible dialog among the top-level widgets,
 * checks its setup and accepts or rejects it; the task's result is collected after that.
 */
#include "app/core/ui/folder_chooser/folder_chooser_impl.h"

#include "support/wait_for_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

QFileDialog *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

TEST(FolderChooserImpl, GivesTheChosenFolderOrNothingWhenCancelled)
{
    QTemporaryDir dir;
    QWidget window;
    window.show();
    FolderChooserImpl chooser(&window);
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        // Kept and not waited for yet: the task cannot finish until the dialog is answered further
        // down.
        QCoro::Task<std::optional<QString>> task =
            chooser.chooseFolder(QStringLiteral("Local de Exportação"), QStringLiteral("Exportar para..."), dir.path());
        QPointer<QFileDialog> dialog;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = openDialog()) != nullptr; }, 5000));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Exportar para..."));
        EXPECT_TRUE(dialog->isModal());
        // QFileDialog makes accept() protected, so it is called through QDialog, where it is
        // public. The call is virtual and still runs the file dialog's own version.
        if (accept)
            static_cast<QDialog *>(dialog.data())->accept();
        else
            dialog->reject();
        const std::optional<QString> chosen = waitForTask(std::move(task));
        if (accept) {
            ASSERT_TRUE(chosen.has_value());
            // Compared in canonical form, since a temporary folder may be reached through a
            // symbolic link.
            EXPECT_EQ(QDir(*chosen).canonicalPath(), QDir(dir.path()).canonicalPath());
        } else {
            EXPECT_FALSE(chosen.has_value());
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 5000)); // nothing left behind
    }
}
