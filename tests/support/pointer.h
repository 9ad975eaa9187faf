#pragma once

// Clicks as a user's pointer does. The press and the release go to the
// window, whose own routing picks the widget under the point (`childAt`,
// mouse grabs, open popups and modality included), exactly as for a real
// mouse: a widget covered by another, hidden, outside the window or whose
// child keeps the click does not get it. Header-only; GUI test folders only.

#include "support/kit_tree_check.h"
#include "support/settled_layout.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace pointer_detail {

inline QString describeWidget(const QWidget *w)
{
    return w ? kit_tree_check::describe(w) : QStringLiteral("nothing");
}

} // namespace pointer_detail

// The widget a pointer at `point` (coordinates of `window`'s top-level
// window) would reach: the deepest visible child there that takes mouse
// events, or the window itself.
inline QWidget *widgetUnder(QWidget *window, QPoint point)
{
    QWidget *top = window ? window->window() : nullptr;
    if (!top)
        return nullptr;
    QWidget *hit = top->childAt(point);
    return hit ? hit : top;
}

// Presses and releases `button` at `point` of `window`'s top-level window
// (window coordinates) and returns the widget that was under the point. A
// point outside the window, or a window not on screen, fails the test: no
// pointer can click there.
inline QWidget *clickAt(QWidget *window, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget *top = window ? window->window() : nullptr;
    if (!top || !top->isVisible() || !top->windowHandle()) {
        ADD_FAILURE() << "click at " << point.x() << "," << point.y() << ": the window is not shown";
        return nullptr;
    }
    if (!top->rect().contains(point)) {
        ADD_FAILURE() << "click at " << point.x() << "," << point.y() << ": outside the " << top->width() << "x"
                      << top->height() << " window";
        return nullptr;
    }
    // A user aims at what is drawn: a layout still pending would move the
    // target between the press and the release.
    settleLayouts();
    // QTest reads a null point as the window's centre; the top-left pixel is
    // never a control, so the next one stands for it.
    if (point.isNull())
        point = QPoint(1, 1);
    QWidget *hit = widgetUnder(top, point);
    QTest::mousePress(top->windowHandle(), button, Qt::NoModifier, point);
    QTest::mouseRelease(top->windowHandle(), button, Qt::NoModifier, point);
    return hit;
}

// Clicks at `point` of `widget` (its centre by default) where the pointer
// would: through its window, at the same spot. Fails the test when what is
// under that spot is not `widget` or one of its children (it is hidden,
// covered by another widget or out of the window).
inline QWidget *pointerClick(QWidget *widget, QPoint point = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton)
{
    if (!widget) {
        ADD_FAILURE() << "click on no widget";
        return nullptr;
    }
    if (point == QPoint(-1, -1))
        point = widget->rect().center();
    if (!widget->isVisible()) {
        ADD_FAILURE() << "click on " << pointer_detail::describeWidget(widget).toStdString()
                      << ": not visible, no pointer can reach it";
        return nullptr;
    }
    settleLayouts();
    QWidget *top = widget->window();
    const QPoint at = widget->mapTo(top, point);
    QWidget *under = widgetUnder(top, at);
    if (under != widget && !widget->isAncestorOf(under)) {
        ADD_FAILURE() << "click on " << pointer_detail::describeWidget(widget).toStdString() << " at " << point.x()
                      << "," << point.y() << ": the pointer would reach "
                      << pointer_detail::describeWidget(under).toStdString();
    }
    return clickAt(top, at, button);
}
