#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The desktop's folder chooser.
class FolderChooser {
public:
    virtual ~FolderChooser() = default;

    // The chosen folder, or nothing when the user cancels. `acceptLabel`
    // names the confirm button; `startFolder` (may be empty) is shown first.
    virtual QCoro::Task<std::optional<QString>> chooseFolder(QString title, QString acceptLabel,
                                                             QString startFolder) = 0;
};
