#pragma once

#include <optional>

namespace Shutdown {

// The four automatic-shutdown settings as the screen handles them; an absent
// value is a key that is not stored.
struct ShutdownEntity {
    std::optional<bool> enabled;
    // Minutes on battery before the computer's shutdown starts.
    std::optional<int> computerDelay;
    // Minutes from the start of the computer's shutdown until the UPS goes off.
    std::optional<int> upsDelay;
    // Seconds from the mains failure until the warning.
    std::optional<int> warningDelay;

    static ShutdownEntity empty() { return {false, 0, 0, 0}; }
    bool operator==(const ShutdownEntity &) const = default;
};

} // namespace Shutdown
