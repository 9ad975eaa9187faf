/*
 * Chains two steps: the computer's shutdown is awaited first, and only its success lets the UPS
 * command be handed over and awaited.
 */
#include "app/core/data/services/run_event/pc_and_ups_shutdown_event.h"

#include "app/core/data/services/run_event/queue_ups_command.h"
#include "app/core/data/services/run_event/shutdown_pc_event.h"

#include <exception>

QCoro::Task<void> PcAndUpsShutdownEvent::call()
{
    co_await m_shutdownPC.call();
    QCoro::Task<void> delivered = deliverUpsCommand(m_ups, [this] { queueUpsPart(); });
    co_await delivered;
}

QCoro::Task<void> PcAndUpsShutdownEvent::cancel()
{
    // co_await is not allowed inside a catch handler, so the error is kept here and rethrown after
    // the UPS cancel.
    std::exception_ptr failure;
    try {
        co_await m_command.cancel();
    } catch (...) {
        failure = std::current_exception();
    }
    QCoro::Task<void> cancelled = cancelUpsShutdown();
    co_await cancelled;
    if (failure)
        std::rethrow_exception(failure);
}
