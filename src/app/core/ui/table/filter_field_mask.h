#pragma once

#include "app/core/ui/controls/text_input_formatter.h"
#include "app/utils/design_system/width_tier.h"

#include <QChar>
#include <QList>
#include <QPair>

// A digit mask ('#' a digit, anything else fixed) whose every typed position
// must also fall in its range of characters; an edit that breaks one is refused.
TextInputFormatter filterFieldMask(const QString &mask, const QList<QPair<QChar, QChar>> &ranges);

// The width of one date or time field of the filter dialog.
inline int filterFieldWidth(WidthTier tier) { return tier == WidthTier::narrow ? 272 : 344; }
