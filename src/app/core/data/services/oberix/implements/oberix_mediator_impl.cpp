/*
 * Brings the Oberix link up and down. start reads the flag and keys, signs in, stores the token
 * and only then launches the schedulers and the event sender; stop halts them in turn, removes the
 * token and may report why the link ended. Schedulers and sender hold a pointer back to this
 * object, through which a refused call can trigger stop. After most waits a shared flag tells
 * whether the mediator still exists.
 */
#include "app/core/data/services/oberix/implements/oberix_mediator_impl.h"

#include "app/core/data/errors/http_client_exception.h"
#include "app/core/data/errors/oberix_exception.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/oberix/authorization_service.h"
#include "app/core/data/services/oberix/oberix_event_sender_service.h"
#include "app/core/data/services/oberix/oberix_scheduler.h"
#include "app/core/data/services/oberix/oberix_signature.h"
#include "app/core/data/services/oberix/oberix_stop.h"

namespace {

// The first two are looked for in the sign-in reply, the last two in the code handed to stop.
constexpr int accessKeyRefused = 170003;
constexpr int secretKeyRefused = 170010;
constexpr int triggerRefused = 170021;
constexpr int sourceRefused = 170023;

// Started without waiting; its failures (no secret key, no token) reach no one.
QCoro::Task<void> startDetached(OberixScheduler *scheduler)
{
    try {
        auto starting = scheduler->start();
        co_await starting;
    } catch (...) {
    }
}

QCoro::Task<void> authorizeDetached(OberixEventSenderService *sender)
{
    try {
        auto authorizing = sender->authorize();
        co_await authorizing;
    } catch (...) {
    }
}

} // namespace

OberixMediatorImpl::OberixMediatorImpl(AuthorizationService &authorization, QList<OberixScheduler *> schedulers,
                                       OberixEventSenderService &eventSender, LocalStorage &secureStorage,
                                       AppNotifier &appNotifier)
    : m_authorization(authorization)
    , m_schedulers(std::move(schedulers))
    , m_eventSender(eventSender)
    , m_storage(secureStorage)
    , m_appNotifier(appNotifier)
{
    // Gives each part the way back by which a refusal code ends the whole link.
    for (OberixScheduler *scheduler : std::as_const(m_schedulers))
        scheduler->setMediator(this);
    m_eventSender.setMediator(this);
}

OberixMediatorImpl::~OberixMediatorImpl()
{
    *m_alive = false;
    // Takes the back pointers away again, so the schedulers and the sender must outlive the
    // mediator.
    for (OberixScheduler *scheduler : std::as_const(m_schedulers))
        scheduler->setMediator(nullptr);
    m_eventSender.setMediator(nullptr);
}

QCoro::Task<bool> OberixMediatorImpl::start()
{
    const std::shared_ptr<bool> alive = m_alive;
    auto readingEnabled = m_storage.get<bool>(QString(StorageKeys::isOberixEnabled));
    const std::optional<bool> enabled = co_await readingEnabled;
    // Only a stored false keeps the link down; a flag that was never stored counts as enabled.
    if (!*alive || (enabled && !*enabled))
        co_return false;

    auto readingAccess = m_storage.get<QString>(QString(StorageKeys::oberixAccess));
    const std::optional<QString> accessKey = co_await readingAccess;
    auto readingSecret = m_storage.get<QString>(QString(StorageKeys::oberixSecret));
    const std::optional<QString> secretKey = co_await readingSecret;
    if (!*alive)
        co_return false;
    // A missing key and an empty one are treated alike, and both end the start before any request
    // is made.
    if (!accessKey || accessKey->isEmpty())
        throw AccessKeyException();
    if (!secretKey || secretKey->isEmpty())
        throw SecretKeyException();

    // The request carries the signature with the timestamp that belongs to it; the secret key
    // itself is not among the parameters.
    const OberixSignature signature = OberixSignature::now(*secretKey);
    AuthorizationServiceParams params{*accessKey, signature.signature, signature.timestamp};
    std::optional<OberixAuthorizationModel> reply;
    // Kept for later because co_await is not allowed inside a catch block, and removing the token
    // has to be awaited.
    std::exception_ptr failure;
    try {
        auto signingIn = m_authorization.call(std::move(params));
        reply = co_await signingIn;
    } catch (const HttpTimeoutError &) {
        failure = std::make_exception_ptr(OberixTimeoutError());
    } catch (const HttpConnectionError &) {
        failure = std::make_exception_ptr(ConnectionError());
    } catch (const OberixException &) {
        throw;
    } catch (...) {
        // Any other client failure, and a reply that is not a sign-in reply.
        failure = std::make_exception_ptr(UnexpectedError());
    }
    if (!*alive)
        co_return false;
    if (failure) {
        auto removing = m_storage.remove(QString(StorageKeys::oberixToken));
        co_await removing;
        std::rethrow_exception(failure);
    }

    switch (reply->code) {
    case oberixSuccessCode:
        break;
    case accessKeyRefused:
        throw AccessKeyException();
    case secretKeyRefused:
        throw SecretKeyException();
    default:
        throw UnexpectedError();
    }
    // A success code alone is not enough: without data there is no token to store.
    if (!reply->data)
        throw UnexpectedError();

    // Awaited before the launches below, since a scheduler's start can fail for want of a token.
    auto storing = m_storage.set(QString(StorageKeys::oberixToken), reply->data->token);
    co_await storing;
    if (!*alive)
        co_return false;
    // Nothing here is awaited, so true means that the sign-in succeeded, not that every scheduler
    // is already running.
    for (OberixScheduler *scheduler : std::as_const(m_schedulers))
        startDetached(scheduler);
    authorizeDetached(&m_eventSender);
    co_return true;
}

QCoro::Task<void> OberixMediatorImpl::stop(std::optional<int> code)
{
    const std::shared_ptr<bool> alive = m_alive;
    // The loop runs over its own copy, because the mediator may be destroyed while a scheduler
    // stops.
    const QList<OberixScheduler *> schedulers = m_schedulers;
    for (OberixScheduler *scheduler : schedulers) {
        auto stopping = scheduler->stop();
        co_await stopping;
        if (!*alive)
            co_return;
    }
    // The sender is cancelled before the token goes, so that later events are dropped rather than
    // pushed.
    m_eventSender.cancel();
    auto removing = m_storage.remove(QString(StorageKeys::oberixToken));
    co_await removing;
    // A stop without a code, as dispose makes it, or with the success code ends quietly.
    if (!code || *code == oberixSuccessCode || !*alive)
        co_return;
    // 170021 gives TriggerError and 170023 SourceError; any other code, even 170003, is reported
    // as a lost connection.
    if (*code == triggerRefused)
        m_appNotifier.addError(std::make_exception_ptr(TriggerError()));
    else if (*code == sourceRefused)
        m_appNotifier.addError(std::make_exception_ptr(SourceError()));
    else
        m_appNotifier.addError(std::make_exception_ptr(ConnectionLostError()));
}

void OberixMediatorImpl::dispose()
{
    // The object comes in as a parameter, not a capture: parameters are copied into the
    // coroutine's frame, while captures would die with the lambda at the end of this statement.
    // Failures are swallowed, as no one awaits the result.
    [](OberixMediatorImpl *self) -> QCoro::Task<void> {
        try {
            auto stopping = self->stop();
            co_await stopping;
        } catch (...) {
        }
    }(this);
}
