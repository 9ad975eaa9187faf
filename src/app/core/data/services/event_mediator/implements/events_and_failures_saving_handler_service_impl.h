#pragma once

#include "app/core/data/services/event_mediator/events_and_failures_saving_handler_service.h"
#include "app/core/models/events_and_failures_model.h"

#include <QTimer>

#include <deque>
#include <utility>
#include <memory>
#include <optional>

class AddEventsAndFailuresToDatabaseService;
class StorageFailureReporter;
enum class StorageFailureKind;

// Writes each outcome record through the events_and_failures inserter. A
// record the database refuses (a damaged or newer file, a full disk) is kept
// in memory with its time, reported (once per kind of failure) and written,
// in order, as soon as the database takes rows again: at the next record or
// at the next retry, every RetryMs. At most MaxKept records wait; beyond that
// the oldest go.
class EventsAndFailuresSavingHandlerServiceImpl : public EventsAndFailuresSavingHandlerService
{
public:
    static constexpr int MaxKept = 1000;
    static constexpr int RetryMs = 30000;

    explicit EventsAndFailuresSavingHandlerServiceImpl(AddEventsAndFailuresToDatabaseService &insert,
                                                       StorageFailureReporter *reporter = nullptr);
    ~EventsAndFailuresSavingHandlerServiceImpl() override;

    // Completes once the record is stored or kept; throws nothing of the
    // database.
    QCoro::Task<void> save(QString eventDescription, QString alertDescription, bool isFailure) override;

    int keptCount() const { return int(m_state->kept.size()); }
    // Tries the kept records now (what the retry timer does).
    QCoro::Task<void> retry();

private:
    struct State
    {
        AddEventsAndFailuresToDatabaseService *insert;
        StorageFailureReporter *reporter;
        QTimer *retry = nullptr; // none once the writer is gone
        std::deque<std::pair<quint64, EventsAndFailuresModel>> kept;
        quint64 nextSerial = 0;
        bool writing = false;
        std::optional<StorageFailureKind> failing;
    };
    static QCoro::Task<void> writeKept(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
    QTimer m_retry;
};
