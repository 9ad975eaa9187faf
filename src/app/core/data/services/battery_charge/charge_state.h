#pragma once

// Phases of the battery as the charge estimator follows it.
enum class ChargeState {
    calibrating,
    verifying,
    incrementing,
    recharging,
    discharging,
};
