/*
 * Turns a size class into pixels: in a narrow window md is drawn at 320 - 120 = 200.
 */
#include "app/core/ui/table/column_type.h"

qreal widthOf(ColumnSize size)
{
    switch (size) {
    case ColumnSize::sm: return 260.0;
    case ColumnSize::md: return 320.0;
    case ColumnSize::lg: return 380.0;
    }
    return 320.0;
}

int drawnWidthOf(ColumnSize size, WidthTier tier)
{
    return qRound(widthOf(size)) - byTier(tier, 120, 60, 0);
}
