#include "app/core/data/services/event_mediator/implements/events_and_failures_saving_handler_service_impl.h"

#include "app/core/data/errors/database_exception.h"
#include "app/core/data/services/events_and_failures/add_events_and_failures_to_database_service.h"
#include "app/core/data/services/storage_failures/storage_failure_reporter.h"

#include <QDateTime>
#include <QtGlobal>

EventsAndFailuresSavingHandlerServiceImpl::EventsAndFailuresSavingHandlerServiceImpl(
    AddEventsAndFailuresToDatabaseService &insert, StorageFailureReporter *reporter)
    : m_state(std::make_shared<State>())
{
    m_state->insert = &insert;
    m_state->reporter = reporter;
    m_state->retry = &m_retry;
    m_retry.setInterval(RetryMs);
    QObject::connect(&m_retry, &QTimer::timeout, [this] {
        if (m_state->kept.empty())
            m_retry.stop();
        else
            writeKept(m_state);
    });
}

EventsAndFailuresSavingHandlerServiceImpl::~EventsAndFailuresSavingHandlerServiceImpl()
{
    // A write still in flight finds no one to report to.
    m_state->insert = nullptr;
    m_state->reporter = nullptr;
    m_state->retry = nullptr;
    if (!m_state->kept.empty())
        qWarning("%d event records could not be stored", int(m_state->kept.size()));
}

QCoro::Task<void> EventsAndFailuresSavingHandlerServiceImpl::save(QString eventDescription,
                                                                  QString alertDescription, bool isFailure)
{
    EventsAndFailuresModel row;
    row.eventDescription = std::move(eventDescription);
    row.alertDescription = std::move(alertDescription);
    row.isFailure = isFailure;
    // The time of the event, not of a later write.
    row.createdAt = QDateTime::currentDateTime();
    if (m_state->kept.size() >= std::size_t(MaxKept)) {
        qWarning("an event record was dropped: %d records already wait for the database", MaxKept);
        m_state->kept.pop_front();
    }
    m_state->kept.emplace_back(m_state->nextSerial++, std::move(row));
    // Nothing of this object is touched after the wait: it may be gone by
    // then (at quit).
    const std::shared_ptr<State> state = m_state;
    QCoro::Task<void> writing = writeKept(state);
    co_await writing;
    if (!state->kept.empty() && state->retry && !state->retry->isActive())
        state->retry->start();
}

QCoro::Task<void> EventsAndFailuresSavingHandlerServiceImpl::retry()
{
    return writeKept(m_state);
}

QCoro::Task<void> EventsAndFailuresSavingHandlerServiceImpl::writeKept(std::shared_ptr<State> state)
{
    // One writer at a time keeps the records in order; a record added
    // meanwhile is taken by the running writer.
    if (state->writing)
        co_return;
    state->writing = true;
    while (!state->kept.empty() && state->insert) {
        const auto [serial, row] = state->kept.front();
        try {
            QCoro::Task<EventsAndFailuresModel> inserting = state->insert->call(row);
            co_await inserting;
        } catch (const DatabaseException &error) {
            if (state->reporter && state->insert) {
                state->failing = StorageFailureReporter::kindOf(error);
                state->reporter->report(error, state->insert->sqlite().filePath());
            }
            break;
        } catch (const std::exception &error) {
            qWarning("an event record could not be stored: %s", error.what());
            break;
        }
        // The oldest may have been dropped meanwhile (too many kept).
        if (!state->kept.empty() && state->kept.front().first == serial)
            state->kept.pop_front();
        if (state->failing && state->reporter) {
            state->reporter->recovered(*state->failing);
            state->failing.reset();
        }
    }
    state->writing = false;
}
