#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

class UpsSerialService;

// Hands a command to the UPS link without waiting for it. A command the link
// cannot deliver (no UPS connected, the request queue full) is dropped: the
// events do not learn of it, and the trackers judge the outcome from the
// readings. Argument errors are not UPS errors and reach the caller.
void queueUpsCommand(const std::function<void()> &command);

// Hands a command to the UPS link and completes once it has been written.
// Everything that keeps it from the UPS is thrown: argument errors, no UPS
// connected, a full request queue, the port going before the write, a failed
// write. For the commands whose failure the caller must learn of.
QCoro::Task<void> deliverUpsCommand(UpsSerialService &ups, std::function<void()> command);
