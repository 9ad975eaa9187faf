#pragma once

// Fixtures of the e-mail settings tests: stores whose reads and writes can
// fail or be held back, a test mail answered on demand, and the state holder
// over them with the real services. Header-only: only GUI test folders
// include it.

#include "app/core/data/services/alerts/implements/save_alerts_service_impl.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "email_server/src/data/services/load_email_alerts_service_impl.h"
#include "email_server/src/data/services/load_email_server_settings_service_impl.h"
#include "email_server/src/data/services/save_email_server_settings_service_impl.h"
#include "email_server/src/interactor/email_server_bloc.h"
#include "email_server/src/interactor/services/email_alerts_enabled_state_service.h"
#include "email_server/src/interactor/services/test_email_server_connection_service.h"
#include "support/memory_storage.h"
#include "support/scripted_storage.h"

#include <QCoroSignal>
#include <QTimer>

#include <functional>

// The test mail, answered when released: success or the given error.
class ScriptedTestMail : public TestEmailServerConnectionService
{
public:
    QList<EmailServerModel> sent;
    std::function<void()> outcome; // throws for a failure
    bool hold = false;
    QTimer gate;

    ScriptedTestMail() { gate.setSingleShot(true); }
    void release() { gate.start(0); }

    QCoro::Task<void> call(EmailServerModel model) override
    {
        sent.append(model);
        if (hold)
            co_await qCoro(&gate, &QTimer::timeout);
        if (outcome)
            outcome();
    }
};

EmailServerModel record()
{
    return EmailServerModel{"smtp.my-company.com", 587, "ana@my-company.com", "pw", false, {"bia@my-company.com"}};
}

inline EmailServerModel sampleEmailServerRecord()
{
    return EmailServerModel{"smtp.my-company.com", 587, "ana@my-company.com", "pw", false, {"bia@my-company.com"}};
}

inline void storeEmailServerRecord(MemoryStorage &secure, const EmailServerModel &model = sampleEmailServerRecord())
{
    secure.put(QString(StorageKeys::emailServer), SaveEmailServerSettingsServiceImpl::textOf(model));
}

inline std::shared_ptr<EmailServerBloc> makeEmailServerBloc(std::shared_ptr<LocalStorage> prefs,
                                                            std::shared_ptr<LocalStorage> secure,
                                                            std::shared_ptr<TestEmailServerConnectionService> testMail,
                                                            std::shared_ptr<EmailAlertsEnabledStateService> enabled)
{
    return std::make_shared<EmailServerBloc>(
        std::make_shared<LoadEmailServerSettingsServiceImpl>(secure),
        std::make_shared<LoadEmailAlertsServiceImpl>(prefs, AlertsBuilder()), std::make_shared<AlertsBuilder>(),
        std::make_shared<SaveAlertsServiceImpl>(prefs, AlertStorageKeys::email()),
        std::make_shared<SaveEmailServerSettingsServiceImpl>(secure), std::move(testMail), std::move(enabled));
}
