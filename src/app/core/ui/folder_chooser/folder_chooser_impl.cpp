/*
 * Runs Qt's folder dialog and suspends the calling coroutine until it finishes, then gives back
 * the first chosen path, or nothing.
 */
#include "app/core/ui/folder_chooser/folder_chooser_impl.h"

#include <QFileDialog>

#include <qcoro/qcorosignal.h>

QCoro::Task<std::optional<QString>> FolderChooserImpl::chooseFolder(QString title, QString acceptLabel,
                                                                    QString startFolder)
{
    // Owned by the window when there is one: the window may go first.
    auto *dialog = new QFileDialog(m_parent.data(), title, startFolder);
    QPointer<QFileDialog> guard = dialog;
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!acceptLabel.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, acceptLabel);
    dialog->open();
    const int result = co_await qCoro(dialog, &QDialog::finished);
    // The window can delete the dialog during the wait, so from here on it is reached through the
    // guard alone, and a dialog that is gone counts as no choice.
    if (!guard)
        co_return std::nullopt;
    const QStringList chosen = guard->selectedFiles();
    guard->deleteLater();
    if (result != QDialog::Accepted || chosen.isEmpty())
        co_return std::nullopt;
    co_return chosen.first();
}
