#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class BaseEvent;

// One run of an action, from its start to its outcome. The shared event
// instances are reused run after run and their parameters change between
// runs, so everything a run reports is taken from here: a tracker records
// and notifies only its own run, and a task refused while a test runs can
// never change that test's minutes.
struct EventRun {
    enum class Outcome { success, failed, canceled, unknown };

    quint64 token = 0;
    BaseEvent *event = nullptr;
    QString description;
    // The minutes of a minutes test, or of a UPS shutdown.
    std::optional<double> minutes;
    std::optional<Outcome> outcome;
    // Start of a test as stored; set when resumed from a previous program run.
    std::optional<QDateTime> start;
    bool resumed = false;
    // Monotonic start, for runs begun by this program.
    qint64 stopwatchStartMs = 0;
    bool cancelled = false;
    // The action's call (the computer's `shutdown`) has not returned yet; a
    // cancel then waits for it, or the late call would undo the cancel.
    bool callInFlight = false;
    bool cancelDeferred = false;
};
