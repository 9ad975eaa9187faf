#pragma once

#include "app/core/data/services/export_data/save_file_dialog.h"
#include "platform/errors/state_error.h"

// Stands in where no desktop dialog was provided (a program without
// windows): asking for a path fails, so an export without a path fails
// towards its caller while exports to a given path work.
class UnavailableSaveFileDialog : public SaveFileDialog {
public:
    QCoro::Task<std::optional<QString>> getSavePath(QString, QString, QString) override
    {
        throw StateError(QStringLiteral("No save-file dialog is available"));
        co_return std::nullopt;
    }
};
