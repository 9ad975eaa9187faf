/*
 * Arms a cron job that trades the current session token for a new one and stores it. start() ends
 * a running job, reads the secret and the token, and schedules the refresh; the reply then updates
 * both the shared state and the store, or drops the link through the mediator. The job works on
 * shared state instead of this object, and a generation number separates its replies from those of
 * earlier armings.
 */
#include "app/core/data/services/oberix/update_token_scheduler.h"

#include "app/core/data/errors/oberix_exception.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/oberix/oberix_signature.h"
#include "app/core/data/services/oberix/oberix_stop.h"
#include "app/core/data/services/oberix/update_token_service.h"
#include "platform/cron/cron_scheduler.h"

UpdateTokenScheduler::UpdateTokenScheduler(CronScheduler &scheduler, UpdateTokenService &updateToken,
                                           LocalStorage &secureStorage)
    : m_scheduler(scheduler)
    , m_updateToken(updateToken)
    , m_storage(secureStorage)
{
}

UpdateTokenScheduler::~UpdateTokenScheduler()
{
    if (m_task)
        m_task->cancel();
    // The job may still hold the state; with no mediator there, stopLinkDetached returns without
    // doing anything.
    m_state->mediator = nullptr;
}

QCoro::Task<void> UpdateTokenScheduler::start()
{
    if (m_task) {
        auto stopping = stop();
        co_await stopping;
    }
    // Both values are read and checked before anything is armed, so a throw leaves no job behind.
    auto readingSecret = m_storage.get<QString>(QString(StorageKeys::oberixSecret));
    const std::optional<QString> secret = co_await readingSecret;
    auto readingToken = m_storage.get<QString>(QString(StorageKeys::oberixToken));
    const std::optional<QString> token = co_await readingToken;
    if (!secret || secret->isEmpty())
        throw SecretKeyException();
    if (!token || token->isEmpty())
        throw AccessKeyException();
    // Another start may have armed a job meanwhile: one job only.
    if (m_task)
        m_task->cancel();

    m_state->secretKey = *secret;
    m_state->token = *token;
    // The job keeps the number it was armed with. A first start gives 1; a restart stops at 2 and
    // arms at 3, so a late reply to job 1 no longer matches.
    const int armed = ++m_state->generation;
    std::shared_ptr<State> state = m_state;
    UpdateTokenService *updateToken = &m_updateToken;
    LocalStorage *storage = &m_storage;
    m_task = m_scheduler.schedule(
        CronSchedule{.minutes = CronField::every(20)}, [state, armed, updateToken, storage]() -> QCoro::Task<> {
            const OberixSignature signature = OberixSignature::now(state->secretKey);
            UpdateTokenServiceParams params{signature.signature, signature.timestamp, state->token};
            // A failed call (time-out, no answer) waits for the next refresh.
            auto refreshing = updateToken->call(std::move(params));
            const OberixAuthorizationModel reply = co_await refreshing;
            if (state->generation != armed)
                co_return;
            if (reply.code != oberixSuccessCode) {
                stopLinkDetached(state->mediator, reply.code);
                co_return;
            }
            // A successful reply without data keeps the present token for the next refresh.
            if (!reply.data)
                co_return;
            // Updated before the store is written, so the next refresh carries the new token even
            // if storing it fails.
            state->token = reply.data->token;
            auto storing = storage->set(QString(StorageKeys::oberixToken), reply.data->token);
            co_await storing;
        });
}

QCoro::Task<void> UpdateTokenScheduler::stop()
{
    // Cancelling does not recall a request already sent; the new number makes its reply be
    // ignored.
    ++m_state->generation;
    if (m_task) {
        m_task->cancel();
        m_task.reset();
    }
    co_return;
}
