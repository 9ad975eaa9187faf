#pragma once

#include "app/core/models/status_model.h"

#include <QObject>

// Status recording: the last reading, with the charge estimate, goes into the
// status history at a fixed period while the UPS is connected.
class ScheduleStatusSavingService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ScheduleStatusSavingService() override = default;

    // Registers the recording job unless one runs (nothing before the
    // settings have been read).
    virtual void start() = 0;
    // Stops the recording job, if any.
    virtual void cancel() = 0;

signals:
    // The stream: each reading right after it was stored, with its new id,
    // the charge stored with it and the time it was taken (its row's time).
    void statusSaved(const StatusModel &status);
};
