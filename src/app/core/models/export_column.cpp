/*
 * Turns ordered (key, header) pairs into export columns in the same order, swapping each pair
 * because label comes first in ExportColumn.
 */
#include "app/core/models/export_column.h"

QList<ExportColumn> ExportColumn::fromColumnMap(const QList<QPair<QString, QString>> &columns)
{
    QList<ExportColumn> result;
    result.reserve(columns.size());
    for (const auto &[key, label] : columns)
        result.append({label, key});
    return result;
}
