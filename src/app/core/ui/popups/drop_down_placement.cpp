#include "app/core/ui/popups/drop_down_placement.h"

#include <QtMath>

QRect DropDownPlacement::visiblePart(qreal progress) const
{
    const int shown = qRound(rect.height() * qBound(0.0, progress, 1.0));
    if (upward)
        return {rect.left(), rect.bottom() + 1 - shown, rect.width(), shown};
    return {rect.left(), rect.top(), rect.width(), shown};
}

DropDownPlacement placeDropDown(const QRect &anchor, QPoint offset, QSize size, const QRect &bounds)
{
    const int x = qBound(bounds.left(), anchor.left() + offset.x(), qMax(bounds.left(), bounds.right() + 1 - size.width()));
    const int below = anchor.top() + offset.y();
    if (below + size.height() <= bounds.bottom() + 1)
        return {QRect(QPoint(x, below), size), false};
    // Above, with the same gap to the anchor as below (negative when the
    // drop-down overlaps its anchor).
    const int gap = offset.y() - anchor.height();
    const int above = anchor.top() - gap - size.height();
    if (above >= bounds.top())
        return {QRect(QPoint(x, above), size), true};
    // Room on neither side: moved in, on the side with more room.
    const bool up = anchor.top() - bounds.top() > bounds.bottom() - anchor.bottom();
    const int y = qBound(bounds.top(), up ? above : below, qMax(bounds.top(), bounds.bottom() + 1 - size.height()));
    return {QRect(QPoint(x, y), size), up};
}
