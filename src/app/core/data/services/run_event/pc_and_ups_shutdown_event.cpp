#include "app/core/data/services/run_event/pc_and_ups_shutdown_event.h"

#include "app/core/data/services/run_event/shutdown_pc_event.h"

#include <exception>

QCoro::Task<void> PcAndUpsShutdownEvent::call()
{
    co_await m_shutdownPC.call();
    queueUpsPart();
}

QCoro::Task<void> PcAndUpsShutdownEvent::cancel()
{
    std::exception_ptr failure;
    try {
        co_await m_command.cancel();
    } catch (...) {
        failure = std::current_exception();
    }
    queueCancelShutdown();
    if (failure)
        std::rethrow_exception(failure);
}
