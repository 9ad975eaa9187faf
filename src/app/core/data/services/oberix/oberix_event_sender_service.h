#pragma once

#include <QCoroTask>
#include <QString>

class OberixMediator;

// Pushes notified events to the Oberix server while the link is signed in.
class OberixEventSenderService
{
public:
    virtual ~OberixEventSenderService() = default;

    // Not owned; none while no mediator exists.
    virtual void setMediator(OberixMediator *mediator) = 0;
    // Allows pushes and reads the trigger code and source number.
    virtual QCoro::Task<void> authorize() = 0;
    // Forbids pushes and forgets the codes.
    virtual void cancel() = 0;
    // Nothing happens unless authorised. Throws when a code is missing, and
    // passes client failures on.
    virtual QCoro::Task<void> call(QString remark) = 0;
};
