/*
 * Holds the map of presented tutorials in memory and mirrors it to local storage. The constructor
 * starts the load; shouldPresentTutorial and markAsPresented wait in ready until it is done, then
 * work on the map and save their changes. The coroutines hold the State by shared pointer instead
 * of relying on the service, so one that resumes after the service was destroyed still has valid
 * memory and can see from alive that it must not use the store.
 */
#include "app/core/data/services/tutorial/implements/tutorial_status_service_impl.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/utils/normalize_route.h"

#include <QTimer>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace {

// A question asked during the load can be answered up to about this much later than the load ends.
constexpr std::chrono::milliseconds kReadyPollInterval{100};

} // namespace

TutorialStatusServiceImpl::TutorialStatusServiceImpl(LocalStorage &storage) : m_state(std::make_shared<State>())
{
    m_state->storage = &storage;
    // The storage pointer must be set first, because the coroutine runs at once up to its first
    // wait. Its task is dropped, and the load goes on without it.
    initialize(m_state);
}

TutorialStatusServiceImpl::~TutorialStatusServiceImpl()
{
    // Checks still waiting, and writes still running, stop touching the store.
    m_state->alive = false;
}

QStringList TutorialStatusServiceImpl::initialKeys()
{
    return {QStringLiteral("home"),
            QStringLiteral("block_monitoring"),
            QStringLiteral("scheduled_task_list"),
            QStringLiteral("schedule_tasks"),
            QStringLiteral("events_and_failures"),
            QStringLiteral("status_history"),
            QStringLiteral("autonomy_test"),
            QStringLiteral("ups_history_management"),
            QStringLiteral("oberix"),
            QStringLiteral("email_server"),
            QStringLiteral("telegram"),
            QStringLiteral("shutdown")};
}

bool TutorialStatusServiceImpl::isReady() const
{
    return m_state->isReady;
}

QCoro::Task<void> TutorialStatusServiceImpl::initialize(std::shared_ptr<State> state)
{
    std::optional<QString> stored;
    bool readable = true;
    try {
        auto reading = state->storage->get<QString>(QString(StorageKeys::tutorialRoutes));
        stored = co_await reading;
    } catch (const std::exception &) {
        readable = false;
    }
    // The service may have been destroyed while the read was pending.
    if (!state->alive)
        co_return;
    if (!readable) {
        // The store could not be read: work from the initial map in memory,
        // leaving whatever is stored untouched.
        state->tutorialStatus = TutorialPresenterModel::notPresented(initialKeys());
        state->isReady = true;
        co_return;
    }
    std::optional<TutorialPresenterModel> model;
    if (stored)
        model = TutorialPresenterModel::fromJson(*stored);
    if (model) {
        state->tutorialStatus = std::move(*model);
        state->isReady = true;
        co_return;
    }
    // Absent, or not a JSON object: start again from the initial keys.
    state->tutorialStatus = TutorialPresenterModel::notPresented(initialKeys());
    // Set before the save, so callers waiting in ready do not wait for the write as well.
    state->isReady = true;
    QCoro::Task<void> writing = save(state);
    co_await writing;
}

QCoro::Task<void> TutorialStatusServiceImpl::save(std::shared_ptr<State> state)
{
    if (!state->alive)
        co_return;
    try {
        // The JSON is made before the wait, so this write carries the map as it is now.
        auto writing = state->storage->set(QString(StorageKeys::tutorialRoutes), state->tutorialStatus.toJson());
        co_await writing;
    } catch (const std::exception &) {
    }
}

QCoro::Task<bool> TutorialStatusServiceImpl::ready(std::shared_ptr<State> state)
{
    // Once the service has gone, initialize returns without setting isReady, so the check of alive
    // after each pause is what ends this loop.
    while (!state->isReady) {
        QCoro::Task<void> pause = QCoro::sleepFor(kReadyPollInterval);
        co_await pause;
        if (!state->alive)
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> TutorialStatusServiceImpl::shouldPresentTutorial(QString key)
{
    std::shared_ptr<State> state = m_state;
    QCoro::Task<bool> waiting = ready(state);
    if (!co_await waiting)
        co_return false;
    // The map stores "presented", the answer is "due", hence the negation.
    if (state->tutorialStatus.contains(key))
        co_return !state->tutorialStatus.value(key);
    // An unknown key is entered as not presented, so asking does not use the tutorial up: the
    // answer stays true until markAsPresented.
    state->tutorialStatus.set(key, false);
    // Not awaited, so the answer does not wait for the write.
    save(state);
    co_return true;
}

QCoro::Task<void> TutorialStatusServiceImpl::markAsPresented(QString path)
{
    std::shared_ptr<State> state = m_state;
    // A mark made before the stored map was read would be overwritten by it.
    QCoro::Task<bool> waiting = ready(state);
    if (!co_await waiting)
        co_return;
    // The route observer normalizes its keys the same way; a raw path could land on a different
    // entry.
    state->tutorialStatus.set(NormalizeRoute::normalize(path), true);
    QCoro::Task<void> writing = save(state);
    co_await writing;
}
