#pragma once

#include "app/core/models/email_server_model.h"

#include <QCoroTask>

// Sends the test mail with the given settings (nothing is stored); every
// failure is an EmailException.
class TestEmailServerConnectionService
{
public:
    virtual ~TestEmailServerConnectionService() = default;
    virtual QCoro::Task<void> call(EmailServerModel model) = 0;
};
