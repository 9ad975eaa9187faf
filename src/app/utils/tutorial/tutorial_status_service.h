#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// Remembers, per screen, whether its tutorial was already presented.
class TutorialStatusService
{
public:
    virtual ~TutorialStatusService() = default;

    // Takes a page path; the service makes the key of it.
    virtual QCoro::Task<void> markAsPresented(QString path) = 0;
    virtual QCoro::Task<bool> shouldPresentTutorial(QString key) = 0;
};
