#pragma once

#include "oberix/src/interactor/services/test_connection_service.h"

#include <QtGlobal>

#include <chrono>
#include <memory>

class HeartbeatService;
class QTimer;

namespace Oberix {

// Five heartbeats, each followed by a pause: any reply code but 1000, or a
// heartbeat that fails without one (no answer in time, refused, no address,
// a reply that is not the expected JSON), ends the test as failed.
class TestConnectionServiceImpl : public TestConnectionService
{
public:
    static constexpr int kHeartbeats = 5;
    static constexpr std::chrono::milliseconds kPause{1000};

    explicit TestConnectionServiceImpl(std::shared_ptr<HeartbeatService> heartbeat,
                                       std::chrono::milliseconds pause = kPause);
    ~TestConnectionServiceImpl() override;

    QCoro::Task<void> call() override;
    void cancel() override;

private:
    // Shared with running tests, which may outlive the service.
    struct Runs
    {
        quint64 current = 0;
        std::weak_ptr<QTimer> waiting;
    };

    std::shared_ptr<HeartbeatService> m_heartbeat;
    std::chrono::milliseconds m_pause;
    std::shared_ptr<Runs> m_runs = std::make_shared<Runs>();
};

} // namespace Oberix
