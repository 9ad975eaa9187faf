#include "app/core/ui/save_file_dialog/save_file_dialog_impl.h"

#include <QFileDialog>

#include <qcoro/qcorosignal.h>

#include <memory>

QCoro::Task<std::optional<QString>> SaveFileDialogImpl::getSavePath(QString title, QString proposedName,
                                                                    QString extension)
{
    auto dialog = std::make_unique<QFileDialog>(m_parent.data(), title, proposedName,
                                                QStringLiteral("*.") + extension);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the extension itself, so its overwrite warning is about
    // the file that will really be written.
    dialog->setDefaultSuffix(extension);
    QPointer<QFileDialog> guard = dialog.get();
    dialog->open();
    const int result = co_await qCoro(dialog.get(), &QDialog::finished);
    if (!guard || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().first();
}
