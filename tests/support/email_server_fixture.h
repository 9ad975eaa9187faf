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

#include <QCoroSignal>
#include <QTimer>

#include <functional>

// A store whose reads or writes can be made to fail, and whose answers can
// be held back until released.
class ScriptedStorage : public MemoryStorage
{
public:
    bool failReads = false;
    bool failWrites = false;
    bool hold = false;
    QTimer gate;

    ScriptedStorage() { gate.setSingleShot(true); }
    void release() { gate.start(0); }

    QCoro::Task<std::optional<QVariant>> getValue(QString key, QMetaType type) override
    {
        co_await waitIfHeld();
        if (failReads)
            throw std::runtime_error("read failed");
        QCoro::Task<std::optional<QVariant>> read = MemoryStorage::getValue(key, type);
        co_return co_await read;
    }
    QCoro::Task<std::optional<QStringList>> getList(QString key) override
    {
        co_await waitIfHeld();
        if (failReads)
            throw std::runtime_error("read failed");
        QCoro::Task<std::optional<QStringList>> read = MemoryStorage::getList(key);
        co_return co_await read;
    }
    QCoro::Task<void> set(QString key, QVariant value, bool notify = true) override
    {
        co_await waitIfHeld();
        if (failWrites)
            throw std::runtime_error("write failed");
        QCoro::Task<void> write = MemoryStorage::set(key, value, notify);
        co_await write;
    }
    QCoro::Task<void> setList(QString key, QStringList value) override
    {
        co_await waitIfHeld();
        if (failWrites)
            throw std::runtime_error("write failed");
        QCoro::Task<void> write = MemoryStorage::setList(key, value);
        co_await write;
    }

private:
    QCoro::Task<void> waitIfHeld()
    {
        if (hold)
            co_await qCoro(&gate, &QTimer::timeout);
    }
};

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
