/*
 * Signs in to the Oberix server at program start and retries while the server can't be reached.
 * The constructor launches the first attempt, which reads the settings, asks for the mediator only
 * if they are complete, and awaits its start. A connection failure or time-out arms a timer for a
 * quiet further attempt. Store updates steer the series: a new token or switching off ends it,
 * other settings restart it. A series number tells an attempt still waiting that it has been
 * overtaken, and shared flags let it finish after this object is gone.
 */
#include "app/core/data/services/oberix/oberix_start_up.h"

#include "app/core/data/errors/oberix_exception.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/oberix/oberix_mediator.h"
#include "app/core/utils/run_detached.h"
#include "platform/timing/timekeeper.h"

#include <QLoggingCategory>

#include <algorithm>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcOberixStart, "vantelo.oberix")

} // namespace

OberixStartUp::OberixStartUp(LocalStorage &secureStorage, MediatorSource mediator, AppNotifier &appNotifier,
                             Timekeeper &timekeeper)
    : m_storage(secureStorage), m_mediator(std::move(mediator)), m_appNotifier(appNotifier),
      m_timekeeper(timekeeper)
{
    m_storage.addObserver(this);
    // The handler holds the flag itself and not this object, because the attempt may fail after
    // the object is destroyed. It makes isDone() true even when an exception escapes the attempt.
    const std::shared_ptr<bool> done = m_done;
    runDetached(attempt(true), [done](std::exception_ptr) { *done = true; });
}

OberixStartUp::~OberixStartUp()
{
    dispose();
    *m_alive = false;
}

void OberixStartUp::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    stopRetrying();
    m_storage.removeObserver(this);
}

QStringList OberixStartUp::listeningTo() const
{
    return {QString(StorageKeys::isOberixEnabled), QString(StorageKeys::oberixDomain),
            QString(StorageKeys::oberixAccess), QString(StorageKeys::oberixSecret), QString(StorageKeys::oberixToken)};
}

void OberixStartUp::onUpdate(const QString &key, const QVariant &value)
{
    if (m_disposed)
        return;
    if (key == QLatin1String(StorageKeys::oberixToken)) {
        // Signed in, here or elsewhere: the link runs.
        if (!value.toString().isEmpty())
            stopRetrying();
        // An emptied token neither ends the retries nor starts new ones.
        return;
    }
    if (key == QLatin1String(StorageKeys::isOberixEnabled) && !value.toBool()) {
        stopRetrying();
        return;
    }
    // New settings: the series starts over. The page that saved them signs
    // in at once and tells its own outcome; these sign-ins come after it,
    // and quietly.
    stopRetrying();
    // Saving several settings in a row comes here once for each key. Each call replaces the timer
    // of the one before, so one sign-in follows two seconds after the last write.
    retryAfter(FirstPause);
}

void OberixStartUp::stopRetrying()
{
    // Outdates an attempt that is still waiting, which has no timer to drop: it compares this
    // number before it arms a retry.
    ++m_series;
    m_retry.reset();
    m_nextPause = FirstPause;
}

void OberixStartUp::retryAfter(std::chrono::milliseconds pause)
{
    if (m_disposed)
        return;
    // Stores the pause for the retry after this one. Starting from 2 s the series runs 2, 4, 8,
    // 16, 32 and then 60 s, since 64 is cut to LongestPause.
    m_nextPause = std::min<std::chrono::milliseconds>(pause * 2, LongestPause);
    m_retry = m_timekeeper.start(pause, false, [this] {
        // Cleared before the new attempt, because attempt() arms the next retry only while no
        // handle is held.
        m_retry.reset();
        runDetached(attempt(false));
    });
}

QCoro::Task<void> OberixStartUp::attempt(bool tell)
{
    const std::shared_ptr<bool> alive = m_alive;
    const std::shared_ptr<bool> done = m_done;
    // Taken before the first wait, so that a settings change during the reads or the sign-in shows
    // up as a different number at the end.
    const quint64 series = m_series;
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
    // Text of blanks only counts as not configured.
    const auto stored = [](const std::optional<QString> &text) { return text && !text->trimmed().isEmpty(); };
    // Incomplete settings end the attempt without a retry; the next write to one of them starts a
    // new series through onUpdate.
    if (!*alive || !enabled.value_or(false) || !stored(domain) || !stored(accessKey) || !stored(secretKey)) {
        *done = true;
        co_return;
    }

    std::exception_ptr failure;
    bool noServer = false;
    try {
        // The mediator may go while the sign-in runs: the wait holds only
        // the task, which the mediator ends by itself.
        QCoro::Task<bool> starting = m_mediator()->start();
        co_await starting;
    } catch (const ConnectionError &) {
        failure = std::current_exception();
        // Only this case and the time-out below lead to a retry. Other Oberix failures are at most
        // reported, and any other standard exception is just logged.
        noServer = true;
    } catch (const OberixTimeoutError &) {
        failure = std::current_exception();
        noServer = true;
    } catch (const OberixException &) {
        failure = std::current_exception();
    } catch (const std::exception &error) {
        qCWarning(lcOberixStart).noquote() << "the Oberix link did not start:" << error.what();
    }
    *done = true;
    if (!*alive)
        co_return;
    if (failure && tell)
        m_appNotifier.addError(failure);
    // Refused keys wait for the user; a server not reached yet is tried
    // again, unless a newer series has taken over meanwhile.
    if (noServer && series == m_series && !m_retry) {
        qCInfo(lcOberixStart).noquote() << "the Oberix server was not reached; trying again in"
                                        << m_nextPause.count() / 1000.0 << "s";
        retryAfter(m_nextPause);
    }
}
