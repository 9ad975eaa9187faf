#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What survives a restart of a running automatic shutdown: when the computer
// goes down, what the UPS is told then and whether it has been, and when the
// warning comes. Stored as one JSON text; times in UTC.
struct RunningShutdownRecord
{
    QDateTime deadline;
    int upsMinutes = 1;
    bool upsSent = false;
    QDateTime warningAt;
    QString warningText;
    // The boot of the computer that scheduled its shutdown: a restarted
    // computer has no shutdown scheduled any more.
    QString boot;

    QString toJson() const;
    // None for a text that is not such a record.
    static std::optional<RunningShutdownRecord> fromJson(const QString &text);
};
