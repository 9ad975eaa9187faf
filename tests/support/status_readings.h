/*
 * Builds status values in layers: the battery reading starts from the mains one, and extra bits go
 * onto a copy of either.
 */
#pragma once

#include "app/core/models/status_model.h"

// Readings for tests: a healthy UPS on the mains unless told otherwise.
struct Reading {
    static StatusModel mains(int load = 30)
    {
        StatusModel s;
        s.inputVoltage = 220;
        s.outputVoltage = 220;
        s.power = load;
        s.frequency = 60;
        s.batteryVoltage = 13.6;
        s.temperature = 30;
        s.status = 0;
        return s;
    }

    static StatusModel battery(int load = 30)
    {
        // Output voltage, load and temperature stay as on the mains.
        StatusModel s = mains(load);
        s.inputVoltage = 0;
        s.frequency = 0;
        s.batteryVoltage = 12.2;
        s.status = StatusModel::GridFailureBit;
        return s;
    }

    static StatusModel withBits(StatusModel s, int bits)
    {
        // Bits are only added: a battery reading keeps its GridFailureBit.
        s.status |= bits;
        return s;
    }
};
