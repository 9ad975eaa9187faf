#pragma once

#include "app/core/data/errors/email_exception.h"
#include "app/core/models/email_server_model.h"
#include "app/utils/alerts/alert_columns.h"
#include "email_server/src/interactor/models/email_server_test_status.h"

#include <exception>
#include <utility>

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
    using Data = EmailServerModel;
    const EmailServerModel model;

protected:
    EmailServerSettingsState(EmailServerFlags flags, EmailServerModel model)
        : EmailServerState(0, flags), model(std::move(model))
    {
    }
};

// The alert step's states: they carry the two columns.
class EmailServerAlertsState : public EmailServerState
{
public:
    using Data = AlertColumns;
    const AlertColumns columns;
    const AlertColumn &nonSelectedAlerts() const { return columns.nonSelectedAlerts; }
    const AlertColumn &selectedAlerts() const { return columns.selectedAlerts; }

protected:
    EmailServerAlertsState(EmailServerFlags flags, AlertColumns columns)
        : EmailServerState(1, flags), columns(std::move(columns))
    {
    }
};

// What a state adds to its step's data.
struct NoEmailServerPayload {
};

struct EmailServerMessagePayload {
    const QString message;
};

struct EmailServerPromptPayload {
    const QString title;
    const QString message;
};

struct EmailServerTestProgressPayload {
    const QString title;
    const QString message;
    const EmailServerTestStatus status;
};

// `failure` holds the very exception (for its class), `error` its texts.
struct EmailServerTestFailurePayload {
    const EmailException error;
    const std::exception_ptr failure;
};

// One state of a step: the step's data and the payload. The tag tells apart
// states of the same shape, since the page and the stepper go by the type.
template <class Step, class Tag, class Payload = NoEmailServerPayload>
class EmailServerStepState final : public Step, public Payload
{
public:
    template <class... Args>
    EmailServerStepState(EmailServerFlags flags, typename Step::Data data, Args &&...args)
        : Step(flags, std::move(data)), Payload{std::forward<Args>(args)...}
    {
    }
};

namespace email_server_state_tag {
struct InitialSettings;
struct SettingsSuccess;
struct SettingsError;
struct SaveSettings;
struct Test;
struct Testing;
struct TestingError;
struct InitialAlerts;
struct SuccessLoadingAlerts;
struct ErrorLoadingAlerts;
struct SuccessSavingAlerts;
struct ErrorSavingAlerts;
} // namespace email_server_state_tag

template <class Tag, class Payload = NoEmailServerPayload>
using EmailServerSettingsStepState = EmailServerStepState<EmailServerSettingsState, Tag, Payload>;
template <class Tag, class Payload = NoEmailServerPayload>
using EmailServerAlertsStepState = EmailServerStepState<EmailServerAlertsState, Tag, Payload>;

using InitialEmailServerSettingsState = EmailServerSettingsStepState<email_server_state_tag::InitialSettings>;
using EmailServerSettingsSuccessState = EmailServerSettingsStepState<email_server_state_tag::SettingsSuccess>;
using EmailServerSettingsErrorState =
    EmailServerSettingsStepState<email_server_state_tag::SettingsError, EmailServerMessagePayload>;
using SaveEmailServerSettings = EmailServerSettingsStepState<email_server_state_tag::SaveSettings>;
using TestEmailServerState = EmailServerSettingsStepState<email_server_state_tag::Test, EmailServerPromptPayload>;
using TestingEmailServerState =
    EmailServerSettingsStepState<email_server_state_tag::Testing, EmailServerTestProgressPayload>;
using TestingEmailServerErrorState =
    EmailServerSettingsStepState<email_server_state_tag::TestingError, EmailServerTestFailurePayload>;

using InitialAlertsState = EmailServerAlertsStepState<email_server_state_tag::InitialAlerts>;
using SuccessLoadingAlertsState = EmailServerAlertsStepState<email_server_state_tag::SuccessLoadingAlerts>;
using ErrorLoadingAlertsState =
    EmailServerAlertsStepState<email_server_state_tag::ErrorLoadingAlerts, EmailServerMessagePayload>;
using SuccessSavingAlertsState = EmailServerAlertsStepState<email_server_state_tag::SuccessSavingAlerts>;
using ErrorSavingAlertsState =
    EmailServerAlertsStepState<email_server_state_tag::ErrorSavingAlerts, EmailServerMessagePayload>;

// Asks the user to confirm switching e-mail alerts off.
class PreventiveDisableAlertState : public EmailServerState
{
public:
    PreventiveDisableAlertState(int step, EmailServerFlags flags) : EmailServerState(step, flags) {}
};
