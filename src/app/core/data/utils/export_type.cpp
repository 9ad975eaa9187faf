/*
 * Maps an export format to its file extension, without a dot; a value outside the enum gives an
 * empty string.
 */
#include "app/core/data/utils/export_type.h"

QString extensionOf(ExportType type)
{
    switch (type) {
    case ExportType::pdf:
        return QStringLiteral("pdf");
    case ExportType::xlsx:
        return QStringLiteral("xlsx");
    case ExportType::csv:
        return QStringLiteral("csv");
    }
    return {};
}
