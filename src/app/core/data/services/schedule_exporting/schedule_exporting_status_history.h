#pragma once

// The automatic export of the status history on a schedule.
class ScheduleExportingStatusHistory
{
public:
    virtual ~ScheduleExportingStatusHistory() = default;

    // Registers the export job unless one exists (nothing without usable
    // settings).
    virtual void start() = 0;
};
