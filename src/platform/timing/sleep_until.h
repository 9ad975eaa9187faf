#pragma once

#include "platform/timing/wall_deadline.h"

#include <qcoro/qcorotask.h>

// Waits on the calling thread's event loop until `at` has come, always
// through the event loop, even when it has: what a call that must not answer
// before it returns waits with.
QCoro::Task<> sleepUntilLater(WallDeadline at);
