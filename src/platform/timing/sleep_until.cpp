#include "platform/timing/sleep_until.h"

#include <QTimer>

#include <qcoro/qcorotimer.h>

QCoro::Task<> sleepUntilLater(std::chrono::steady_clock::time_point at)
{
    if (at > std::chrono::steady_clock::now())
        return sleepUntil(at);
    return QCoro::sleepFor(std::chrono::milliseconds(0));
}

QCoro::Task<> sleepUntil(std::chrono::steady_clock::time_point at)
{
    using namespace std::chrono;
    if (at <= steady_clock::now())
        co_return;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    for (auto wait = ceil<milliseconds>(at - steady_clock::now()); wait.count() > 0;
         wait = ceil<milliseconds>(at - steady_clock::now())) {
        timer.start(wait);
        co_await timer;
    }
}
