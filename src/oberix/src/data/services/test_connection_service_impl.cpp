/*
 * Runs a series of heartbeats that completes quietly on success and throws one error for a failed
 * test, another for a cancelled one. Each run takes a number from a shared counter; cancel, the
 * destructor and a newer run raise it, and the older run compares after each await.
 */
#include "oberix/src/data/services/test_connection_service_impl.h"

#include "app/core/data/errors/oberix_exception.h"
#include "app/core/data/services/oberix/heartbeat_service.h"

#include <QCoroSignal>
#include <QTimer>

namespace Oberix {

TestConnectionServiceImpl::TestConnectionServiceImpl(std::shared_ptr<HeartbeatService> heartbeat,
                                                     std::chrono::milliseconds pause)
    : m_heartbeat(std::move(heartbeat)), m_pause(pause)
{
}

TestConnectionServiceImpl::~TestConnectionServiceImpl() { cancel(); }

void TestConnectionServiceImpl::cancel()
{
    ++m_runs->current;
    // A pause under way ends now; the test then sees it was cancelled.
    if (auto timer = m_runs->waiting.lock())
        timer->start(0);
}

QCoro::Task<void> TestConnectionServiceImpl::call()
{
    auto runs = m_runs;
    auto heartbeat = m_heartbeat;
    const std::chrono::milliseconds pause = m_pause;
    // A new test ends the one before it.
    if (auto timer = runs->waiting.lock())
        timer->start(0);
    // If run 1 is pausing when a second call makes the counter 2, run 1 wakes, sees 1 != 2 and
    // throws. The timer restarted above fires from the event loop, so the number is raised before
    // the older run wakes.
    const quint64 run = ++runs->current;
    for (int i = 0; i < kHeartbeats; ++i) {
        int code = 0;
        try {
            QCoro::Task<OberixShortResponseModel> beat = heartbeat->call();
            const OberixShortResponseModel reply = co_await beat;
            code = reply.code;
        } catch (const std::exception &) {
            // Cancellation wins over a failed heartbeat.
            if (run != runs->current)
                throw TestCancelledError();
            throw OberixConnectionTestError();
        }
        if (run != runs->current)
            throw TestCancelledError();
        if (code != OberixShortResponseModel::success)
            throw OberixConnectionTestError();
        auto timer = std::make_shared<QTimer>();
        timer->setSingleShot(true);
        // Only a weak reference is shared, so it expires with this round; a cancel during a
        // heartbeat finds no timer and takes effect when the heartbeat ends.
        runs->waiting = timer;
        timer->start(pause);
        co_await qCoro(timer.get(), &QTimer::timeout);
        if (run != runs->current)
            throw TestCancelledError();
    }
}

} // namespace Oberix
