#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>

// Waits on the calling thread's event loop until the steady clock reaches
// `at` (at once when it has), on a precise timer: a coarse one may end a
// little early, and what waits for a second must not run ahead of it.
QCoro::Task<> sleepUntil(std::chrono::steady_clock::time_point at);

// As sleepUntil, but always through the event loop, even when `at` has come:
// what a call that must not answer before it returns waits with.
QCoro::Task<> sleepUntilLater(std::chrono::steady_clock::time_point at);
