#pragma once

// The alert steps' pictures of an opened card: the card of a slot in the
// chosen column opened by a click on its header, and its box scrolled to
// its last row, as a user sees every sub-alert it holds.

#include "shot_helpers.h"

#include "app/core/ui/alert_card/alert_card_core.h"
#include "app/core/ui/alert_chooser/alert_chooser_core.h"
#include "app/core/ui/alert_chooser/alert_column_box.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"

#include <QScrollArea>

namespace shots {

inline void openChosenCard(AlertChooserCore *chooser, int slot)
{
    AlertCardCore *card = chooser ? chooser->card(true, slot) : nullptr;
    if (!card)
        return;
    if (!card->isExpanded())
        pressAt(card->window(), card->mapTo(card->window(), QPoint(card->width() / 2, AlertCardCore::kMargin + 20)));
    waitFor([&] { return card->isExpanded() && card->cardHeight() == card->targetHeight(); }, 3000);
    settle(400);
    const QList<CheckboxWithLabelCore *> rows = card->findChildren<CheckboxWithLabelCore *>();
    if (!rows.isEmpty())
        chooser->box(true)->scrollArea()->ensureWidgetVisible(rows.last(), 0, 8);
    settle(200);
}

} // namespace shots
