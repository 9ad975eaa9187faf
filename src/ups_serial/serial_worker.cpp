/*
 * Runs queued jobs one at a time on a single thread and posts each finished task back to the
 * thread that made the worker. post() queues an entry and starts the thread on first use; loop()
 * takes the first entry that may start, runs it unlocked, and otherwise sleeps until the time
 * nextLook() gives. The queue, the wait state and the stop flag are shared under m_mutex.
 */
#include "ups_serial/serial_worker.h"

#include <QThread>

#include <algorithm>

SerialWorker::SerialWorker() = default;

bool SerialWorker::Home::event(QEvent *event)
{
    if (event->type() != Task::type())
        return QObject::event(event);
    static_cast<Task *>(event)->handBack();
    return true;
}

// The flag is set under the lock so that the loop cannot miss it just before waiting. Without a
// first call there is no thread to wait for.
SerialWorker::~SerialWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread)
        m_thread->wait();
}

// Set the hurry flag before calling this; otherwise the thread may look, find it unset and go back
// to sleep.
void SerialWorker::nudge()
{
    // Taken so that the thread cannot miss it between its look and its wait.
    { const std::lock_guard lock(m_mutex); }
    m_wake.notify_one();
}

void SerialWorker::post(Entry entry)
{
    if (entry.notBefore && entry.notBefore->isByHand()) {
        entry.notBefore->onCome([alive = std::weak_ptr<SerialWorker *>(m_alive)] {
            if (const std::shared_ptr<SerialWorker *> worker = alive.lock())
                (*worker)->nudge();
        });
    }
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        // A thread that is running looks at the queue when its call ends; a
        // waiting one needs waking only for a call due before it looks.
        const bool dueSooner = !entry.notBefore || entry.notBefore->hasCome()
            || (!entry.notBefore->isByHand() && m_waitUntil && entry.notBefore->steady() + Tolerance < *m_waitUntil);
        // Worked out before the entry is moved into the queue. With a wait until 10.000 s, an
        // entry for 9.998 s wakes the thread, while one for 9.9995 s is within the tolerance and
        // does not.
        wake = m_waiting && (!m_waitUntil || dueSooner);
        m_queue.push_back(std::move(entry));
        if (!m_thread) {
            // The new thread's loop blocks on the mutex held here, by which time the entry is
            // already queued.
            m_thread.reset(QThread::create([this] { loop(); }));
            m_thread->setObjectName(QStringLiteral("serial link"));
            m_thread->start();
        }
    }
    if (wake)
        m_wake.notify_one();
}

std::optional<SerialWorker::Clock::time_point> SerialWorker::nextLook(Clock::time_point now) const
{
    if (m_queue.empty()) {
        // Timed calls for 10 s and 11 s give a cadence of 1 s, so the idle thread waits until 12 s
        // and finds the next call there without being woken for it. Once that time has passed, the
        // wait is untimed.
        if (m_lastTimed && m_cadence && *m_lastTimed + *m_cadence > now)
            return *m_lastTimed + *m_cadence;
        return std::nullopt;
    }
    // Those driven by hand wake the thread when they come.
    Clock::time_point first = Clock::time_point::max();
    // Reading notBefore unchecked relies on loop() calling this only when no entry may start: an
    // entry without a deadline always may.
    for (const Entry &entry : m_queue)
        first = std::min(first, entry.notBefore->steady());
    if (first == Clock::time_point::max())
        return std::nullopt;
    return first;
}

void SerialWorker::loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        const Clock::time_point now = Clock::now();
        const auto ready = std::find_if(m_queue.begin(), m_queue.end(),
                                        [now](const Entry &entry) { return entry.mayStart(now); });
        if (ready != m_queue.end()) {
            Entry entry = std::move(*ready);
            m_queue.erase(ready);
            if (entry.notBefore && entry.notBefore->isByHand()) {
                m_lastTimed.reset();
                m_cadence.reset();
            } else if (entry.notBefore) {
                // The cadence is taken between the deadlines themselves, not the actual starts, so
                // a late start does not distort it. A gap of 3 s exceeds LongestCadence and leaves
                // none.
                const std::optional<Clock::time_point> last =
                    std::exchange(m_lastTimed, entry.notBefore->steady());
                const auto gap = last ? entry.notBefore->steady() - *last : Clock::duration::zero();
                m_cadence = gap > Clock::duration::zero() && gap <= LongestCadence
                    ? std::optional<Clock::duration>(gap)
                    : std::nullopt;
            }
            // Unlocked during the job, so that post() and nudge() do not block behind a slow
            // serial call.
            lock.unlock();
            entry.task->runJob();
            // postEvent takes ownership of the task, which must not be touched here afterwards.
            QCoreApplication::postEvent(&m_home, entry.task.release());
            lock.lock();
            continue;
        }
        // Calls still waiting for their time do not hold up the end: their
        // port goes with the link.
        if (m_stopping)
            return;
        m_waitUntil = nextLook(now);
        // Set only around the wait, so post() skips the wake-up while a job runs. Any wake-up,
        // even a spurious one, just leads to another look at the queue.
        m_waiting = true;
        if (m_waitUntil)
            m_wake.wait_until(lock, *m_waitUntil);
        else
            m_wake.wait(lock);
        m_waiting = false;
    }
}
