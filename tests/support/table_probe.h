#pragma once

// What a widget test reads off a list screen's table: its columns and its
// filter chips. Header-only; GUI test folders only.

#include "app/core/ui/table/filter_chip_core.h"
#include "app/core/ui/table/filter_chips.h"
#include "app/core/ui/table/table_core.h"
#include "app/core/ui/table/table_header.h"

#include <QStringList>

// The columns, "label:key", left to right.
inline QStringList columnHeaders(TableCore *table)
{
    QStringList headers;
    for (const ColumnType &c : table->props().columns)
        headers << c.label + QLatin1Char(':') + c.key;
    return headers;
}

// The chips' texts, in the order shown.
inline QStringList chipTexts(TableCore *table)
{
    QStringList texts;
    for (FilterChipCore *chip : table->header()->filterChips()->chips())
        texts << chip->model().text();
    return texts;
}

// The chip of the filter with this label, or null.
inline FilterChipCore *chipOf(TableCore *table, const QString &label)
{
    for (FilterChipCore *chip : table->header()->filterChips()->chips()) {
        if (chip->model().label == label)
            return chip;
    }
    return nullptr;
}
