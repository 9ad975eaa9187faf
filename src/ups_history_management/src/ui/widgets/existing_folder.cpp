/*
 * Trims the text and reports an error only for a non-empty path that is no directory.
 */
#include "ups_history_management/src/ui/widgets/existing_folder.h"

#include <QFileInfo>

std::optional<QString> ExistingFolder::check(const QString &text)
{
    const QString folder = text.trimmed();
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        return kNoFolder;
    return std::nullopt;
}
