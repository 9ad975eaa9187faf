#pragma once

#include "app/core/ui/popups/snack_bar_type.h"

#include <QString>

#include <functional>

class QWidget;
class SnackBarCore;

// Shows one toast over the window of `context`, replacing the one shown, and
// returns at once. `action` runs when the action label is pressed.
SnackBarCore *showSnackbar(const QWidget *context, SnackBarType type, const QString &message,
    std::function<void()> action = {});
