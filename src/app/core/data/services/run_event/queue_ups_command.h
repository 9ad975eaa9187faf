#pragma once

#include <functional>

// Hands a command to the UPS link without waiting for it. A command the link
// cannot deliver (no UPS connected, the request queue full) is dropped: the
// events do not learn of it, and the trackers judge the outcome from the
// readings. Argument errors are not UPS errors and reach the caller.
void queueUpsCommand(const std::function<void()> &command);
