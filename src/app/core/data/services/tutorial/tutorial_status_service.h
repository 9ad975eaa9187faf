#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// Remembers, per screen, whether its tutorial was already presented.
class TutorialStatusService
{
public:
    virtual ~TutorialStatusService() = default;

    // Takes a page path; the service makes the tutorial key of it.
    virtual QCoro::Task<void> markAsPresented(QString path) = 0;
    // Takes a tutorial key; true while that tutorial was not yet presented.
    virtual QCoro::Task<bool> shouldPresentTutorial(QString key) = 0;
};
