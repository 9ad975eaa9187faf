/*
 * Turns a failed file call and its errno into a readable what() text.
 */
#include "app/core/data/errors/export_file_error.h"

#include <cstring>

// The three-argument arg() fills all places in one pass, so a "%3" inside a path stays untouched.
ExportFileError::ExportFileError(const QString &operation, const QString &path, int code)
    : std::runtime_error(QStringLiteral("%1 %2: %3")
                             .arg(operation, path, QString::fromLocal8Bit(std::strerror(code)))
                             .toStdString()),
      m_code(code)
{
}
