#pragma once

#include "app/utils/design_system/width_tier.h"

#include <QString>

// Width class of a table column.
enum class ColumnSize { sm, md, lg };

// The full width of a size, in logical pixels (260, 320, 380).
qreal widthOf(ColumnSize size);
// The width drawn in a window of `tier`: the full width when wide, 60 less
// when medium, 120 less when narrow.
int drawnWidthOf(ColumnSize size, WidthTier tier);

// One column of a TableCore: its header, the key of its cell in each row
// (also the sort key handed back) and its width class.
struct ColumnType {
    QString label;
    QString key;
    ColumnSize size = ColumnSize::md;

    bool isSelection() const { return key.contains(QStringLiteral("checkbox")); }
    bool operator==(const ColumnType &) const = default;
};
