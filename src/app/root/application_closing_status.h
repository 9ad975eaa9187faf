#pragma once

#include "app/core/ui/popups/popup_core.h"

#include <QString>

// What the close dialog says: plain, or a warning about a running battery
// test or shutdown action ("_" stands for the action's description).
enum class ApplicationClosingStatus { none, testInProgress, shutdownInProgress };

struct ApplicationClosingTexts
{
    QString title;
    QString message;
    QString primaryButtonText;
    QString secondaryButtonText;
    PopupStatus popupStatus;
};

ApplicationClosingTexts closingTexts(ApplicationClosingStatus status);
