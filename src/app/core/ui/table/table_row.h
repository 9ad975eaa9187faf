#pragma once

#include "app/utils/with_severity.h"

#include <QList>
#include <QMetaType>
#include <QVariant>
#include <QVariantMap>

// One drawn cell: the formatted text and its grade.
using TableCell = WithSeverity<QString>;
Q_DECLARE_METATYPE(TableCell)

// One row of a table page, built by the screen: "id" (the database id), a
// TableCell under every column key, and any further entries, which are not
// drawn but travel with the row to onDelete.
using TableRow = QVariantMap;

inline QVariant tableCell(const QString &text, Severity severity = Severity::none)
{
    return QVariant::fromValue(TableCell{text, severity});
}

// The cell under `key`; an empty ungraded cell when the row has none.
inline TableCell cellOf(const TableRow &row, const QString &key)
{
    const QVariant value = row.value(key);
    if (value.canConvert<TableCell>() && value.metaType() == QMetaType::fromType<TableCell>())
        return value.value<TableCell>();
    return {value.toString(), Severity::none};
}

// A copy of `row` in which every cell is replaced by its plain text.
inline QVariantMap plainRow(const TableRow &row)
{
    QVariantMap plain;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (it.value().metaType() == QMetaType::fromType<TableCell>())
            plain.insert(it.key(), it.value().value<TableCell>().value);
        else
            plain.insert(it.key(), it.value());
    }
    return plain;
}
