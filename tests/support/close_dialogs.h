#pragma once

// Closes the dialogs standing over a window as a user does before going on
// with the page under them: the close mark of each, the topmost first.
// Header-only; GUI test folders only.

#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "support/pointer.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTest>

// Closes every open dialog of `host` with its close mark and gives their
// titles, topmost first. A dialog without a close mark fails the test.
inline QStringList closeDialogs(DialogHost *host)
{
    QStringList titles;
    while (host) {
        QPointer<DialogRoute> top = host->top();
        if (!top || top->isClosed())
            break;
        auto *popup = qobject_cast<PopupCore *>(top->content());
        if (!popup || !popup->closeButton()->isVisible()) {
            ADD_FAILURE() << "the dialog on top has no close mark: "
                          << (popup ? popup->titleLabel()->text().toStdString() : "no standard dialog");
            break;
        }
        titles << popup->titleLabel()->text();
        pointerClick(popup->closeButton());
        if (!QTest::qWaitFor([&] { return !top || top->isClosed(); }, 5000)) {
            ADD_FAILURE() << "the close mark left \"" << titles.last().toStdString() << "\" open";
            break;
        }
    }
    return titles;
}
