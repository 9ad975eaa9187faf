#include "platform/timing/wall_deadline.h"

#include <QPointer>
#include <QTimer>

WallDeadline WallDeadline::byHand(bool come)
{
    WallDeadline deadline(Steady::time_point::max());
    deadline.m_hand = std::make_shared<ByHand>();
    deadline.m_hand->come = come;
    return deadline;
}

bool WallDeadline::hasCome(Steady::time_point now) const
{
    if (m_hand)
        return m_hand->come.load();
    return m_at <= now;
}

void WallDeadline::onCome(std::function<void()> wake) const
{
    if (!m_hand)
        return;
    if (m_hand->come) {
        wake();
        return;
    }
    m_hand->wakes.push_back(std::move(wake));
}

void WallDeadline::markCome() const
{
    if (!m_hand || m_hand->come)
        return;
    m_hand->come = true;
    // A wake may wait for another deadline, or drop this one's last copy.
    const std::shared_ptr<ByHand> hand = m_hand;
    for (const std::function<void()> &wake : std::exchange(hand->wakes, {}))
        wake();
}

void WallDeadline::whenCome(QObject *context, std::function<void()> then) const
{
    if (hasCome()) {
        then();
        return;
    }
    if (m_hand) {
        const bool contextFree = context == nullptr;
        onCome([guard = QPointer<QObject>(context), contextFree, then = std::move(then)] {
            if (contextFree || guard)
                then();
        });
        return;
    }
    waitSteady(context, std::move(then));
}

void WallDeadline::waitSteady(QObject *context, std::function<void()> then) const
{
    using namespace std::chrono;
    // A precise timer: a coarse one may end a little early, and what waits
    // for a second must not run ahead of it. Early all the same, it waits
    // again for what is left.
    const auto wait = ceil<milliseconds>(m_at - Steady::now());
    auto again = [deadline = *this, context, then = std::move(then)]() mutable {
        deadline.whenCome(context, std::move(then));
    };
    if (context)
        QTimer::singleShot(wait, Qt::PreciseTimer, context, std::move(again));
    else
        QTimer::singleShot(wait, Qt::PreciseTimer, std::move(again));
}
