#include "ups_serial/serial_worker.h"

#include <QThread>

#include <algorithm>

SerialWorker::SerialWorker() = default;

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

void SerialWorker::nudge()
{
    // Taken so that the thread cannot miss it between its look and its wait.
    { const std::lock_guard lock(m_mutex); }
    m_wake.notify_one();
}

void SerialWorker::post(Entry entry)
{
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(entry));
        if (!m_thread) {
            m_thread.reset(QThread::create([this] { loop(); }));
            m_thread->setObjectName(QStringLiteral("serial link"));
            m_thread->start();
        }
    }
    m_wake.notify_one();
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
            lock.unlock();
            entry.run();
            lock.lock();
            continue;
        }
        // Calls still waiting for their time do not hold up the end: their
        // port goes with the link.
        if (m_stopping)
            return;
        if (m_queue.empty()) {
            m_wake.wait(lock);
            continue;
        }
        Clock::time_point first = Clock::time_point::max();
        for (const Entry &entry : m_queue)
            first = std::min(first, *entry.notBefore);
        m_wake.wait_until(lock, first);
    }
}
