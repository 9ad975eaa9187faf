#pragma once

#include "app/core/data/errors/email_exception.h"
#include "app/core/models/email_server_model.h"
#include "app/utils/alerts/alert_columns.h"
#include "email_server/src/interactor/models/email_server_test_status.h"

#include <exception>

// What every state carries: the step shown (0 the SMTP settings, 1 the
// alerts), the switch's value and whether an SMTP record is stored.
struct EmailServerFlags {
    bool isEnabled = false;
    bool hasSavedSettings = false;
};

class EmailServerState
{
public:
    virtual ~EmailServerState() = default;
    const int step;
    const bool isEnabled;
    const bool hasSavedSettings;

protected:
    EmailServerState(int step, EmailServerFlags flags)
        : step(step), isEnabled(flags.isEnabled), hasSavedSettings(flags.hasSavedSettings)
    {
    }
};

// The SMTP step's states: they carry the record the form shows.
class EmailServerSettingsState : public EmailServerState
{
public:
    const EmailServerModel model;

protected:
    EmailServerSettingsState(EmailServerFlags flags, EmailServerModel model)
        : EmailServerState(0, flags), model(std::move(model))
    {
    }
};

class InitialEmailServerSettingsState : public EmailServerSettingsState
{
public:
    InitialEmailServerSettingsState(EmailServerFlags flags, EmailServerModel model)
        : EmailServerSettingsState(flags, std::move(model))
    {
    }
};

class EmailServerSettingsSuccessState : public EmailServerSettingsState
{
public:
    EmailServerSettingsSuccessState(EmailServerFlags flags, EmailServerModel model)
        : EmailServerSettingsState(flags, std::move(model))
    {
    }
};

class EmailServerSettingsErrorState : public EmailServerSettingsState
{
public:
    EmailServerSettingsErrorState(EmailServerFlags flags, EmailServerModel model, QString message)
        : EmailServerSettingsState(flags, std::move(model)), message(std::move(message))
    {
    }
    const QString message;
};

class SaveEmailServerSettings : public EmailServerSettingsState
{
public:
    SaveEmailServerSettings(EmailServerFlags flags, EmailServerModel model)
        : EmailServerSettingsState(flags, std::move(model))
    {
    }
};

class TestEmailServerState : public EmailServerSettingsState
{
public:
    TestEmailServerState(EmailServerFlags flags, EmailServerModel model, QString title, QString message)
        : EmailServerSettingsState(flags, std::move(model)), title(std::move(title)), message(std::move(message))
    {
    }
    const QString title;
    const QString message;
};

class TestingEmailServerState : public EmailServerSettingsState
{
public:
    TestingEmailServerState(EmailServerFlags flags, EmailServerModel model, QString title, QString message,
                            EmailServerTestStatus status)
        : EmailServerSettingsState(flags, std::move(model)), title(std::move(title)), message(std::move(message)),
          status(status)
    {
    }
    const QString title;
    const QString message;
    const EmailServerTestStatus status;
};

class TestingEmailServerErrorState : public EmailServerSettingsState
{
public:
    // `failure` holds the very exception (for its class), `error` its texts.
    TestingEmailServerErrorState(EmailServerFlags flags, EmailServerModel model, EmailException error,
                                 std::exception_ptr failure)
        : EmailServerSettingsState(flags, std::move(model)), error(std::move(error)), failure(std::move(failure))
    {
    }
    const EmailException error;
    const std::exception_ptr failure;
};

// The alert step's states: they carry the two columns.
class EmailServerAlertsState : public EmailServerState
{
public:
    const AlertColumns columns;
    const AlertColumn &nonSelectedAlerts() const { return columns.nonSelectedAlerts; }
    const AlertColumn &selectedAlerts() const { return columns.selectedAlerts; }

protected:
    EmailServerAlertsState(EmailServerFlags flags, AlertColumns columns)
        : EmailServerState(1, flags), columns(std::move(columns))
    {
    }
};

class InitialAlertsState : public EmailServerAlertsState
{
public:
    InitialAlertsState(EmailServerFlags flags, AlertColumns columns) : EmailServerAlertsState(flags, std::move(columns))
    {
    }
};

class SuccessLoadingAlertsState : public EmailServerAlertsState
{
public:
    SuccessLoadingAlertsState(EmailServerFlags flags, AlertColumns columns)
        : EmailServerAlertsState(flags, std::move(columns))
    {
    }
};

class ErrorLoadingAlertsState : public EmailServerAlertsState
{
public:
    ErrorLoadingAlertsState(EmailServerFlags flags, AlertColumns columns, QString message)
        : EmailServerAlertsState(flags, std::move(columns)), message(std::move(message))
    {
    }
    const QString message;
};

class SuccessSavingAlertsState : public EmailServerAlertsState
{
public:
    SuccessSavingAlertsState(EmailServerFlags flags, AlertColumns columns)
        : EmailServerAlertsState(flags, std::move(columns))
    {
    }
};

class ErrorSavingAlertsState : public EmailServerAlertsState
{
public:
    ErrorSavingAlertsState(EmailServerFlags flags, AlertColumns columns, QString message)
        : EmailServerAlertsState(flags, std::move(columns)), message(std::move(message))
    {
    }
    const QString message;
};

// Asks the user to confirm switching e-mail alerts off.
class PreventiveDisableAlertState : public EmailServerState
{
public:
    PreventiveDisableAlertState(int step, EmailServerFlags flags) : EmailServerState(step, flags) {}
};
