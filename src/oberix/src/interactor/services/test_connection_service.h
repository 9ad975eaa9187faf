#pragma once

#include <QCoroTask>

#include <exception>

namespace Oberix {

// Checks the saved settings and the current sign-in with a few heartbeats.
// Completes when every heartbeat was accepted; throws
// OberixConnectionTestError when one was not (or got no answer), and
// TestCancelledError when cancel() came first.
class TestConnectionService
{
public:
    virtual ~TestConnectionService() = default;
    virtual QCoro::Task<void> call() = 0;
    // Ends a running test at once: no further heartbeat goes out and the
    // answer of one under way is dropped.
    virtual void cancel() = 0;
};

class TestCancelledError : public std::exception
{
public:
    const char *what() const noexcept override { return "connection test cancelled"; }
};

} // namespace Oberix
