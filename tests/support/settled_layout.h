#pragma once

// A window as the user sees it before a click: its pending layouts done and
// the widget to click scrolled into sight. A press lets the event loop run,
// so a widget a late layout moves before the release is not clicked.
// Header-only; GUI test folders only.

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QWidget>

// Runs the layouts still pending (a fresh widget lays its parts out over
// the next turns of the event loop).
inline void settleLayouts()
{
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Every scroll area around `widget`, innermost first, brings it into sight,
// as the wheel would.
inline void scrollIntoView(QWidget *widget)
{
    settleLayouts();
    for (QWidget *up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up))
            area->ensureWidgetVisible(widget, 0, 0);
    }
    settleLayouts();
}
