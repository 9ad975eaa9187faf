#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a drop-down (a menu or a select's list) of `size` stands, in the
// coordinates of the overlay it is drawn in: at `offset` from the top-left
// of `anchor` when it fits below; mirrored above the anchor when it does
// not and fits there; otherwise moved in as far as needed. It never runs
// past the left or right edge of `bounds`.
struct DropDownPlacement {
    QRect rect;
    // Opens upward: grows from its bottom edge, next to the anchor.
    bool upward = false;

    // The part shown while it grows open (`progress` 0 closed, 1 open):
    // the top part when it opens down, the bottom part when it opens up.
    QRect visiblePart(qreal progress) const;
};

DropDownPlacement placeDropDown(const QRect &anchor, QPoint offset, QSize size, const QRect &bounds);
