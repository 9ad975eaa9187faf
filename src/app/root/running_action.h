#pragma once

#include "app/root/application_closing_status.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

// What the close dialog needs of the action on top of the mediator's stack
// when the close was requested: its description, the warning its family
// brings and its own cancel operation.
struct RunningAction
{
    QString description;
    ApplicationClosingStatus warning = ApplicationClosingStatus::testInProgress;
    std::function<QCoro::Task<void>()> cancel;
};
