#include "app/core/data/services/oberix/oberix_start_up.h"

#include "app/core/data/errors/oberix_exception.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/oberix/oberix_mediator.h"
#include "app/core/utils/run_detached.h"

#include <QLoggingCategory>

#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcOberixStart, "vantelo.oberix")

} // namespace

OberixStartUp::OberixStartUp(LocalStorage &secureStorage, MediatorSource mediator, AppNotifier &appNotifier)
    : m_storage(secureStorage), m_mediator(std::move(mediator)), m_appNotifier(appNotifier)
{
    runDetached(run());
}

OberixStartUp::~OberixStartUp()
{
    *m_alive = false;
}

QCoro::Task<void> OberixStartUp::run()
{
    const std::shared_ptr<bool> alive = m_alive;
    const std::shared_ptr<bool> done = m_done;
    std::optional<bool> enabled;
    std::optional<QString> domain;
    std::optional<QString> accessKey;
    std::optional<QString> secretKey;
    try {
        auto readingEnabled = m_storage.get<bool>(QString(StorageKeys::isOberixEnabled));
        enabled = co_await readingEnabled;
        if (*alive && enabled.value_or(false)) {
            auto readingDomain = m_storage.get<QString>(QString(StorageKeys::oberixDomain));
            domain = co_await readingDomain;
            auto readingAccess = m_storage.get<QString>(QString(StorageKeys::oberixAccess));
            accessKey = co_await readingAccess;
            auto readingSecret = m_storage.get<QString>(QString(StorageKeys::oberixSecret));
            secretKey = co_await readingSecret;
        }
    } catch (const std::exception &error) {
        // No keyring: nothing to start with.
        qCWarning(lcOberixStart).noquote() << "the Oberix settings could not be read:" << error.what();
    }
    const auto stored = [](const std::optional<QString> &text) { return text && !text->trimmed().isEmpty(); };
    if (!*alive || !enabled.value_or(false) || !stored(domain) || !stored(accessKey) || !stored(secretKey)) {
        *done = true;
        co_return;
    }

    std::exception_ptr failure;
    try {
        // The mediator may go while the sign-in runs: the wait holds only
        // the task, which the mediator ends by itself.
        QCoro::Task<bool> starting = m_mediator()->start();
        co_await starting;
    } catch (const OberixException &) {
        failure = std::current_exception();
    } catch (const std::exception &error) {
        qCWarning(lcOberixStart).noquote() << "the Oberix link did not start:" << error.what();
    }
    *done = true;
    if (failure && *alive)
        m_appNotifier.addError(failure);
}
