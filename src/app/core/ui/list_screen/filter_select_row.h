#pragma once

#include "app/core/ui/widgets/kit_widget.h"

class SelectCore;

// The row of a filter panel's own selects, under the range: each select 344
// wide (272 in a narrow window), 32 apart, left-aligned.
class FilterSelectRow : public KitWidget
{
    Q_OBJECT

public:
    explicit FilterSelectRow(QWidget *parent = nullptr);

    // Takes `select` over, after the ones already added.
    void add(SelectCore *select);

    static int selectWidth(WidthTier tier) { return tier == WidthTier::narrow ? 272 : 344; }

protected:
    void rebuild() override;

private:
    int m_count = 0;
};
