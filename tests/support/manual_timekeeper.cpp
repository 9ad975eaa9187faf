/*
 * Simulates time with a list of entries, each holding a due time on the elapsed-time scale.
 * start(), wakeAt() and deadlineAt() add entries, and advance() fires them one by one while it
 * moves the clock. An entry is shared between the list and its handle, so stopping only marks it
 * inactive and advance() removes it later.
 */
#include "support/manual_timekeeper.h"

#include <algorithm>

struct ManualTimekeeper::Entry {
    qint64 due = 0;
    qint64 interval = 0;
    bool repeat = false;
    bool active = true;
    quint64 order = 0;
    Callback callback;
};

namespace {

class ManualHandle : public TimerHandle
{
public:
    explicit ManualHandle(std::shared_ptr<ManualTimekeeper::Entry> entry) : m_entry(std::move(entry)) {}
    // Dropping the handle stops the timer, so whoever starts one has to keep the handle for as
    // long as it should fire.
    ~ManualHandle() override { stop(); }
    void stop() override;
    bool isActive() const override;

private:
    std::shared_ptr<ManualTimekeeper::Entry> m_entry;
};

} // namespace

void ManualHandle::stop()
{
    m_entry->active = false;
}

bool ManualHandle::isActive() const
{
    return m_entry->active;
}

ManualTimekeeper::ManualTimekeeper(QDateTime start) : m_start(std::move(start)) {}

QDateTime ManualTimekeeper::now() const
{
    return m_start.addMSecs(m_elapsedMs + m_wallOffsetMs);
}

std::unique_ptr<TimerHandle> ManualTimekeeper::start(std::chrono::milliseconds interval, bool repeat,
                                                     Callback callback)
{
    auto entry = std::make_shared<Entry>();
    // A repeating timer gets at least 1 ms; with 0 its due time would stay put and advance() would
    // never leave its loop.
    entry->interval = std::max<qint64>(interval.count(), repeat ? 1 : 0);
    entry->due = m_elapsedMs + entry->interval;
    entry->repeat = repeat;
    entry->order = m_sequence++;
    entry->callback = std::move(callback);
    m_entries.push_back(entry);
    return std::make_unique<ManualHandle>(entry);
}

void ManualTimekeeper::advance(std::chrono::milliseconds by)
{
    const qint64 target = m_elapsedMs + by.count();
    for (;;) {
        // Cleared and searched afresh in every round, because a callback may stop timers or start
        // new ones that fall due before the target.
        std::erase_if(m_entries, [](const auto &e) { return !e->active; });
        auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const auto &a, const auto &b) {
            return a->due != b->due ? a->due < b->due : a->order < b->order;
        });
        if (next == m_entries.end() || (*next)->due > target)
            break;
        const std::shared_ptr<Entry> entry = *next;
        // The clock and the entry are brought up to date before the callback runs, so it sees its
        // own due time in now(). A 30 ms repeating timer under advance(100) fires at 30, 60 and
        // 90, and the clock then ends at 100.
        m_elapsedMs = entry->due;
        if (entry->repeat) {
            entry->due += entry->interval;
        } else {
            entry->active = false;
        }
        const Callback callback = entry->callback;
        try {
            callback();
        } catch (...) {
        }
    }
    m_elapsedMs = target;
}

int ManualTimekeeper::activeTimers() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const auto &e) { return e->active; }));
}

void ManualTimekeeper::wakeAt(const QDateTime &at, std::function<void()> callback)
{
    // A time already past gives a delay of 0, which fires on the next advance(), not here.
    const qint64 delay = std::max<qint64>(0, now().msecsTo(at));
    // Assigning destroys the previous handle and so stops its timer: only the latest wake is
    // pending.
    m_cronWake = start(std::chrono::milliseconds(delay), false, std::move(callback));
}

WallDeadline ManualTimekeeper::deadlineAt(qint64 epochMs) const
{
    const qint64 delay = epochMs - now().toMSecsSinceEpoch();
    const WallDeadline deadline = WallDeadline::byHand(delay <= 0);
    if (deadline.hasCome())
        return deadline;
    // No handle exists for this entry, so it counts in activeTimers() until advance() reaches it.
    auto entry = std::make_shared<Entry>();
    entry->due = m_elapsedMs + delay;
    entry->order = m_sequence++;
    entry->callback = [deadline] { deadline.markCome(); };
    m_entries.push_back(entry);
    return deadline;
}
