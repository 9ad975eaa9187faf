#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The desktop's save-file dialog, as the export needs it.
class SaveFileDialog {
public:
    virtual ~SaveFileDialog() = default;

    // The chosen path, or nothing when the user cancels. Only files ending in
    // "." + `extension` are shown, and overwriting an existing file is
    // confirmed first. Throws when no dialog can be shown at all.
    virtual QCoro::Task<std::optional<QString>> getSavePath(QString title, QString proposedName,
                                                            QString extension) = 0;
};
