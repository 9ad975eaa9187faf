#pragma once

// Waits as a user does before aiming: until a widget stands still on the
// screen (laid out, done sliding in). Header-only; GUI test folders only.

#include "support/wait_until.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <chrono>

// True once `widget` is shown and its place in its window has not changed
// for `still`; false when it is gone or `timeout` passed first.
inline bool waitUntilStill(QWidget *widget, std::chrono::milliseconds still = std::chrono::milliseconds(60),
                           std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const QPointer<QWidget> watched(widget);
    const auto place = [&] {
        return QRect(watched->mapTo(watched->window(), QPoint()), watched->size());
    };
    QRect last;
    QDeadlineTimer steady(still);
    return waitUntil(
        [&] {
            if (!watched)
                return false;
            if (!watched->isVisible() || watched->rect().isEmpty()) {
                last = QRect();
                steady.setRemainingTime(still);
                return false;
            }
            if (const QRect now = place(); now != last) {
                last = now;
                steady.setRemainingTime(still);
                return false;
            }
            return steady.hasExpired();
        },
        timeout);
}
