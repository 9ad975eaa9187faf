#pragma once

#include "app/core/data/services/export_data/save_file_dialog.h"

#include <QPointer>
#include <QWidget>

// The toolkit's save-file dialog, opened window-modal without blocking the
// event loop.
class SaveFileDialogImpl : public SaveFileDialog {
public:
    explicit SaveFileDialogImpl(QWidget *parent = nullptr) : m_parent(parent) {}

    QCoro::Task<std::optional<QString>> getSavePath(QString title, QString proposedName,
                                                    QString extension) override;

private:
    QPointer<QWidget> m_parent;
};
