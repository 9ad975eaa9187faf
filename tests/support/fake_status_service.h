#pragma once

#include "app/core/data/services/get_status/get_status_service.h"

// A status stream that tests feed by hand.
class FakeStatusService : public GetStatusService
{
public:
    std::optional<StatusModel> lastStatus() const override { return m_last; }
    void close() override {}

    // Sets the last reading and publishes it, as one poll does.
    void publish(const std::optional<StatusModel> &reading)
    {
        m_last = reading;
        emit statusReceived(reading);
    }
    // Sets the last reading without publishing it.
    void setLast(const std::optional<StatusModel> &reading) { m_last = reading; }

private:
    std::optional<StatusModel> m_last;
};
